// One guarded operation on a puzzle file. While it runs, a failing step goes quietly to the
// puzzle-file handler of the error hook (no dialog per record), which keeps the first error; the
// operation tests each step's result and stops at the first failure; finish() then tells the user
// once, naming the file, what could not be done and why. A puzzle file written back under its name
// on the way is told by finish() too, once the operation's own writes are done, so that the notice
// says only what the file holds by then.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/identity.h"
#include "puzzle/program_state.h"

namespace lm {

// The open copy written under the name of a puzzle file found removed or replaced: whole, or
// failing after it went over another file in place (which then holds it in part at least).
struct WrittenBack {
    FileNameState found = FileNameState::Missing;
    bool whole = true;
};

class PuzzleFileOperation {
public:
    // `what` opens the report, followed by the file's name: "The entries could not be saved to".
    // `after`: the report's closing lines, when not the ones that say nothing typed is lost.
    PuzzleFileOperation(ProgramState& state, std::string what, std::vector<std::string> after = {});
    PuzzleFileOperation(const PuzzleFileOperation&) = delete;
    PuzzleFileOperation& operator=(const PuzzleFileOperation&) = delete;

    // A step failed without the console seeing it (a check of the program's own).
    void fail(int error);
    // The file was found removed or replaced and written back from the open copy.
    void note_written_back(WrittenBack written_back) { written_back_ = written_back; }
    // Ends the guard: tells of a write-back, saying whether the operation's changes went into the
    // file after it; then, when a step failed (steps_done false, or an error reached the handler),
    // reports the failure and returns false.
    bool finish(bool steps_done);

private:
    ProgramState& state_;
    std::string what_;
    std::vector<std::string> after_;
    ErrorHandlerScope handler_;  // puts back the handler that was armed before
    std::optional<WrittenBack> written_back_;
};

}  // namespace lm
