// The start of the maker: the grid size, the printer setup and the shape the grid map gives.
#pragma once

#include "maker/maker_state.h"

namespace lm {

// The restart point of make_puzzle: empties the entries, reads the grid size (brought into 5 to
// 39, and written back to option 1 and the puzzle file when it was outside), blanks the grid,
// reads the printer setup and shapes the grid.
void start_maker(ProgramState& state, MakerState& maker);

// Copies the map into grid_lines (one text per row) and moves the smallest rectangle holding every
// free cell of the square to row 1, column 1; grid_height and grid_width become its size and every
// other cell of the square is blocked. Without a map the whole square is free.
void shape_grid(MakerState& maker, const GridMapColumns& map_columns, bool map_in_use);

}  // namespace lm
