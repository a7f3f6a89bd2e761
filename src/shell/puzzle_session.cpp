#include "shell/puzzle_session.h"

#include "shell/open_puzzle_file.h"

namespace lm {

// After the welcome screen: choose or create a puzzle file, choose a puzzle and edit it.
void open_puzzle_file_and_edit(ProgramState& state) { choose_puzzle_file_and_edit(state); }

}  // namespace lm
