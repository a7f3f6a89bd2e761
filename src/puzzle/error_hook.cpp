#include "puzzle/error_hook.h"

#include "console/console.h"
#include "console/file/hold.h"
#include "console/machine.h"
#include "puzzle/disk_error_screen.h"
#include "puzzle/way_out.h"

namespace lm {

namespace {

// Answers 2 to 4 end the listing by ending or restarting the program (2 ends it in the listing).
// The entries in memory are saved first, outside the handler, so that a failing save is told as
// anywhere else; false when they could not be and the user chose to stay.
bool may_leave_the_program(ProgramState& state, int choice) {
    if (choice != DISK_ERROR_END_ACCESS && choice != DISK_ERROR_RESTART && choice != DISK_ERROR_QUIT) return false;
    error_hook_leave_handler();
    return entries_saved_or_left(state);
}

void handle_disk_error(ProgramState& state) {
    // A listing over the editor (the older files of CTRL+F5) has entries in memory: they are saved
    // first, or left knowingly; N asks again.
    for (;;) {
        ask_disk_error_action(state, state.editor_key);
        if (state.editor_key == DISK_ERROR_RESUME || may_leave_the_program(state, state.editor_key)) break;
    }
    state.disk_error_choice = state.editor_key;
    screen_locate(std::nullopt, std::nullopt, true);  // the disk-error screen left it hidden
    if (state.color_display != 0) screen_color(0, 7);
    if (state.disk_error_choice == DISK_ERROR_RESTART) restart_closing_puzzle_file(state);
    if (state.disk_error_choice == DISK_ERROR_QUIT) end_after_disk_error(state);
    // Answers 1 and 2: the listing goes on with its next step and looks at the answer itself.
}

}  // namespace

void dispatch_error(ProgramState& state, int handler) {
    switch (handler) {
    case ERROR_HANDLER_WORD_FILES:
    case ERROR_HANDLER_MAP_SCREEN_ROWS:
    case ERROR_HANDLER_MAP_USER_FILE:
    case ERROR_HANDLER_MAKER_SCREEN_ROWS:
    case ERROR_HANDLER_MAP_CHOOSER_FILE:
    case ERROR_HANDLER_USER_WORD_FILE:
        if (state.disk_error_choice == 0) state.disk_error_choice = static_cast<int16_t>(error_last());
        return;
    case ERROR_HANDLER_DISK_ACCESS:
        // No other copy of the program waits for this one's scratch files while its user reads
        // the screen; the listing holds the folder again for the step it repeats.
        file_release_folder();
        handle_disk_error(state);
        return;
    case ERROR_HANDLER_PUZZLE_FILE:
        if (state.puzzle_file_error == 0) state.puzzle_file_error = static_cast<int16_t>(error_last());
        return;
    default:
        program_system(UNKNOWN_HANDLER_EXIT_STATUS);
    }
}

ErrorHookInstallation::ErrorHookInstallation(ProgramState& state) {
    Machine::current().set_error_dispatcher([&state](int handler) { dispatch_error(state, handler); });
}

ErrorHookInstallation::~ErrorHookInstallation() {
    if (Machine::has_current()) Machine::current().set_error_dispatcher(nullptr);
}

}  // namespace lm
