// Every way out of the program saves what was typed: the exit menu's quit and load-another-file,
// and the requests to end that come from outside (Ctrl+C, a closed terminal or window, a
// termination request, N at the console's error box).
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// Saves the entries in memory, with the text of the field being edited, into the puzzle they
// belong to. Nothing to save (no puzzle loaded yet) counts as done. A failure has been reported
// when it returns false.
bool save_entries_before_leaving(ProgramState& state);

// The answer to a request to end: the entries saved (a failure reported), then the program's own
// quit, ending with `status`.
[[noreturn]] void answer_quit_request(ProgramState& state, int status);

}  // namespace lm
