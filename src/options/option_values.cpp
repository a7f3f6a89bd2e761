// The step of a value option (options 2 to 7 and 9 to 12): the value highlighted, keys read from
// the keyboard directly, TAB changing the value by the option's rule.
#include <algorithm>
#include <array>

#include "console/console.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"
#include "options/instructions_editor.h"
#include "options/options_menu_state.h"
#include "options/printer_setup_box.h"

namespace lm {
namespace {

// Codes of the keys the step acts on: a one-character key's code, or an extended key's scan code
// alone, so the letters and signs that share a code act as the same key.
constexpr int OPTION_KEY_TAB = KEY_TAB;
constexpr int OPTION_KEY_ENTER = KEY_ENTER;
constexpr int OPTION_KEY_ESC = KEY_ESC;
constexpr int OPTION_KEY_F1 = scan::F1;
constexpr int OPTION_KEY_F2 = scan::F1 + 1;
constexpr int OPTION_KEY_F3 = scan::F1 + 2;
constexpr int OPTION_KEY_F4 = scan::F1 + 3;
constexpr int OPTION_KEY_UP = scan::UP;
constexpr int OPTION_KEY_LEFT = scan::LEFT;
constexpr int OPTION_KEY_RIGHT = scan::RIGHT;
constexpr int OPTION_KEY_DOWN = scan::DOWN;

const std::array<std::string, 5> DIFFICULTIES = {"MODE1", "MODE2", "MODE3", "MODE4", "MODE5"};

constexpr int PRINTER_SETUP_BOX_ROW = 21;
constexpr int PRINTER_SETUP_BOX_COLUMN = 14;
constexpr int PRINTER_SETUP_BOX_COLOUR = 5;
const std::string PRINTER_SETUP_HINT = "to accept.";

int read_option_key() {
    const std::string key = key_wait();
    if (key.size() >= 2 && key[0] == '\0') return static_cast<unsigned char>(key[1]);
    return static_cast<unsigned char>(key[0]);
}

std::string toggled_yes_no(const std::string& value) { return value == setting::NO ? setting::YES : setting::NO; }

// A difficulty that none of the five names (only a damaged file holds one) starts again at MODE1,
// so TAB can always reach the others.
std::string next_difficulty(const std::string& value) {
    const auto it = std::find(DIFFICULTIES.begin(), DIFFICULTIES.end(), value);
    if (it == DIFFICULTIES.end() || it + 1 == DIFFICULTIES.end()) return DIFFICULTIES.front();
    return *(it + 1);
}

std::string next_grade(const std::string& value) {
    if (value == setting::NO) return setting::GRADE_WORD;
    if (value == setting::GRADE_WORD) return setting::GRADE_POSITION;
    return setting::NO;
}

void load_send_to_values(OptionsMenu& menu) {
    menu.state.text_table.restore(TEXT_SEND_TO_VALUES);
    menu.send_to_index = 0;
    for (int i = 1; i <= SEND_TO_VALUE_COUNT; ++i) {
        menu.send_to_values[static_cast<size_t>(i)] = menu.state.text_table.read_text();
        if (menu.send_to_values[static_cast<size_t>(i)] == menu.value(OPTION_SEND_TO)) menu.send_to_index = i;
    }
}

void next_send_to(OptionsMenu& menu) {
    menu.send_to_index = menu.send_to_index % SEND_TO_VALUE_COUNT + 1;
    menu.value(OPTION_SEND_TO) = menu.send_to_values[static_cast<size_t>(menu.send_to_index)];
}

void edit_printer_setup_option(OptionsMenu& menu) {
    int16_t cancelled = 1;
    edit_printer_setup(menu.state, PRINTER_SETUP_BOX_ROW, PRINTER_SETUP_BOX_COLUMN, menu.value(OPTION_PRINTER_SETUP),
                       cancelled, PRINTER_SETUP_BOX_COLOUR, PRINTER_SETUP_HINT);
}

// TAB: the option's next value, and the piece of the sample that shows it drawn again.
void change_value(OptionsMenu& menu) {
    std::string& value = menu.current_value();
    switch (menu.current_option) {
        case OPTION_DIFFICULTY: value = next_difficulty(value); break;
        case OPTION_GRADE:
            value = next_grade(value);
            show_answer_line_preview(menu);
            break;
        case OPTION_ANSWER_SHEET:
            value = toggled_yes_no(value);
            show_answer_line_preview(menu);
            break;
        case OPTION_PRINTER_SETUP: edit_printer_setup_option(menu); break;
        case OPTION_PRINT_INSTRUCTIONS:
            value = toggled_yes_no(value);
            show_instructions_preview(menu);
            break;
        case OPTION_SEND_TO: next_send_to(menu); break;
        case OPTION_SPEED: value = value == setting::SPEED_FAST ? setting::SPEED_SLOW : setting::SPEED_FAST; break;
        case OPTION_ALPHABETIZE_CLUES:
            value = toggled_yes_no(value);
            show_sample_clues(menu);
            break;
        case OPTION_HIDDEN_WORDS_ONLY: value = toggled_yes_no(value); break;
        case OPTION_PUZZLE_CASE:
            value = value == setting::CASE_UPPER ? setting::CASE_LOWER : setting::CASE_UPPER;
            set_screen_colors(menu.state);
            draw_sample_grid_rows(menu);
            break;
        default: break;
    }
}

// The option a navigation key leads to: 0 when the key moves nowhere from here, -1 when it is no
// navigation key.
int option_for_key(int option, int key) {
    switch (key) {
        case OPTION_KEY_ENTER:
        case OPTION_KEY_DOWN: return option_after_move(option, OptionMove::Down);
        case OPTION_KEY_UP: return option_after_move(option, OptionMove::Up);
        case OPTION_KEY_RIGHT: return option_after_move(option, OptionMove::Right);
        case OPTION_KEY_LEFT: return option_after_move(option, OptionMove::Left);
        default: return -1;
    }
}

void show_value_unhighlighted(OptionsMenu& menu) {
    set_screen_colors(menu.state);
    print_option_value(menu.puzzle_options, menu.current_option);
}

}  // namespace

bool is_number_option(int option) { return option == OPTION_GRID_SIZE || option == OPTION_COPIES; }

StepEnd run_value_option_step(OptionsMenu& menu) {
    for (;;) {
        use_highlight_colours(menu.state);
        print_option_value(menu.puzzle_options, menu.current_option);
        if (menu.current_option == OPTION_SEND_TO) load_send_to_values(menu);
        bool value_changed = false;
        while (!value_changed) {
            menu.option_key = read_option_key();
            const int key = menu.option_key;
            if (key == OPTION_KEY_TAB) {
                change_value(menu);
                value_changed = true;
            } else if (const int next = option_for_key(menu.current_option, key); next >= 0) {
                if (next == 0) continue;
                show_value_unhighlighted(menu);
                menu.current_option = next;
                return StepEnd::OtherOption;
            } else if (key == OPTION_KEY_ESC || key == OPTION_KEY_F3) {
                menu.state.menu_exit_key = static_cast<int16_t>(key);
                return StepEnd::MenuEnded;
            } else if (key == OPTION_KEY_F1) {
                show_help(menu.state, OPTIONS_SCREEN_BACKGROUND);
            } else if (key == OPTION_KEY_F2) {
                edit_instructions(menu.state, menu.instruction_sets);
                show_instructions_preview(menu);
            } else if (key == OPTION_KEY_F4) {
                open_grid_map_editor(menu);
                show_value_unhighlighted(menu);
                return StepEnd::SameOption;
            }
        }
    }
}

}  // namespace lm
