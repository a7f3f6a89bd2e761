// The steps of the two number options, grid size (option 1) and number of copies (option 8):
// number fields of the field editor, closed and stored on every way out.
#include <algorithm>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "kit/text_util.h"
#include "options/instructions_editor.h"
#include "options/options_menu.h"
#include "options/options_menu_state.h"

namespace lm {
namespace {

const std::string GRID_SIZE_PICTURE = "  ###";
const std::string COPIES_PICTURE = "##";
constexpr int GRID_SIZE_FIELD_LENGTH = 5;
constexpr int COPIES_FIELD_LENGTH = 2;
// The copies field covers the last two of the value's five columns.
constexpr int COPIES_FIELD_COLUMN = 33;
const std::string COPIES_PADDING = "   ";
constexpr int FIELD_FOREGROUND = 15;
constexpr int FIELD_BACKGROUND = 3;

std::string last_characters(const std::string& text, size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

// Step start: the field's place and slots, and its text loaded from the stored value. A field
// still open (after help) keeps its place and cursor; it is shown again with the stored value, so
// what it shows is what it holds.
void load_number_field(OptionsMenu& menu) {
    const bool copies = menu.current_option == OPTION_COPIES;
    const int length = copies ? COPIES_FIELD_LENGTH : GRID_SIZE_FIELD_LENGTH;
    menu.state.edit_col = static_cast<int16_t>(copies ? COPIES_FIELD_COLUMN : option_column(OPTION_GRID_SIZE));
    menu.state.edit_row = static_cast<int16_t>(option_row(menu.current_option));
    set_up_field(menu.state, {.length = length, .foreground = FIELD_FOREGROUND, .background = FIELD_BACKGROUND});
    if (copies) menu.current_value() = last_characters(menu.current_value(), COPIES_FIELD_LENGTH);
    menu.field_text = menu.current_value();
    menu.field_picture = copies ? COPIES_PICTURE : GRID_SIZE_PICTURE;
    if (menu.state.fep(FEP_ACTIVE) != 0) {
        const std::string shown = fitted(menu.field_text, length);
        menu.field_text = shown;
        screen_locate(menu.state.edit_row, menu.state.edit_col);
        screen_print(shown);
    }
}

// Ends the open field (shown in the colours under it, its text rewritten through the picture) and
// stores it, without any test.
void close_option_field(OptionsMenu& menu) {
    std::string command = EDIT_CMD_FINISH;
    int16_t key = static_cast<int16_t>(menu.option_key);
    edit_field(menu.state, command, key, menu.state.edit_col, menu.state.edit_row, menu.field_text,
               menu.field_picture);
    if (menu.current_option == OPTION_COPIES)
        menu.current_value() = COPIES_PADDING + menu.field_text;
    else
        menu.current_value() = menu.field_text;
}

int edit_number_field(OptionsMenu& menu) {
    std::string command;
    int16_t key = 0;
    edit_field(menu.state, command, key, menu.state.edit_col, menu.state.edit_row, menu.field_text,
               menu.field_picture);
    return key;
}

// The grid size may only be stored in range: every key that would store it tests it first.
bool field_may_be_stored(const OptionsMenu& menu) {
    return menu.current_option != OPTION_GRID_SIZE || grid_size_acceptable(menu.field_text);
}

void close_and_show_size(OptionsMenu& menu) {
    close_option_field(menu);
    if (menu.current_option == OPTION_GRID_SIZE) show_grid_size_marker(menu);
}

// The option a key moves to: 0 when the key is no move from this option, or no move at all.
int option_for_field_key(int option, int key) {
    switch (key) {
        case KEY_ENTER:
        case KEY_DOWN: return option_after_move(option, OptionMove::Down);
        case KEY_UP: return option_after_move(option, OptionMove::Up);
        case KEY_RIGHT: return option_after_move(option, OptionMove::Right);
        // Left from the grid size would leave the first column: it is not a move there.
        case KEY_LEFT: return option == OPTION_COPIES ? option_after_move(option, OptionMove::Left) : 0;
        default: return 0;
    }
}

enum class FieldKeyOutcome { KeepEditing, RestartStep, Leave };

FieldKeyOutcome act_on_field_key(OptionsMenu& menu, StepEnd& end) {
    const int key = menu.option_key;
    const int next = option_for_field_key(menu.current_option, key);
    const bool stores = next != 0 || key == KEY_ESC || key == KEY_F3 || key == KEY_F2 || key == KEY_F4;
    if (stores && !field_may_be_stored(menu)) {
        sound_alert();
        return FieldKeyOutcome::KeepEditing;
    }
    if (next != 0) {
        close_and_show_size(menu);
        menu.current_option = next;
        end = StepEnd::OtherOption;
        return FieldKeyOutcome::Leave;
    }
    switch (key) {
        case KEY_ESC:
        case KEY_F3:
            close_and_show_size(menu);
            menu.state.menu_exit_key = static_cast<int16_t>(key == KEY_ESC ? KEY_ESC : MAKE_PUZZLE_REQUEST);
            end = StepEnd::MenuEnded;
            return FieldKeyOutcome::Leave;
        case KEY_F1:
            // Help shows over the open field; what was typed before it is not kept.
            show_help(menu.state, OPTIONS_SCREEN_BACKGROUND);
            use_highlight_colours(menu.state);
            return FieldKeyOutcome::RestartStep;
        case KEY_F2:
            close_option_field(menu);
            edit_instructions(menu.state, menu.instruction_sets);
            show_instructions_preview(menu);
            use_highlight_colours(menu.state);
            return FieldKeyOutcome::RestartStep;
        case KEY_F4:
            close_option_field(menu);
            open_grid_map_editor(menu);
            return FieldKeyOutcome::RestartStep;
        default: return FieldKeyOutcome::KeepEditing;
    }
}

// What the picture "  ###" makes of the field: the number that closing the field would store.
double stored_grid_size(const std::string& field_text) {
    const std::string shown = text_format_using(GRID_SIZE_PICTURE, {text_val(field_text)});
    // A value the picture cannot hold comes out marked with "%"; it is no size.
    if (shown.find('%') != std::string::npos) return 0;
    return text_val(shown);
}

}  // namespace

// The test reads the value as the field will store it, so that 39.6 (stored as 40) and 4.4
// (stored as 4) are refused like 40 and 4.
bool grid_size_acceptable(const std::string& field_text) {
    const double size = stored_grid_size(field_text);
    return size >= MIN_GRID_SIZE && size <= MAX_GRID_SIZE;
}

int16_t grid_size_in_range(const std::string& stored_size) {
    const double size = std::clamp(text_val(stored_size), double{MIN_GRID_SIZE}, double{MAX_GRID_SIZE});
    return to_int16(size);
}

std::string grid_size_text(int size) { return right_aligned(std::to_string(size), GRID_SIZE_FIELD_LENGTH); }

StepEnd run_number_option_step(OptionsMenu& menu) {
    for (;;) {
        load_number_field(menu);
        std::string command = EDIT_CMD_JUMP_KEYS;
        int16_t unused_key = 0;
        edit_field(menu.state, command, unused_key, menu.state.edit_col, menu.state.edit_row, menu.field_text,
                   menu.field_picture);
        FieldKeyOutcome outcome = FieldKeyOutcome::KeepEditing;
        StepEnd end = StepEnd::OtherOption;
        while (outcome == FieldKeyOutcome::KeepEditing) {
            menu.option_key = edit_number_field(menu);
            outcome = act_on_field_key(menu, end);
        }
        if (outcome == FieldKeyOutcome::Leave) return end;
    }
}

}  // namespace lm
