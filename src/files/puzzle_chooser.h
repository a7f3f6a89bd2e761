// The puzzle chooser: the names of the open file's puzzles, 15 a page in the hidden-word column
// of the word-list screen, and the entry that starts a new puzzle.
#pragma once

#include <cstdint>

#include "puzzle/program_state.h"

namespace lm {

inline const std::string START_NEW_PUZZLE_ENTRY = "**Start new puzzle**";

// Moves a highlight from puzzle current_puzzle until ENTER chooses one; leaves the choice in
// current_puzzle (1 to puzzle_count, or puzzle_count + 1 for a new puzzle, whose name the user
// must enter first and which is then stored in puzzle_names(puzzle_count + 1)). While the file
// holds fewer than 60 puzzles, puzzle_names(puzzle_count + 1) is the new-puzzle entry. On return
// the chosen name stands centred in the puzzle-name slot of row 1 and the column headings are
// back on row 3. Writes nothing to the file.
void choose_puzzle(ProgramState& state, PuzzleNames& puzzle_names, int16_t& current_puzzle,
                   const int16_t& puzzle_count);

}  // namespace lm
