// One puzzle file is worked on by one copy of the program at a time: two copies saving into the
// same file would each write their own entries over the other's.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// Holds the puzzle file just opened as file 1 against other copies of the program until it is
// closed (a file that can only be read is shared with copies that can only read it too). When
// another copy holds it, file 1 is closed again untouched, the user is told that the file, by
// name, is open in another copy, and the result is false.
bool hold_puzzle_file(ProgramState& state);

}  // namespace lm
