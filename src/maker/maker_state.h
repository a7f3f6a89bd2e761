// The puzzle maker's working state: created when make_puzzle is entered, shared by every stage of
// the maker (preparation, placement, fill, destination, page composition and output), and gone
// when make_puzzle returns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/printer_setup_text.h"
#include "puzzle/program_state.h"

namespace lm {

// Rows and columns of grid_lines; only the square of grid_size is ever used.
constexpr int GRID_LINES = GRID_MAP_DIM;

constexpr char FREE_CELL = CELL_ON;
constexpr char BLOCKED_CELL = CELL_OFF;

// How a stage of the maker ends: go on with the next stage, leave make_puzzle at once (ESC), or
// make the puzzle again from the start at a new grid size (the resize prompt).
enum class MakerOutcome { Continue, Quit, Restart };

// One non-blank line of the word list.
struct PuzzleEntry {
    std::string entry_word;      // the cleaned hidden word: what is hidden in the grid
    std::string entry_clue;      // the typed clue, or the typed hidden word; the clue line later
    std::string entry_location;  // location code of the word's first letter ("F9", "a12")
    int16_t entry_line = 0;      // the word_list line the entry was collected from
};

struct MakerState {
    // The words.
    std::array<PuzzleEntry, MAX_WORDS + 1> puzzle_entries{};  // entries 1..word_count
    int16_t word_count = 0;
    std::array<int16_t, MAX_WORDS + 1> placement_order{};  // longest entry_word first
    std::array<int16_t, MAX_WORDS + 1> clue_order{};        // filled by the page composition
    int16_t sort_count = 0;
    int16_t sort_mode = 0;  // SORT_BY_LENGTH or SORT_BY_CLUE

    // The grid: character c of grid_lines[r] is the cell in row r, column c (rows 1..40).
    std::array<std::string, GRID_LINES + 1> grid_lines{};
    int16_t grid_size = 0;    // side of the square words are placed in and letters filled into
    int16_t grid_height = 0;  // rows and columns shown and printed
    int16_t grid_width = 0;

    // The word being placed and the current attempt.
    int16_t word_number = 0;  // position in placement_order
    int16_t word_length = 0;
    int16_t start_col = 0;
    int16_t start_row = 0;
    int16_t step_col = 0;
    int16_t step_row = 0;
    long placement_attempts = 0;  // every attempt of this call, for measurements

    // Where the grid stands on the screen.
    int16_t cell_width = 0;    // screen columns per cell: 2 on 25 rows, 1 on 43 rows
    int16_t screen_rows = 0;   // 25 or 43
    int16_t frame_top = 0;     // grid row r stands on screen row frame_top + r
    int16_t grid_left = 0;     // grid column c stands on screen column grid_left + c * cell_width + 1
    int16_t frame_pad = 0;
    int16_t grid_clipped = 0;  // 1: grid rows after row 25 are not drawn (43 rows were refused)

    // Pacing, in seconds.
    float letter_delay = 0;
    float word_delay = 0;
    float line_delay = 0;

    // Page layout from the printer setup, and the wrapped instructions.
    int16_t top_margin = 0;
    int16_t printed_lines = 0;
    int16_t bottom_margin = 0;
    InstructionLines instruction_lines{};

    // The destination.
    int16_t send_to_choice = 0;  // highlighted line 1..5 of the destination menu
    int16_t html_kind = 0;       // 0, or 1 for "HTML1", 2 for "HTML2"
    std::string output_extension;
    std::string output_file_name;  // the accepted name with its extension
    int16_t failure_box_height = 0;  // rows of the last failure box drawn, 0 before the first

    char& cell(int row, int col) { return grid_lines[static_cast<size_t>(row)][static_cast<size_t>(col - 1)]; }
    char cell(int row, int col) const {
        return grid_lines[static_cast<size_t>(row)][static_cast<size_t>(col - 1)];
    }
};

}  // namespace lm
