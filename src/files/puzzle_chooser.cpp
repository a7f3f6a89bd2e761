/*
 * Lets the user pick one of the open file's puzzles, or start a new one, by moving a highlight
 * through the names in pages of 15. choose_puzzle clamps the count and the position, writes the
 * new-puzzle entry after the last name, and draws the first page; run_key_loop then moves the
 * highlight until ENTER. Choosing the new entry leads to name_new_puzzle, and ESC there returns to
 * the list. current_puzzle is updated in place throughout, and puzzle_names is indexed from 1.
 */
#include "files/puzzle_chooser.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "files/name_entry.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

constexpr int NAMES_PER_PAGE = 15;
constexpr int FIRST_ROW = 5;
constexpr int HIGHLIGHT_COLUMN = 5;
constexpr int HIGHLIGHT_WIDTH = 20;
constexpr int LAST_PAGE_START = 44;  // PgDn goes on only from puzzles 1 to 44
constexpr int BLUE_SCREEN = 1;
// A name equal to this after trimming is refused.
const std::string NOT_VALID_NAME = "NOT VALID NAME";

// "##│" + a 20-character name field + "│" + a 54-character field.
const std::string LINE_PICTURE = "##" + std::string(1, SINGLE_VERTICAL) + "\\" + std::string(18, ' ') + "\\" +
                                 SINGLE_VERTICAL + "\\" + std::string(52, ' ') + "\\";
// An 18-character field for the chosen name on row 1.
const std::string TITLE_SLOT_PICTURE = "\\" + std::string(16, ' ') + "\\";

int page_of(int puzzle) { return (puzzle - 1) / NAMES_PER_PAGE; }
// Puzzle 16 is on page 1, row 5; puzzle 32 is on page 2, row 6.
int row_of(int puzzle) { return (puzzle - 1) % NAMES_PER_PAGE + FIRST_ROW; }

void show_instructions(const ProgramState& state) {
    set_screen_colors(state);
    screen_locate(22, 30);
    screen_print("--> CHOOSE PUZZLE <--", true);
    screen_locate(23, 13);
    screen_print("  Use arrow keys and PAGE UP/PAGE DOWN, then press ENTER.", true);
}

void show_page(const ProgramState& state, const PuzzleNames& puzzle_names, int current_puzzle) {
    const int page = page_of(current_puzzle);
    for (int i = 1; i <= NAMES_PER_PAGE; ++i) {
        // The page shown is the one holding current_puzzle; the empty third value blanks the clue
        // column.
        const int number = NAMES_PER_PAGE * page + i;
        screen_locate(i + FIRST_ROW - 1, 2);
        screen_print(text_format_using(LINE_PICTURE, {static_cast<double>(number),
                                                      puzzle_names[static_cast<size_t>(number)], std::string()}));
    }
    screen_locate(9, 40);
    screen_print("Note; you cannot go past", true);
    screen_locate(10, 40);
    screen_print("  **Start new puzzle**", true);
    screen_locate(12, 47);
    screen_print("F1 = Help.");
    set_field_colors(state);
    screen_locate(1, 65);
    screen_print(text_format_using("Page #", {static_cast<double>(page + 1)}));
}

void set_up_highlight(ProgramState& state) {
    set_up_field(state, FieldSetup{.length = HIGHLIGHT_WIDTH, .foreground = 0, .background = 3, .typing = false,
                                   .upper_case = false, .lines = 1, .line_width = HIGHLIGHT_WIDTH});
    load_key_table(state, KeyTable::Line);
}

// The highlight is handed a copy of the name, so no key can change the entry.
void finish_highlight(ProgramState& state, const PuzzleNames& puzzle_names, int current_puzzle) {
    std::string field = puzzle_names[static_cast<size_t>(current_puzzle)];
    finish_field(state, HIGHLIGHT_COLUMN, row_of(current_puzzle), field);
}

