// The restart: abandons whatever runs and starts the program over. Any screen can ask for it (the
// exit menu's choice 1, answer 3 of the disk-error screen); the start-up loop catches it.
#pragma once

namespace lm {

// Thrown by restart_program; the start-up loop catches it, resets everything and starts over.
struct RestartProgram {};

[[noreturn]] inline void restart_program() { throw RestartProgram{}; }

}  // namespace lm
