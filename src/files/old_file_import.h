// Importing the word list of a puzzle saved by the program's older version (".OPF": up to 42
// entries of two 17-byte records, no header) into the current puzzle.
#pragma once

#include <string>

#include "puzzle/program_state.h"

namespace lm {

constexpr int OLD_RECORD_LENGTH = 17;
constexpr int OLD_ENTRY_COUNT = 42;
// All the format holds: each entry is two records.
constexpr size_t OLD_FILE_BYTES = 2 * OLD_ENTRY_COUNT * OLD_RECORD_LENGTH;
inline const std::string OLD_FILE_EXTENSION = ".OPF";

// Hidden word and clue of entry 1 to 42 of an older file's bytes. A record holding a clue comes
// first and the hidden word second; a word without a clue comes first, with a blank record after
// it. NUL bytes and bytes past the end read as blanks; texts keep their 17 characters.
WordLine old_file_entry(const std::string& file_bytes, int entry);

// Lists the older files over the word-list screen and lets the user choose one. ENTER loads it:
// lines 1 to 42 of word_list from its entries, lines 43 to 60 empty. ESC, no older file, or a
// file that cannot be read leaves word_list as it was. The older file is only read. Before the
// listing, whose disk-error screen can restart or end the program, the entries typed so far are
// saved to the open puzzle file. Redraws nothing of the word-list screen on leaving.
void load_old_file(ProgramState& state, WordList& word_list);

}  // namespace lm
