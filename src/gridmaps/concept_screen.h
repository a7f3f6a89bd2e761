// The first screen of the grid-map editor: what a grid map is, with a small map and the puzzle
// it makes.
#pragma once

#include "kit/shared_state.h"

namespace lm {

// Draws the screen and waits for a key; false when that key was ESC.
bool show_map_concept(SharedState& state);

}  // namespace lm
