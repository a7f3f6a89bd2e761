// The end of a run that every screen can reach: the goodbye box, then the program ends.
#pragma once

#include "kit/shared_state.h"

namespace lm {

// The goodbye box for two seconds, then the program ends at once with `status` (0, or 128 plus
// the signal that asked for the end). Saving is the caller's business.
[[noreturn]] void quit_program(const SharedState& state, int status = 0);

}  // namespace lm
