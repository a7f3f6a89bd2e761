// The grid-map editor: the concept screen, then the map beside its key panel, where the teacher
// switches cells on and off, resizes, moves, flips, prints, loads and saves the map.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Runs the editor on the map and its size (brought into 5 to 39 first) until the user leaves it.
// TAB leaves with grid_map_in_use 1, ESC on the map screen with 0; ESC on the concept screen
// changes nothing. The map and the size keep every change either way. The console may be left
// at 43 rows and the screen is not restored: the caller redraws its own.
void edit_grid_map(SharedState& state, GridMapColumns& grid_map_columns, const HeaderNames& header_names,
                   int16_t& size, int16_t& grid_map_in_use, const std::string& printer_setup);

}  // namespace lm
