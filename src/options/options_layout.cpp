// The frame of the options screen, its highlight colours and the 12 option values.
#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "options/options_menu.h"
#include "options/options_menu_state.h"

namespace lm {
namespace {

constexpr int PANEL_FIRST_ROW = 5;
constexpr int PANEL_LAST_ROW = 19;
constexpr int TITLE_ROW = 3;
constexpr int LABEL_COLUMN = 8;
constexpr int MESSAGE_TOP_ROW = 20;
constexpr int FRAME_BOTTOM_ROW = 25;
constexpr int NUMBER_DIVIDER_COLUMN = 4;
// Where the dividers of the label rows fall: the first label part runs 21 characters from column 8
// and ends at 29, and the second runs 25 characters from 30 and ends at 55; the joints at rows 20
// and 25 meet these columns.
constexpr int LABEL_DIVIDER_COLUMNS[] = {29, 55};

// Printed from column 8, the 17 characters before the divider put it at column 25, over the
// divider of the blanked panels.
const std::string PANEL_TITLES =
    std::string("INSTRUCTIONS     ") + SINGLE_VERTICAL + "              SAMPLE PUZZLE                           ";

std::string with_dividers(const char* first, const char* second, const char* third) {
    return std::string(first) + SINGLE_VERTICAL + second + SINGLE_VERTICAL + third;
}

const std::string OPTION_LABELS[OPTIONS_PER_COLUMN] = {
    with_dividers("Grid size.   5 to 39 ", "       Printer setup.    ", "      Speed."),
    with_dividers("Difficulty.          ", "      Print instructions.", "      Alphabetize clues."),
    with_dividers("Grade.               ", "      Send puzzle to...  ", "      Hidden words only."),
    with_dividers("Student answer sheet.", "      Number of copies.  ", "      Puzzle case."),
};

}  // namespace

void use_highlight_colours(const SharedState& state) { use_colors(state, 15, 3, 0, 7); }

// Options 1 to 4 fill the first column, 5 to 8 the second and 9 to 12 the third: option 7 gives
// row 21 + 6 % 4 = 23 and column OPTION_VALUE_COLUMNS[1] = 30, one past the divider at 29.
int option_row(int option) { return OPTION_VALUES_FIRST_ROW + (option - 1) % OPTIONS_PER_COLUMN; }

int option_column(int option) { return OPTION_VALUE_COLUMNS[static_cast<size_t>((option - 1) / OPTIONS_PER_COLUMN)]; }

void print_option_value(const PuzzleOptions& puzzle_options, int option) {
    // The stored options are indexed by option number, so option 1 reads element 1.
    print_at(option_row(option), option_column(option), puzzle_options[static_cast<size_t>(option)]);
}

void show_option_values(const PuzzleOptions& puzzle_options) {
    for (int option = 1; option <= OPTION_COUNT; ++option) print_option_value(puzzle_options, option);
}

void draw_options_layout(const ProgramState& state) {
    clear_message_area(state);
    // The word-list lines go; the divider at column 25 stays for the help panel.
    const std::string panel_row = std::string(23, ' ') + SINGLE_VERTICAL + std::string(54, ' ');
    for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) print_at(row, 2, panel_row);
    // The options screen has no line-number column, so its joints go.
    print_at(4, NUMBER_DIVIDER_COLUMN, SINGLE_HORIZONTAL);
    print_at(MESSAGE_TOP_ROW, NUMBER_DIVIDER_COLUMN, DOUBLE_HORIZONTAL);
    print_at(TITLE_ROW, LABEL_COLUMN, PANEL_TITLES);
    // The labels take rows 21 to 24, the same rows as the values they name.
    for (int i = 0; i < OPTIONS_PER_COLUMN; ++i) print_at(OPTION_VALUES_FIRST_ROW + i, LABEL_COLUMN, OPTION_LABELS[i]);
    for (int col : LABEL_DIVIDER_COLUMNS) {
        // Tees join each label divider to the double lines above and below the message area.
        print_at(MESSAGE_TOP_ROW, col, DOUBLE_HORIZONTAL_SINGLE_DOWN);
        print_at(FRAME_BOTTOM_ROW, col, DOUBLE_HORIZONTAL_SINGLE_UP);
    }
}

}  // namespace lm
