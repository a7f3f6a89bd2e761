// The options menu's way into the grid-map editor (F4).
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Runs the grid-map editor on the map with the given size (5 to 39) and a copy of the printer
// setup. The editor may change the map, the size and grid_map_in_use, and may leave the console
// at 43 rows. Returns true: the editor ran, so the caller redraws its screen.
bool run_grid_map_editor(ProgramState& state, GridMapColumns& grid_map_columns, const HeaderNames& header_names,
                         int16_t& size, int16_t& grid_map_in_use, std::string& printer_setup);

}  // namespace lm
