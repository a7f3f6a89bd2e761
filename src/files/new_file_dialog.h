// The new-file dialog: the name of a new puzzle file and an optional course name, checked, and
// the file created with its header and blank records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/file/create.h"
#include "puzzle/program_state.h"

namespace lm {

// The characters a puzzle file's name may use.
inline const std::string FILE_NAME_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-";

// Runs the dialog over rows 1 to 5. Sets header_names 1, 2 and 3 to 8, 18 and 18 blanks first.
// Returns key 9 once the file has been created, with the trimmed file name in header_names(1)
// and the trimmed course name in header_names(2); key 27 when cancelled (ESC, or TAB with an
// empty file name). A name with a character outside FILE_NAME_CHARS, a listed name (names 0 to
// count - 1) or the name of any file already in the directory is refused and asked again.
void ask_new_file(ProgramState& state, HeaderNames& header_names, const std::vector<std::string>& names,
                  int16_t& key, const int16_t& count);

// Creates header_names(1) + ".PZF" holding records 1 to 46 of a new puzzle file (3,496 bytes:
// no puzzles, the course name header_names(2), the default settings) and closes it. Expects both
// names trimmed. Never touches a file that already exists (NameTaken); a file that could not be
// created or written completely is reported through the error hook, removed, and gives Failed.
CreateOutcome create_puzzle_file(const HeaderNames& header_names);

}  // namespace lm
