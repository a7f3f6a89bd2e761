// The program's main routine: the start-up sequence, the restart and the reset of all state.
#pragma once

#include <functional>

#include "puzzle/program_state.h"
#include "puzzle/restart.h"

namespace lm {

// What runs after the welcome screen: choosing a puzzle file and editing it.
using ProgramSession = std::function<void(ProgramState&)>;

// Runs the program on the current console machine: start-up, title and welcome screens, then
// open_puzzle_file_and_edit; a restart begins again at start-up. It never returns: the run ends
// by lm::ProgramExit (thrown by quit_program and the console's program end).
[[noreturn]] void run_program(ProgramState& state);
// The same with another session after the welcome screen (tests).
[[noreturn]] void run_program(ProgramState& state, const ProgramSession& session);

// Start-up up to the end of the welcome screen: 80 by 25, arrays created, colour on, grid map all
// on, the four display pages cleared, page 0 shown, the title and welcome screens.
void start_up(ProgramState& state);

// Every program-wide variable back to 0 or empty, the record views emptied, the text table read
// from its start, every file closed, the error hook disarmed with no handler running.
void clear_program_variables(ProgramState& state);

}  // namespace lm
