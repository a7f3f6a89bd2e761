// Loading a grid map (a standard map of the built-in text table, "ALL LETTERS ON" or "OFF", or a
// user map) and saving one into "USERMAPS.DAT", with their progress lines on the chooser's screen.
#pragma once

#include "gridmaps/map_editor_state.h"

namespace lm {

// Standard map k (1 to 57): the progress line "Loading [...]" on row 18, every one of the 40 x 40
// cells on, then the map's square. The caller redraws. False (nothing changed) for a section whose
// data are no map the editor can hold.
bool load_standard_map(MapEditor& editor, int k);
// User map `entry` from the open file 2, which it closes; the progress line on row 18, the square
// switched on, then the map's cells. The caller redraws. On a refusal or a failed read it tells
// why in `why`, and the map and the size are unchanged.
bool load_user_map(MapEditor& editor, int entry, std::string& why);

}  // namespace lm
