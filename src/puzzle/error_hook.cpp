#include "puzzle/error_hook.h"

#include "console/console.h"
#include "console/machine.h"
#include "puzzle/disk_error_screen.h"
#include "puzzle/restart.h"

namespace lm {

namespace {

void handle_disk_error(ProgramState& state) {
    ask_disk_error_action(state, state.editor_key);
    state.disk_error_choice = state.editor_key;
    screen_locate(std::nullopt, std::nullopt, true);  // the disk-error screen left it hidden
    if (state.color_display != 0) screen_color(0, 7);
    if (state.disk_error_choice == DISK_ERROR_RESTART) restart_program();
    if (state.disk_error_choice == DISK_ERROR_QUIT) program_end();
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
        state.disk_error_choice = 1;
        return;
    case ERROR_HANDLER_DISK_ACCESS:
        handle_disk_error(state);
        return;
    case ERROR_HANDLER_USER_WORD_FILE:
        if (state.disk_error_choice == 0) state.disk_error_choice = static_cast<int16_t>(error_last());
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
