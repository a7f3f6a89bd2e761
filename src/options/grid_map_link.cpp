#include "options/grid_map_link.h"

namespace lm {

// Temporary body: the grid-map editor is not written yet, so F4 leaves everything as it is. Once
// it exists this calls edit_grid_map with these arguments and returns true.
bool run_grid_map_editor(ProgramState&, GridMapColumns&, const HeaderNames&, int16_t&, int16_t&, std::string&) {
    return false;
}

}  // namespace lm
