// Every way out of the program saves what was typed: the exit menu's quit and load-another-file,
// the requests to end that come from outside (Ctrl+C, a closed terminal or window, a termination
// request, N at the console's error box), and the restart or end chosen on the disk-error screen.
#pragma once

#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Saves the entries in memory, with the text of the field being edited, into the puzzle they
// belong to, as the program ends. Nothing to save (no puzzle loaded yet) counts as done. A failure
// has been reported, saying that the entries typed since the last save could not be kept, when it
// returns false.
bool save_entries_before_leaving(ProgramState& state);

// The one question asked when a save failed (reported) and what the user asked for would leave
// what was typed behind: in a box over the screen, true on Y, false on N or ESC. For a new puzzle
// that has not joined the file yet it says that the puzzle, by its name, is not in the file and
// that Y gives it up whole.
bool leave_without_saving(ProgramState& state);

// Before the entries in memory are left (another puzzle, an import, the exit menu's answers, the
// disk-error screen's restart or end): the entries saved, or, when that fails (reported), the user
// asked whether to leave without them. False to stay where the user was.
bool entries_saved_or_left(ProgramState& state);

// The status of a run that ended with the entries typed since the last save not kept though it
// was asked to end by a signal, the window's close button or N at the console's error box, or
// that ended any way with the puzzle file not closed cleanly (EX_IOERR of sysexits.h).
constexpr int ENTRIES_NOT_KEPT_STATUS = 74;

// How a run ends: its exit status, and a note for standard error (empty when there is none).
struct RunEnd {
    int status;
    std::string note;
};

// Closes the puzzle file as the program ends. When that fails (reported on the screen) and `end`
// has no note of a loss of its own, the run ends with ENTRIES_NOT_KEPT_STATUS instead, and a note
// that names the file and the cause.
RunEnd with_puzzle_file_closed(ProgramState& state, RunEnd end);

// The program's own quit with the puzzle file closed first: ends with `status` and `note`, or as
// with_puzzle_file_closed says when the close fails.
[[noreturn]] void quit_closing_puzzle_file(ProgramState& state, int status, const std::string& note = {});

// The end chosen on the disk-error screen, once the entries are saved or left knowingly: the
// puzzle file closed, then "Press any key to continue" and the end, with status 0 or as
// with_puzzle_file_closed says.
[[noreturn]] void end_after_disk_error(ProgramState& state);

// The restart chosen on the exit menu ("Load new file") or on the disk-error screen, once the
// entries are saved or left knowingly: the puzzle file closed, a failure told in a box of its own
// (a failed save told before says nothing of the close), then the program starts over.
[[noreturn]] void restart_closing_puzzle_file(ProgramState& state);

// The answer to a request to end: the entries saved (a failure reported), then the program's own
// quit, ending with `status`; when the save or the closing of the puzzle file fails, with
// ENTRIES_NOT_KEPT_STATUS and a note for standard error that names the file and the cause.
[[noreturn]] void answer_quit_request(ProgramState& state, int status);

// The answer to the window's close button, run where the program stands: the entries saved, the
// field being typed in included, then the program's own quit with status 0. When the save fails
// (reported) the user is asked whether to leave without them; N returns, and the field being typed
// in, the entries in memory and the report of the command under way are as they were.
void answer_close_request(ProgramState& state);

// Makes answer_close_request the console's answer to the close button for its lifetime.
class CloseAnswerInstallation {
public:
    explicit CloseAnswerInstallation(ProgramState& state);
    ~CloseAnswerInstallation();
    CloseAnswerInstallation(const CloseAnswerInstallation&) = delete;
    CloseAnswerInstallation& operator=(const CloseAnswerInstallation&) = delete;
};

}  // namespace lm
