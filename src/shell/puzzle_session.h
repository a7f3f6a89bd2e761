// What follows the welcome screen: listing the puzzle files, choosing or creating one, opening it,
// choosing a puzzle and running the word-list editor. It does not return: the editor is left only
// by the exit menu's restart or quit.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

void open_puzzle_file_and_edit(ProgramState& state);

}  // namespace lm
