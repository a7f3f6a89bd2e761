// The options menu: the 12 puzzle options set beside a live sample puzzle, over the word-list
// screen. The word-list editor draws the frame (draw_options_layout) and then runs the menu.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/program_state.h"

namespace lm {

// The frame of the options screen over the word-list screen: the message area, the blanked
// panels with their divider, the panel titles, the 12 option labels and their joints. Leaves the
// screen colours in force.
void draw_options_layout(const ProgramState& state);

// Runs the menu until ESC or F3 and leaves 27 or MAKE_PUZZLE_REQUEST in state.menu_exit_key. The
// options, the instruction sets, the grid map and its flag are changed in place; nothing is
// written to the puzzle file. The caller must have drawn the word-list screen and the frame.
void set_puzzle_options(ProgramState& state, PuzzleOptions& puzzle_options, InstructionSets& instruction_sets,
                        const HeaderNames& header_names, GridMapColumns& grid_map_columns,
                        int16_t& grid_map_in_use);

// The grid size as the maker and the grid-map editor may use it: option 1's stored value, rounded
// and brought into 5 to 39 (a damaged size byte can hold anything).
int16_t grid_size_in_range(const std::string& stored_size);
// The size as option 1 stores it: right-aligned in the option's five characters.
std::string grid_size_text(int size);

}  // namespace lm
