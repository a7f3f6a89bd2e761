// The questions the word-list screen asks in its message area when what the user asked for would
// cost the entries in memory or cannot be done whole: Y goes on, N or ESC goes back.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// The entries could not be saved (the failure has been reported): true when the user leaves them
// all the same (Y), false to go back to the puzzle (N or ESC), with the legend shown again.
bool leave_without_saving(ProgramState& state);

// The puzzle chosen could not be read whole (reported): true to read it again (Y), false to take
// the other way, which `otherwise` names on the screen (N or ESC), with the legend shown again.
bool read_puzzle_again(ProgramState& state, const std::string& otherwise);

}  // namespace lm
