#include "shell/open_puzzle_file.h"

#include <string>

#include "console/console.h"
#include "files/file_chooser.h"
#include "files/file_listing.h"
#include "files/new_file_dialog.h"
#include "files/puzzle_chooser.h"
#include "kit/colours.h"
#include "kit/key_codes.h"
#include "kit/text_util.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/quit_program.h"
#include "shell/message_questions.h"
#include "shell/shell_screens.h"
#include "puzzle/word_list_screen.h"

namespace lm {

namespace {

// No puzzle file yet: the new-file dialog on a clear screen, and the end of the run when the user
// gives up. On success the new file's name is in header_names(1).
void create_first_file(ProgramState& state) {
    use_colors(state, 15, 7);
    screen_cls();
    ask_new_file(state, state.header_names, state.file_names, state.editor_key, state.file_count);
    if (state.editor_key == KEY_ESC) quit_program(state);
}

// The file chooser until a file is chosen (ENTER) or created through its TAB; a new file that the
// user gives up on brings the chooser back with the same list.
void choose_listed_file(ProgramState& state, int16_t count) {
    for (;;) {
        int16_t last_index = 0;
        choose_file(state, state.edit_text, state.file_names, state.editor_key, count, last_index);
        if (state.editor_key != KEY_TAB) break;
        ask_new_file(state, state.header_names, state.file_names, state.editor_key, state.file_count);
        state.edit_text = state.header_names[HEADER_FILE_NAME];
        if (state.editor_key != KEY_ESC) break;
    }
    screen_cls();
    state.header_names[HEADER_FILE_NAME] = trim_trailing_blanks(state.edit_text);
}

}  // namespace

void choose_and_open_puzzle_file(ProgramState& state) {
    // An open that failed has been reported by the error box; with no file to work on, the user
    // chooses again from a fresh listing.
    do {
        read_file_names(state, state.file_names, state.file_count);
        const int16_t count = state.file_count;
        if (count < 1)
            create_first_file(state);
        else
            choose_listed_file(state, count);
        state.puzzle_file_trouble_told = false;
        open_puzzle_file(state);
    } while (!file_is_open(PUZZLE_FILE_NUMBER));
}

bool load_chosen_puzzle(ProgramState& state, const std::string& otherwise) {
    for (;;) {
        state.puzzle_file_trouble_told = false;  // each try tells why it failed
        load_puzzle_words(state);
        if (state.loaded_puzzle == state.current_puzzle) return true;
        if (!read_puzzle_again(state, otherwise)) return false;
    }
}

void choose_first_puzzle(ProgramState& state) {
    draw_word_list_screen(state, state.header_names);
    do {
        state.current_puzzle = 1;
        choose_puzzle(state, state.puzzle_names, state.current_puzzle, state.puzzle_count);
    } while (!load_chosen_puzzle(state, "choose another puzzle"));
    toggle_legend(state);
    show_word_page(state, state.word_page, state.word_list);
    state.header_names[HEADER_PUZZLE_NAME] = state.puzzle_names[state.current_puzzle];
}

void choose_puzzle_file_and_edit(ProgramState& state, const EditorObserver& observer) {
    choose_and_open_puzzle_file(state);
    choose_first_puzzle(state);
    run_word_list_editor(state, EditorStep::FirstEntry, observer);
}

}  // namespace lm
