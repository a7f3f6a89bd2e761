// The program-wide error hook's handlers. A guarded stretch sets disk_error_choice to 0 and arms a
// handler (error_hook_arm); when one of its steps fails, the console runs the dispatcher that
// run_program installs, which runs the armed handler, and the stretch goes on with its next step.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// Handler numbers, one per guarded stretch.
constexpr int ERROR_HANDLER_WORD_FILES = 1;         // opening the word files and the user word list
constexpr int ERROR_HANDLER_DISK_ACCESS = 2;        // the puzzle-file listing: asks the user
constexpr int ERROR_HANDLER_MAP_SCREEN_ROWS = 3;    // the grid-map editor's switch to 43 rows
constexpr int ERROR_HANDLER_MAP_USER_FILE = 4;      // the grid-map editor's test of USERMAPS.DAT
constexpr int ERROR_HANDLER_MAKER_SCREEN_ROWS = 5;  // the puzzle maker's switch to 43 rows
constexpr int ERROR_HANDLER_MAP_CHOOSER_FILE = 6;   // the grid-map chooser's test of USERMAPS.DAT
constexpr int ERROR_HANDLER_PUZZLE_FILE = 8;        // each operation on the puzzle file: keeps the error
constexpr int ERROR_HANDLER_USER_WORD_FILE = 9;     // each save of USERWORD.DAT: keeps the error
constexpr int UNKNOWN_HANDLER_EXIT_STATUS = 99;

// Runs handler `handler` for the step that just failed. The quiet handlers (all but the
// disk-access and puzzle-file ones) keep the number of the first error of their stretch in
// disk_error_choice, so that a report can name the cause; the puzzle-file handler keeps the first
// error of its operation in puzzle_file_error, which tells the user once when the operation ends;
// the disk-access handler asks through the disk-error screen and may restart or end the program;
// any other number ends the program with status 99.
void dispatch_error(ProgramState& state, int handler);

// Installs dispatch_error as the console's error dispatcher for its lifetime.
class ErrorHookInstallation {
public:
    explicit ErrorHookInstallation(ProgramState& state);
    ~ErrorHookInstallation();
    ErrorHookInstallation(const ErrorHookInstallation&) = delete;
    ErrorHookInstallation& operator=(const ErrorHookInstallation&) = delete;
};

}  // namespace lm
