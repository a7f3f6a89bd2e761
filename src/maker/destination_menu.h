// Where the finished puzzle goes: the instructions notice, the destination menu (which is option 7
// itself) and, for a file, the output file name.
#pragma once

#include "maker/maker_state.h"

namespace lm {

// Characters an output file name may hold.
inline const std::string OUTPUT_NAME_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

// Runs the menu. TAB or ENTER gives Continue with html_kind set and, for " DISK", "HTML1" and
// "HTML2", output_file_name holding the accepted name and its extension; ESC gives Quit. Every
// move rewrites option 7 at once.
MakerOutcome choose_destination(ProgramState& state, MakerState& maker);

}  // namespace lm
