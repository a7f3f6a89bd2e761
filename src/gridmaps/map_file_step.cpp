/*
 * Guards work on "USERMAPS.DAT": building a MapFileStep installs the quiet handler and clears
 * disk_error_choice, so failed() reports only the errors since then. It also checks whether the
 * file can be opened for reading.
 */
#include "gridmaps/map_file_step.h"

#include "console/console.h"
#include "gridmaps/user_map_file.h"
#include "puzzle/error_hook.h"

namespace lm {

MapFileStep::MapFileStep(SharedState& state) : state_(state), handler_(ERROR_HANDLER_MAP_USER_FILE) {
    state_.disk_error_choice = 0;
}

bool MapFileStep::failed() const { return state_.disk_error_choice != 0; }

bool user_map_file_readable(SharedState& state) {
    if (!file_exists(USER_MAP_FILE_NAME)) return false;
    MapFileStep step(state);
    const bool opened = file_open(USER_MAP_FILE_NAME, FileMode::Input, 2) && !step.failed();
    // Closed whether the open worked or not, so file 2 is never left open by this check.
    file_close(2);
    return opened && !step.failed();
}

}  // namespace lm
