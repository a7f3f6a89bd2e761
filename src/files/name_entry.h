// Course and puzzle name entry in the message area of the word-list screen.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// Name entry modes, handed in through state.menu_exit_key.
constexpr int16_t NAME_ENTRY_NEW_PUZZLE = 1;
constexpr int16_t NAME_ENTRY_COURSE = HEADER_COURSE_NAME;
constexpr int16_t NAME_ENTRY_PUZZLE = HEADER_PUZZLE_NAME;

// Edits names(2) (mode 2, the course name) or names(3) (mode 3, the puzzle name; mode 1, a new
// puzzle's name, where F2 is refused) in an 18-character field at row 22, column 12. Ends on F1,
// F2 (not in mode 1) or ESC, which it leaves in state.menu_exit_key (314, 315, 27); F3 empties
// the field. Unless ESC ended it, the entry becomes the field's text, blank-padded to 18
// characters. The name, trimmed and centred, is shown again in its slot on row 1.
void enter_name(ProgramState& state, HeaderNames& names);

}  // namespace lm
