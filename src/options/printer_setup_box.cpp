#include "options/printer_setup_box.h"

#include <array>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/field_editor.h"
#include "kit/printer_setup_text.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int MAIN_PAGE = 0;
constexpr int BOX_PAGE = 3;
constexpr int BOX_LINES = 5;
constexpr int BOX_WIDTH = 54;
constexpr int HINT_OFFSET = 43;
constexpr int TITLE_OFFSET = 22;
constexpr int FIELD_COUNT = 3;
constexpr int FIELD_LENGTH = 2;
const std::string FIELD_PICTURE = "##";
const std::string INVALID_AMOUNT = " INVALID AMOUNT ";

enum SetupField : int { TOP_MARGIN = 1, PRINTED_LINES = 2, BOTTOM_MARGIN = 3 };

struct FieldLimits {
    int low;
    int high;
};
const std::array<FieldLimits, FIELD_COUNT + 1> LIMITS = {{
    {0, 0},
    {0, TOP_MARGIN_MAX},
    {PRINTED_LINES_MIN, PRINTED_LINES_MAX},
    {0, BOTTOM_MARGIN_MAX},
}};

using SetupValues = std::array<int16_t, FIELD_COUNT + 1>;  // 1 to 3
using FieldTexts = std::array<std::string, FIELD_COUNT + 1>;

// One run of the box.
struct SetupBox {
    SharedState& state;
    int row;
    int col;
    SetupValues values{};
    FieldTexts texts{};
    int current_field = TOP_MARGIN;
};

// The last two characters of the number right-aligned in three: 3 gives " 3", 60 gives "60".
std::string two_character_text(int value) {
    const std::string digits = right_aligned(std::to_string(value), 3);
    return digits.substr(digits.size() - FIELD_LENGTH);
}

void draw_box(SetupBox& box, int setup_colour, const std::string& hint) {
    screen_mode(BOX_PAGE, MAIN_PAGE);
    screen_pcopy(MAIN_PAGE, BOX_PAGE);
    use_colors(box.state, 15, setup_colour, 0, 7);
    // One column wider than the box on each side.
    for (int k = 0; k < BOX_LINES; ++k) print_at(box.row + k, box.col - 1, std::string(BOX_WIDTH + 2, ' '));
    TextTableReader& reader = box.state.text_table;
    reader.restore(TEXT_PRINTER_SETUP_BOX);
    for (int k = 0; k < BOX_LINES; ++k) {
        print_at(box.row + k, box.col, reader.read_text());
        reader.read_number();  // a number that goes with each line and has no use
    }
    print_at(box.row + 2, box.col + HINT_OFFSET, hint);
}

void show_values(SetupBox& box) {
    use_colors(box.state, 15, 0);
    for (int k = 1; k <= FIELD_COUNT; ++k) {
        box.texts[static_cast<size_t>(k)] = two_character_text(box.values[static_cast<size_t>(k)]);
        print_at(box.row + k, box.col + 1, text_format_using(FIELD_PICTURE, {static_cast<double>(box.values[static_cast<size_t>(k)])}));
    }
}

// The last field out of range, or 0 when all three are in range.
int field_out_of_range(const SetupValues& values) {
    int error_field = 0;
    for (int k = 1; k <= FIELD_COUNT; ++k) {
        const FieldLimits& limits = LIMITS[static_cast<size_t>(k)];
        const int value = values[static_cast<size_t>(k)];
        if (value < limits.low || value > limits.high) error_field = k;
    }
    return error_field;
}

// "3 60 3": the top margin without a leading blank, then the lines and the bottom margin, each
// after one blank.
std::string setup_text(const SetupValues& values) {
    return std::to_string(values[TOP_MARGIN]) + " " + std::to_string(values[PRINTED_LINES]) + " " +
           std::to_string(values[BOTTOM_MARGIN]);
}

// Edits the current field until a move, TAB or ESC; the field is then finished and its text kept.
int edit_current_field(SetupBox& box) {
    std::string& text = box.texts[static_cast<size_t>(box.current_field)];
    box.state.edit_row = static_cast<int16_t>(box.row + box.current_field);
    int16_t key = 0;
    do {
        std::string command;
        edit_field(box.state, command, key, box.state.edit_col, box.state.edit_row, text, FIELD_PICTURE);
    } while (box.state.fep(FEP_MOVE_VERTICAL) == 0 && key != KEY_ESC && key != KEY_TAB);
    std::string finish = EDIT_CMD_FINISH;
    edit_field(box.state, finish, key, box.state.edit_col, box.state.edit_row, text, FIELD_PICTURE);
    return key;
}

void move_to_next_field(SetupBox& box) {
    box.current_field += box.state.fep(FEP_MOVE_VERTICAL);
    if (box.current_field > FIELD_COUNT) box.current_field = 1;
    if (box.current_field < 1) box.current_field = FIELD_COUNT;
}

}  // namespace

void edit_printer_setup(ProgramState& state, int setup_row, int setup_col, std::string& setup, int16_t& cancelled,
                        int setup_colour, const std::string& hint) {
    SetupBox box{state, setup_row, setup_col};
    draw_box(box, setup_colour, hint);
    parse_printer_setup(setup, box.values[TOP_MARGIN], box.values[PRINTED_LINES], box.values[BOTTOM_MARGIN]);
    screen_mode(BOX_PAGE, BOX_PAGE);
    show_values(box);

    std::string command = EDIT_CMD_LINE_KEYS;
    int16_t unused_key = 0;
    std::string unused_text;
    edit_field(state, command, unused_key, 0, 0, unused_text, {});
    state.edit_col = static_cast<int16_t>(setup_col + 1);
    set_up_field(state, {.length = FIELD_LENGTH, .foreground = 0, .background = 3});
    state.fep(FEP_ACTIVE) = 0;
    for (;;) {
        const int key = edit_current_field(box);
        if (state.fep(FEP_MOVE_VERTICAL) != 0) {
            move_to_next_field(box);
        } else if (key == KEY_TAB) {
            for (int k = 1; k <= FIELD_COUNT; ++k)
                box.values[static_cast<size_t>(k)] = to_int16(text_val(box.texts[static_cast<size_t>(k)]));
            const int error_field = field_out_of_range(box.values);
            if (error_field == 0) {
                setup = setup_text(box.values);
                cancelled = 0;
                screen_mode(MAIN_PAGE, MAIN_PAGE);
                return;
            }
            // In the number colours that finishing the field left in force; it stays until the box
            // closes.
            print_at(setup_row, setup_col + TITLE_OFFSET, INVALID_AMOUNT);
            sound_alert();
            box.current_field = error_field;
        } else if (key == KEY_ESC && cancelled != 0) {
            screen_mode(MAIN_PAGE, MAIN_PAGE);
            return;
        }
        // ESC that may not cancel opens the same field again.
    }
}

}  // namespace lm
