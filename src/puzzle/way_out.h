// Every way out of the program saves what was typed: the exit menu's quit and load-another-file,
// the requests to end that come from outside (Ctrl+C, a closed terminal or window, a termination
// request, N at the console's error box), and the restart or end chosen on the disk-error screen.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// Saves the entries in memory, with the text of the field being edited, into the puzzle they
// belong to, as the program ends. Nothing to save (no puzzle loaded yet) counts as done. A failure
// has been reported, saying that the entries typed since the last save could not be kept, when it
// returns false.
bool save_entries_before_leaving(ProgramState& state);

// Before a restart or an end chosen on a screen over the editor's (the disk-error screen): the
// entries saved, or, when that fails (reported), the user asked in a box whether to leave without
// them. False to stay where the user was.
bool entries_saved_or_left(ProgramState& state);

// The answer to a request to end: the entries saved (a failure reported), then the program's own
// quit, ending with `status`.
[[noreturn]] void answer_quit_request(ProgramState& state, int status);

}  // namespace lm
