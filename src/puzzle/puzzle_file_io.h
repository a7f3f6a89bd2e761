// The reader and writer of the open puzzle file (file number 1): opening it and reading what its
// puzzles share, loading and saving the current puzzle's 60 entries, starting a new puzzle, and
// writing back names, grid sizes, the course name, the settings and the instruction sets.
// Failures of the file itself go to the console's generic error dialog; no handler is armed.
#pragma once

#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Opens header_names(1) + ".PZF" as file 1 for the rest of the run and reads the puzzle count,
// the course name, options 2 to 12, the six saved instruction sets and the 60 puzzle names.
void open_puzzle_file(ProgramState& state);
// word_list lines 1 to 60 and option 1 of current_puzzle; when current_puzzle is the entry after
// the last puzzle, the puzzle is first added to the file (count, blank entries, name).
void load_puzzle_words(ProgramState& state);
void save_puzzle_words(ProgramState& state);
void write_puzzle_name(ProgramState& state);
void write_size_byte(ProgramState& state);
void read_size_byte(ProgramState& state);
void save_header(ProgramState& state);
// Options 2 to 12 into record 1, then the six saved instruction sets.
void save_settings(ProgramState& state);
void save_instructions(ProgramState& state);

// Writes records 1 to 46 of a new puzzle file onto `file_number`, which must be open for random
// access with 76-byte records (the file-creation screen uses it; open_puzzle_file too, for a file
// found empty).
void write_new_puzzle_file(int file_number, const std::string& course);

}  // namespace lm