// Moves the highlight through the list until ENTER.
void run_key_loop(ProgramState& state, const PuzzleNames& puzzle_names, int16_t& current_puzzle, int puzzle_count) {
    set_up_highlight(state);
    // The last reachable entry: the new-puzzle entry, or MAX_PUZZLES when the file is full.
    const int last_entry = std::min(puzzle_count + 1, MAX_PUZZLES);
    for (;;) {
        const int row = row_of(current_puzzle);
        int16_t key = 0;
        std::string command;
        std::string field = puzzle_names[static_cast<size_t>(current_puzzle)];
        edit_field(state, command, key, HIGHLIGHT_COLUMN, row, field, "");
        // F1 matches none of the moves below, so after help the same field is reopened.
        if (key == KEY_F1) show_help(state, BLUE_SCREEN);

        const int before = current_puzzle;
        int after = before;
        if (key == KEY_PGUP && before > NAMES_PER_PAGE)
            after = before - NAMES_PER_PAGE;
        else if (key == KEY_PGDN && before <= LAST_PAGE_START)
            after = std::min(before + NAMES_PER_PAGE, puzzle_count + 1);
        else if (key == KEY_UP && before > 1)
            after = before - 1;
        else if (key == KEY_DOWN && before < MAX_PUZZLES && before < last_entry)
            after = before + 1;
        else if (key == KEY_ENTER) {
            finish_highlight(state, puzzle_names, current_puzzle);
            return;
        }
        if (after == before) continue;  // the key does nothing here: the same field goes on

        // The row left behind is drawn plain again before current_puzzle moves.
        finish_highlight(state, puzzle_names, before);
        current_puzzle = static_cast<int16_t>(after);
        const bool page_key = key == KEY_PGUP || key == KEY_PGDN;
        // Page keys always redraw; arrows redraw only when they cross a page edge, as from 15 to
        // 16.
        if (page_key || page_of(after) != page_of(before)) show_page(state, puzzle_names, after);
    }
}

// Asks for the new puzzle's name until one is given (true) or the name entry is left with ESC.
bool name_new_puzzle(ProgramState& state, PuzzleNames& puzzle_names, int current_puzzle, int puzzle_count) {
    HeaderNames local{};
    // With 7 puzzles, the name offered is "Puzzle no. 8".
    local[HEADER_PUZZLE_NAME] = "Puzzle no. " + std::to_string(puzzle_count + 1);
    for (;;) {
        // Set before each call and read back after it as the key that left the name entry.
        state.menu_exit_key = NAME_ENTRY_NEW_PUZZLE;
        enter_name(state, local);
        clear_message_area(state);
        if (state.menu_exit_key == KEY_ESC) return false;
        const std::string name = files::trim_blanks(local[HEADER_PUZZLE_NAME]);
        if (!name.empty() && name != NOT_VALID_NAME) break;
        // A blank or refused name is replaced by the marker, two blanks in, so the user sees it;
        // left as it is, it is refused again.
        local[HEADER_PUZZLE_NAME] = "  " + NOT_VALID_NAME;
    }
    // The name is stored as entered, untrimmed.
    puzzle_names[static_cast<size_t>(current_puzzle)] = local[HEADER_PUZZLE_NAME];
    return true;
}

void show_chosen_name(const ProgramState& state, const std::string& name) {
    set_field_colors(state);
    screen_locate(1, 42);
    screen_print(text_format_using(TITLE_SLOT_PICTURE, {centred_slot_name(name)}));
    set_screen_colors(state);
    screen_locate(3, 6);
    // Row 3 gets back the column headings that choose_puzzle replaced with the list heading.
    screen_print("   Hidden words    " + std::string(1, SINGLE_VERTICAL) +
                     " Clue (If no clue is typed then hidden word is used.)",
                 true);
}

}  // namespace

void choose_puzzle(ProgramState& state, PuzzleNames& puzzle_names, int16_t& current_puzzle,
                   const int16_t& puzzle_count) {
    // A count or a position out of range never takes the chooser past its arrays.
    const int count = std::clamp<int>(puzzle_count, 0, MAX_PUZZLES);
    const int last_entry = std::min(count + 1, MAX_PUZZLES);
    // With 5 puzzles, a position of 0 becomes 1 and a position of 9 becomes 6, the new-puzzle
    // entry.
    current_puzzle = static_cast<int16_t>(std::clamp<int>(current_puzzle, 1, last_entry));

    // The message area may still hold what came before (the editing keys, a question answered
    // there): the instructions go into an empty one.
    clear_message_area(state);
    set_screen_colors(state);
    screen_locate(3, 6);
    screen_print(" Puzzle names   ");
    screen_locate(3, 27);
    screen_print(files::blanks(52));
    show_instructions(state);
    // There is no new-puzzle entry when the file is full, so puzzle_names is never written past
    // MAX_PUZZLES.
    if (count < MAX_PUZZLES) puzzle_names[static_cast<size_t>(count + 1)] = START_NEW_PUZZLE_ENTRY;
    show_page(state, puzzle_names, current_puzzle);

    for (;;) {
        run_key_loop(state, puzzle_names, current_puzzle, count);
        // A full file has no entry count + 1, so its choice always ends the loop.
        if (current_puzzle != count + 1) break;
        if (name_new_puzzle(state, puzzle_names, current_puzzle, count)) break;
        // ESC in the name entry: back to the list, the new entry still highlighted.
        show_instructions(state);
    }
    show_chosen_name(state, puzzle_names[static_cast<size_t>(current_puzzle)]);
}

}  // namespace lm
