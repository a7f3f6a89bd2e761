// The reader and writer of the open puzzle file (file number 1): opening it and reading what its
// puzzles share, loading and saving the current puzzle's 60 entries, starting a new puzzle, and
// writing back names, grid sizes, the course name, the settings and the instruction sets.
// Each operation is guarded (puzzle_file_guard.h): its first failing step ends it, and the user is
// told once, with the file's name, what failed and why; what is in memory stays as it was, so
// the next save tries again. Before each write the file of that name is checked to be still the
// open file; one that was removed or replaced is written back whole from the open copy, and the
// user is told so once the operation's own writes are done. Each returns whether it did all it
// had to.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Opens header_names(1) + ".PZF" as file 1 for the rest of the run and reads the puzzle count,
// the course name, options 2 to 12, the six saved instruction sets and the 60 puzzle names.
// A read-only file is opened for reading and the user is told that nothing can be saved to it.
// A file that another copy of the program has open is not opened (puzzle_file_hold.h).
bool open_puzzle_file(ProgramState& state);
// word_list lines 1 to 60 and option 1 of current_puzzle, and loaded_puzzle; a puzzle after the
// last one is a new puzzle (it takes the place right after the last puzzle of the file) and is
// first added to the file: its blank entries and its name, then the count (so a count on disk
// never covers missing records). A puzzle that cannot be read whole changes nothing in memory:
// loaded_puzzle still names the entries' own puzzle.
bool load_puzzle_words(ProgramState& state);
// The new puzzle whose entries are in memory but which has not joined the file yet, or 0.
int16_t puzzle_to_add(const ProgramState& state);
// The puzzles the chooser lists: those of the file and the one that has not joined it yet.
int16_t puzzles_listed(const ProgramState& state);
// Each save writes its own part and every part that an earlier save left unsaved (the entries
// only at the saves of the entries): entries first, the name records next, record 1 (with the
// count) last, each part in one write, so that a program killed during a save leaves each part
// whole, as it was or as saved.
// The 60 entries of current_puzzle; a puzzle that could not join the file before joins it now.
bool save_puzzle_words(ProgramState& state);
// The same save as the program ends, when no later save can try again: a failure is reported as
// the entries typed since the last save not kept in the file, not as kept in memory for the next
// save.
bool save_puzzle_words_at_end(ProgramState& state);
bool write_puzzle_name(ProgramState& state);
bool write_size_byte(ProgramState& state);
void read_size_byte(ProgramState& state);
bool save_header(ProgramState& state);
// Options 2 to 12 into record 1, then the six saved instruction sets.
bool save_settings(ProgramState& state);
bool save_instructions(ProgramState& state);
// Closes file 1 on the way out (a quit or a restart), telling the user once if that fails.
bool close_puzzle_file(ProgramState& state);

// Writes records 1 to 46 of a new puzzle file onto `file_number`, which must be open for random
// access with 76-byte records (the file-creation screen uses it; open_puzzle_file too, for a file
// found empty). Stops at the first record that cannot be written and returns false.
bool write_new_puzzle_file(int file_number, const std::string& course);

}  // namespace lm
