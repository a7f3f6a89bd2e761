// The puzzle maker: builds one puzzle from the word list and the options, shows it being built,
// and writes it where the user sends it.
#pragma once

#include "maker/maker_state.h"

namespace lm {

// Reads word_list, puzzle_options, instruction_sets, header_names (course and puzzle names),
// grid_map_columns and grid_map_in_use. Changes option 1 (the resize prompt, and a size outside 5
// to 39 brought into range), option 7 (the destination) and, through the output, option 3. Returns
// after the output, or at once after ESC while the puzzle is made or on the destination menu;
// the screen has 25 rows again either way.
void make_puzzle(ProgramState& state);

// The same on a working state the caller keeps, to look at the grid and the entries afterwards.
void make_puzzle(ProgramState& state, MakerState& maker);

// The first stretch of make_puzzle, from the word list to the filled grid: the maker screen, the
// words prepared and placed, the free cells filled, begun again after a new size was accepted.
// Continue when the grid is full, Quit after ESC; the screen is left as the fill left it.
MakerOutcome make_filled_grid(ProgramState& state, MakerState& maker);

}  // namespace lm
