/*
 * Hands the options menu's request to edit_grid_map unchanged and always reports true, so the
 * caller always redraws its screen.
 */
#include "options/grid_map_link.h"

#include "gridmaps/grid_map_editor.h"

namespace lm {

bool run_grid_map_editor(ProgramState& state, GridMapColumns& grid_map_columns, const HeaderNames& header_names,
                         int16_t& size, int16_t& grid_map_in_use, std::string& printer_setup) {
    edit_grid_map(state, grid_map_columns, header_names, size, grid_map_in_use, printer_setup);
    return true;
}

}  // namespace lm
