// The keys read while the words are placed: ESC leaves the maker, F1 shows help, TAB opens the
// resize prompt.
#pragma once

#include <string>

#include "maker/maker_state.h"

namespace lm {

// Acts on a key read during placement ("" when none was waiting): Quit for ESC, Restart when the
// resize prompt accepted a new size (option 1 then holds it), otherwise Continue.
MakerOutcome answer_placement_key(ProgramState& state, const std::string& key);

// The resize prompt. ENTER with a size from 5 to 39 stores it right-aligned into option 1 (and the
// puzzle file) and gives Restart; ESC closes the prompt and gives Continue. A size outside the
// range sounds the alert and asks again.
MakerOutcome ask_new_grid_size(ProgramState& state);

}  // namespace lm
