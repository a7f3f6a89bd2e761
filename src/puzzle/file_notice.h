// What the user is told about the puzzle file: a box over the screen with a few lines and "Press
// any key.", and the one report of a failed puzzle-file operation, naming the file, what could not
// be done and why, and that nothing typed is lost.
#pragma once

#include <string>
#include <vector>

#include "puzzle/program_state.h"

namespace lm {

// The lines in a box on a spare display page over a copy of the visible one, the alert, a key;
// then the screen below shows again as it was.
void show_file_notice(const SharedState& state, const std::vector<std::string>& lines);

// The lines, a question in the last of them, in the same box; true when Y is pressed, false on N
// or ESC (every other key is ignored).
bool ask_in_file_notice(const SharedState& state, const std::vector<std::string>& lines);

// The lines in the same box, without the alert, for as long as the program waits for something
// outside it (another program's hold on a file); the screen below shows again when it goes.
class WaitNotice {
public:
    WaitNotice(const SharedState& state, const std::vector<std::string>& lines);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

private:
    int active_;
    int visible_;
};

// The report of a failed operation on the puzzle file: `what` followed by the file's name ("The
// entries could not be saved to" CLASS.PZF), the console's text for `error`, and that nothing is
// lost. Shown once per command: further failures of the same command (a
// disk that stays full) add nothing.
// `after` replaces the lines that say nothing typed is lost (for a creation, which loses nothing).
void report_puzzle_file_trouble(ProgramState& state, const std::string& what, int error,
                                const std::vector<std::string>& after = {});

// Why an operation on the puzzle file failed: the console's text for `error` ("Disk full").
std::string puzzle_file_trouble_cause(int error);

// The puzzle file's name as the user knows it ("CLASS.PZF").
std::string puzzle_file_display_name(const ProgramState& state);

}  // namespace lm
