// The question the word-list screen asks in its message area when the puzzle chosen cannot be
// read whole: Y goes on, N or ESC goes back.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// The puzzle chosen could not be read whole (reported): true to read it again (Y), false to take
// the other way, which `otherwise` names on the screen (N or ESC), with the legend shown again.
bool read_puzzle_again(ProgramState& state, const std::string& otherwise);

}  // namespace lm
