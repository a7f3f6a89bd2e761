// The printout of a grid map: the lines that go to the console printer for a page layout.
#pragma once

#include <string>
#include <vector>

#include "puzzle/program_state.h"

namespace lm {

// The top margin's blank lines, a line holding ".", one line a map row (each cell's letter or a
// blank for an off cell, a blank between cells and one after the last), blank lines up to
// `printed_lines` lines after the "." line, and the bottom margin's blank lines. A margin below 1
// gives no lines.
std::vector<std::string> grid_map_printout(const GridMapColumns& map, int n, int top_margin, int printed_lines,
                                           int bottom_margin);

}  // namespace lm
