// The end of a run that every screen can reach: the goodbye box, then the program ends.
#pragma once

#include <string>

#include "kit/shared_state.h"

namespace lm {

// The goodbye box for two seconds, then the program ends at once with `status` (0, or 128 plus
// the signal that asked for the end), `note` for standard error once the screen is given back.
// Saving is the caller's business.
[[noreturn]] void quit_program(const SharedState& state, int status = 0, const std::string& note = {});

}  // namespace lm
