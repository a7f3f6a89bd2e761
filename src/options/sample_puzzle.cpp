// The live sample puzzle of the options menu: a fixed 5 by 5 puzzle drawn the way the current
// options shape a printed one. Each routine works its piece out again from the options and the
// built-in texts and overwrites what it wrote before.
#include <array>
#include <string>

#include "console/console.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "options/options_menu_state.h"

namespace lm {
namespace {

// Draws the options menu's sample puzzle at fixed screen positions, each piece rebuilt from the
// current option values and the built-in texts of the shared text table. draw_sample_grid lays out
// the grid rows and the grid-size marker. show_answer_line_preview and show_instructions_preview
// redraw their own part and then always call show_sample_clues, whose layout follows the grade and
// answer-sheet options. Every reader of the text table first calls restore with a named text and
// then takes its entries one after another with read_text, so the reads for one text must follow
// its restore without another reader in between.
constexpr int SAMPLE_GRID_ROWS = 5;
constexpr int GRID_FIRST_ROW = 9;
constexpr int GRID_COLUMN = 40;
constexpr int MARKER_COLUMN = 57;
constexpr int SIZE_ROW = 11;
constexpr int SIZE_COLUMN = 53;
constexpr int HEAD_ROW = 5;
constexpr int HEAD_COLUMN = 30;
constexpr int INSTRUCTIONS_ROW = 6;
constexpr int PANEL_COLUMN = 26;
constexpr int PANEL_WIDTH = 40;
constexpr int COLUMN_LETTERS_ROW = 7;
constexpr int ROW_NUMBERS_COLUMN = 35;
constexpr int NOTE_ROW = 14;
constexpr int NOTE_COLUMN = 32;
constexpr int WORD_NOTE_COLUMN = 34;
constexpr int NOTE_WIDTH = 30;
constexpr int CLUE_FIRST_ROW = 15;
constexpr int CLUE_ROWS = 5;
// Ten clues fill two columns of CLUE_ROWS each.
constexpr int SAMPLE_CLUE_COUNT = 10;
constexpr int LEGEND_F2_ROW = 7;
constexpr int LEGEND_F2_COLUMN = 68;
// The 13 columns of INSTRUCTIONS_LABEL, 24 of text and the 3 of MORE add up to the 40 of
// PANEL_WIDTH.
constexpr int INSTRUCTIONS_SHOWN = 24;

// Both head lines are 34 columns wide, so either one fully overwrites the other.
const std::string HEAD_LINE_NAME = "Name__________ Date ____ Class____";
const std::string HEAD_LINE_ANSWER_SHEET = "  Print answers on answer sheet.  ";
const std::string WORD_NOTE = "Print WORD on answer line.";
const std::string LOCATION_NOTE = "Print LOCATION on answer line.";
const std::string COLUMN_LETTERS = "A  B  C  D  E";
const std::string INSTRUCTIONS_LABEL = "INSTRUCTIONS ";
const std::string MORE = "...";
// Exactly PANEL_WIDTH (40) wide, so it covers whatever instructions line was there before.
const std::string NO_INSTRUCTIONS = "         (No instructions entered)      ";
const std::string POSIT_ANSWER_BLANK = "____";
const std::string WORD_ANSWER_BLANK = "_________________";

// Text colour 15, or 7 in black and white; the background stays.
void use_steady_white(const SharedState& state) { screen_color(state.color_display != 0 ? 15 : 7); }
// Blinking bright white, or blinking grey in black and white: a text that must catch the eye.
void use_blinking_white(const SharedState& state) { screen_color(state.color_display != 0 ? 31 : 23); }

void show_head_line(OptionsMenu& menu) {
    print_at(HEAD_ROW, HEAD_COLUMN, menu.value(OPTION_ANSWER_SHEET) == setting::NO ? HEAD_LINE_NAME : HEAD_LINE_ANSWER_SHEET);
}

void clear_location_aids() {
    print_at(COLUMN_LETTERS_ROW, GRID_COLUMN, blanks(20));
    // Three blanks cover a row number drawn as " n ".
    for (int i = 0; i < SAMPLE_GRID_ROWS; ++i) print_at(GRID_FIRST_ROW + i, ROW_NUMBERS_COLUMN, blanks(3));
}

void show_location_aids() {
    print_at(COLUMN_LETTERS_ROW, GRID_COLUMN, COLUMN_LETTERS);
    for (int i = 0; i < SAMPLE_GRID_ROWS; ++i)
        print_at(GRID_FIRST_ROW + i, ROW_NUMBERS_COLUMN, " " + std::to_string(i + 1) + " ");
}

// Clue k as a printed puzzle numbers it: the number right-aligned in three columns, ". ", the clue.
std::string numbered_clue(int number, const std::string& clue) {
    return right_aligned(std::to_string(number), 3) + ". " + clue;
}

// Index 0 is left empty so that clue k sits at index k, as show_two_clue_columns and the word
// layout expect; with alphabetized clues the sorted sample text is read instead.
std::array<std::string, SAMPLE_CLUE_COUNT + 1> read_sample_clues(OptionsMenu& menu) {
    const bool sorted = menu.value(OPTION_ALPHABETIZE_CLUES) == setting::YES;
    menu.state.text_table.restore(sorted ? TEXT_SAMPLE_CLUES_SORTED : TEXT_SAMPLE_CLUES_ENTERED);
    std::array<std::string, SAMPLE_CLUE_COUNT + 1> clues{};
    // Clue 7 becomes "  7. " followed by its text.
    for (int k = 1; k <= SAMPLE_CLUE_COUNT; ++k) clues[static_cast<size_t>(k)] = numbered_clue(k, menu.state.text_table.read_text());
    return clues;
}

// Two columns of five: clue i at the left, clue i + 5 at the right.
void show_two_clue_columns(const std::array<std::string, SAMPLE_CLUE_COUNT + 1>& clues, int left, int right,
                           const std::string& answer_blank) {
    for (int i = 1; i <= CLUE_ROWS; ++i) {
        // Row i holds clue i at the left and clue i + 5 at the right: the first row shows 1 and 6,
        // the last shows 5 and 10.
        print_at(CLUE_FIRST_ROW + i - 1, left, answer_blank + clues[static_cast<size_t>(i)]);
        print_at(CLUE_FIRST_ROW + i - 1, right, answer_blank + clues[static_cast<size_t>(i + CLUE_ROWS)]);
    }
}

}  // namespace

// The marker runs down rows 9, 10, 12 and 13 and leaves row 11 (GRID_FIRST_ROW + 2) for the size
// value printed at column 53.
void draw_sample_grid(OptionsMenu& menu) {
    draw_sample_grid_rows(menu);
    print_at(GRID_FIRST_ROW, MARKER_COLUMN, UP_ARROW);
    print_at(GRID_FIRST_ROW + 1, MARKER_COLUMN, "|");
    print_at(GRID_FIRST_ROW + 3, MARKER_COLUMN, "|");
    print_at(GRID_FIRST_ROW + 4, MARKER_COLUMN, DOWN_ARROW);
    print_at(SIZE_ROW, SIZE_COLUMN, menu.value(OPTION_GRID_SIZE));
}

void show_grid_size_marker(OptionsMenu& menu) {
    // Redraws only the size value, in the menu's colours, without redrawing the grid.
    set_screen_colors(menu.state);
    print_at(SIZE_ROW, SIZE_COLUMN, menu.value(OPTION_GRID_SIZE));
}

void draw_sample_grid_rows(OptionsMenu& menu) {
    // The mapped sample text is used whenever grid_map_in_use is non-zero.
    menu.state.text_table.restore(menu.grid_map_in_use != 0 ? TEXT_SAMPLE_GRID_MAPPED : TEXT_SAMPLE_GRID);
    // Only CASE_LOWER changes the case; any other setting prints the rows as stored.
    const bool lower = menu.value(OPTION_PUZZLE_CASE) == setting::CASE_LOWER;
    for (int i = 0; i < SAMPLE_GRID_ROWS; ++i) {
        const std::string row = menu.state.text_table.read_text();
        print_at(GRID_FIRST_ROW + i, GRID_COLUMN, lower ? lower_ascii(row) : row);
    }
}

void show_answer_line_preview(OptionsMenu& menu) {
    set_screen_colors(menu.state);
    const std::string& grade = menu.value(OPTION_GRADE);
    // The note line is blanked first because the word note and the location note are of different
    // lengths and start at different columns.
    print_at(NOTE_ROW, NOTE_COLUMN, blanks(NOTE_WIDTH));
    if (grade == setting::NO) {
        // With no grading the head line is blanked to its full 34 columns and the location letters
        // and numbers are removed.
        print_at(HEAD_ROW, HEAD_COLUMN, blanks(static_cast<int>(HEAD_LINE_NAME.size())));
        clear_location_aids();
    } else if (grade == setting::GRADE_WORD) {
        show_head_line(menu);
        clear_location_aids();
        print_at(NOTE_ROW, WORD_NOTE_COLUMN, WORD_NOTE);
    } else {
        show_head_line(menu);
        print_at(NOTE_ROW, NOTE_COLUMN, LOCATION_NOTE);
        show_location_aids();
    }
    show_sample_clues(menu);
}

void show_instructions_preview(OptionsMenu& menu) {
    set_screen_colors(menu.state);
    const std::string& instructions = menu.instruction_sets[CURRENT_INSTRUCTION_SET];
    // Printing is asked for but the current instruction set holds only blanks, so the warning and
    // the F2 legend are drawn blinking.
    if (menu.value(OPTION_PRINT_INSTRUCTIONS) == setting::YES && is_blank_text(instructions)) {
        use_blinking_white(menu.state);
        print_at(INSTRUCTIONS_ROW, PANEL_COLUMN, NO_INSTRUCTIONS);
        print_at(LEGEND_F2_ROW, LEGEND_F2_COLUMN, "F2");
    } else {
        if (menu.value(OPTION_PRINT_INSTRUCTIONS) == setting::YES) {
            print_at(INSTRUCTIONS_ROW, PANEL_COLUMN, INSTRUCTIONS_LABEL + fitted(instructions, INSTRUCTIONS_SHOWN) + MORE);
        } else {
            print_at(INSTRUCTIONS_ROW, PANEL_COLUMN, blanks(PANEL_WIDTH));
        }
        // The F2 legend is redrawn steady here, so its blinking stops as soon as instructions are
        // entered or printing them is turned off.
        use_steady_white(menu.state);
        print_at(LEGEND_F2_ROW, LEGEND_F2_COLUMN, "F2");
    }
    show_sample_clues(menu);
}

void show_sample_clues(OptionsMenu& menu) {
    const auto clues = read_sample_clues(menu);
    set_screen_colors(menu.state);
    // All five clue rows are blanked across the panel, since the layouts below start at columns
    // 26, 30 or 32 and are of different widths.
    for (int i = 0; i < CLUE_ROWS; ++i) print_at(CLUE_FIRST_ROW + i, PANEL_COLUMN, blanks(PANEL_WIDTH));
    const std::string& grade = menu.value(OPTION_GRADE);
    // With no grading, or with answers going on an answer sheet, the clues need no blank in front
    // of them.
    if (grade == setting::NO || menu.value(OPTION_ANSWER_SHEET) == setting::YES) {
        show_two_clue_columns(clues, 30, 47, "");
    } else if (grade == setting::GRADE_POSITION) {
        // The four-column position blank moves the left column from 30 out to 26.
        show_two_clue_columns(clues, 26, 47, POSIT_ANSWER_BLANK);
    } else {
        // A word answer line is long: only the first five clues fit.
        for (int i = 1; i <= CLUE_ROWS; ++i)
            print_at(CLUE_FIRST_ROW + i - 1, NOTE_COLUMN, WORD_ANSWER_BLANK + clues[static_cast<size_t>(i)]);
    }
}

}  // namespace lm
