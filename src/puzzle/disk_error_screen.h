// The disk-error screen: tells the user that a disk access failed, lists possible causes and asks
// what to do. It is an overlay on display page 2, so the screen below needs no redraw.
#pragma once

#include <cstdint>

#include "puzzle/program_state.h"

namespace lm {

// The four answers.
constexpr int DISK_ERROR_RESUME = 1;
constexpr int DISK_ERROR_END_ACCESS = 2;
constexpr int DISK_ERROR_RESTART = 3;
constexpr int DISK_ERROR_QUIT = 4;

// Shows the screen, sounds the alert three times and waits for a digit 1 to 4, which it leaves in
// choice; then page 0 is shown again. The cursor stays hidden: the caller shows it again.
void ask_disk_error_action(ProgramState& state, int16_t& choice);

}  // namespace lm
