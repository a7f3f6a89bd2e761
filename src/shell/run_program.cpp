#include "shell/run_program.h"

#include <utility>

#include "console/console.h"
#include "console/machine.h"
#include "puzzle/error_hook.h"
#include "shell/puzzle_session.h"
#include "puzzle/quit_program.h"
#include "puzzle/way_out.h"
#include "shell/shell_screens.h"

namespace lm {

namespace {

constexpr int START_ROWS = 25;
constexpr int FILE_NAME_SLOTS = 61;  // 0..60; the file lister re-creates them 0..65

void create_arrays(ProgramState& state) {
    state.field_editor_params.fill(0);
    state.file_names.assign(FILE_NAME_SLOTS, "");
    state.word_list.fill({"", ""});
    state.puzzle_names.fill("");
    state.grid_map_columns.fill("");
}

void reset_grid_map(ProgramState& state) {
    for (int column = 1; column <= GRID_MAP_DIM; ++column) {
        state.grid_map_columns[column] = std::string(GRID_MAP_DIM, CELL_ON);
    }
    state.grid_map_in_use = 0;
}

void clear_display_pages() {
    for (int page = 0; page < DISPLAY_PAGES; ++page) {
        screen_mode(page, page);
        screen_cls();
    }
    screen_mode(0, 0);
}

// The console goes back to how a fresh start finds it; the help topic that switches full screen
// and the mouse cursor relies on full_screen and mouse_hidden telling the truth.
void reset_console_for_restart() {
    screen_reset();
    screen_fullscreen(false);
    screen_mouse_show();
}

}  // namespace

void start_up(ProgramState& state) {
    screen_width(START_ROWS);
    create_arrays(state);
    state.color_display = 1;
    reset_grid_map(state);
    clear_display_pages();
    show_title_screen();
    show_welcome_screen(state);
}

void clear_program_variables(ProgramState& state) {
    state = ProgramState{};
    file_close_all();
    Machine::current().reset_error_hook();
}

void run_program(ProgramState& state) { run_program(state, open_puzzle_file_and_edit); }

void run_program(ProgramState& state, const ProgramSession& session) {
    ErrorHookInstallation hook(state);
    CloseAnswerInstallation close_answer(state);
    bool restarting = false;
    for (;;) {
        try {
            // The reset closes what is still open: a failure it shows may be answered with N,
            // which ends the run through the same quit as anywhere else.
            if (std::exchange(restarting, false)) {
                reset_console_for_restart();
                clear_program_variables(state);
            }
            start_up(state);
            session(state);
            // The editor is left only through the exit menu; should the session ever come back,
            // the run ends the normal way.
            quit_program(state);
        } catch (const RestartProgram&) {
            restarting = true;
        } catch (const QuitRequested& request) {
            // Asked to end from outside, or N at the console's error box: the program's own quit,
            // which saves what was typed first.
            answer_quit_request(state, request.status);
        }
    }
}

}  // namespace lm
