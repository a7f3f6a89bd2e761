// One guarded operation on a puzzle file. While it runs, a failing step goes quietly to the
// puzzle-file handler of the error hook (no dialog per record), which keeps the first error; the
// operation tests each step's result and stops at the first failure; finish() then tells the user
// once, naming the file, what could not be done and why.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "puzzle/program_state.h"

namespace lm {

class PuzzleFileOperation {
public:
    // `what` opens the report, followed by the file's name: "The entries could not be saved to".
    // `after`: the report's closing lines, when not the ones that say nothing typed is lost.
    PuzzleFileOperation(ProgramState& state, std::string what, std::vector<std::string> after = {});
    PuzzleFileOperation(const PuzzleFileOperation&) = delete;
    PuzzleFileOperation& operator=(const PuzzleFileOperation&) = delete;

    // A step failed without the console seeing it (a check of the program's own).
    void fail(int error);
    // Ends the guard. When a step failed (steps_done false, or an error reached the handler),
    // reports it and returns false.
    bool finish(bool steps_done);

private:
    ProgramState& state_;
    std::string what_;
    std::vector<std::string> after_;
    ErrorHandlerScope handler_;  // puts back the handler that was armed before
};

}  // namespace lm
