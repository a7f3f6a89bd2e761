// The instructions editor: the instructions printed at the top of a puzzle, typed as five lines of
// 70 on display page 1, with six saved instruction sets to load from and save to.
#pragma once

#include "puzzle/program_state.h"
#include "puzzle/puzzle_file.h"  // INSTRUCTION_SET_COUNT

namespace lm {

constexpr int INSTRUCTIONS_MAX_CHARS = 350;

// Runs the editor until ESC, which stores the edited text (350 characters, blank-padded) as the
// current instructions (element CURRENT_INSTRUCTION_SET). F3 loads a saved set as the current
// instructions at once; F4 saves the text as one of sets 1 to 6. Writes no file.
void edit_instructions(ProgramState& state, InstructionSets& instruction_sets);

}  // namespace lm
