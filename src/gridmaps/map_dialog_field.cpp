/*
 * Sets up and runs the two-digit number field of the resize and move dialogs, and turns its text
 * into a whole number, where a blank field counts as 0.
 */
#include "gridmaps/map_dialog_field.h"

#include <cmath>

#include "console/console.h"
#include "kit/field_editor.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int FIELD_LENGTH = 2;
constexpr int FIELD_FOREGROUND = 15;
constexpr int FIELD_BACKGROUND = 5;

}  // namespace

void set_up_map_number_field(MapEditor& editor) {
    set_up_field(editor.state, FieldSetup{.length = FIELD_LENGTH, .foreground = FIELD_FOREGROUND,
                                          .background = FIELD_BACKGROUND, .typing = true});
    load_key_table(editor.state, KeyTable::Jump);
}

int edit_map_number_field(MapEditor& editor, int row, int column, std::string& text) {
    std::string command;
    int16_t key = 0;
    edit_field(editor.state, command, key, column, row, text, MAP_NUMBER_PICTURE);
    return key;
}

// Blanks are trimmed first. An empty text gives 0, and a sign alone or any character that is not a
// digit gives nothing: " 7" gives 7, "-" and "1a" give nothing.
std::optional<int> whole_number_of(const std::string& text) {
    const std::string trimmed = trim_blanks(text);
    if (trimmed.empty()) return 0;
    size_t digits = trimmed[0] == '-' || trimmed[0] == '+' ? 1 : 0;
    if (digits == trimmed.size()) return std::nullopt;
    for (size_t i = digits; i < trimmed.size(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9') return std::nullopt;
    return static_cast<int>(std::lround(text_val(trimmed)));
}

}  // namespace lm
