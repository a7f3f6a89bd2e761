// The file chooser: the puzzle files found by the listing, in columns of 16, one of them
// highlighted and moved with the arrow keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/program_state.h"

namespace lm {

// Shows names 0 to count - 1 (each cut to its first 8 characters in the list itself), sets
// last_index to count - 1 and moves the highlight until ENTER (key 13: open the chosen file) or
// TAB (key 9: start a new file). chosen is the name highlighted when the key was pressed, padded
// to 8 characters. F1 shows help; ESC ends the program. With no name to show it returns TAB at
// once. The highlight's place is left in state.edit_col and state.edit_row.
void choose_file(ProgramState& state, std::string& chosen, std::vector<std::string>& names,
                 int16_t& key, const int16_t& count, int16_t& last_index);

}  // namespace lm
