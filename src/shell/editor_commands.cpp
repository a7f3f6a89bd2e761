#include "shell/editor_commands.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "files/name_entry.h"
#include "files/old_file_import.h"
#include "files/puzzle_chooser.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "maker/make_puzzle.h"
#include "options/options_menu.h"
#include "options/word_list_printing.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/way_out.h"
#include "shell/message_questions.h"
#include "shell/open_puzzle_file.h"
#include "shell/run_program.h"
#include "shell/shell_screens.h"
#include "puzzle/word_list_screen.h"

namespace lm {

namespace {

constexpr int WORD_FILE_10 = 4;
constexpr int WORD_FILE_20 = 5;
constexpr int MAIN_PAGE = 0;
constexpr int HELP_BEHIND_BLUE = 1;
constexpr int NAME_KEY_BASE = KEY_F5;  // F7 - 318 = 2 (course name), F8 - 318 = 3 (puzzle name)
constexpr int PERMANENT_NAME_CHANGE = KEY_F1;
constexpr int MAX_INSERTED_TAIL = 100;
const std::string DELETE_KEY = extended_key(scan::DEL);

enum ExitMenuChoice { EXIT_LOAD_NEW_FILE = 1, EXIT_RESUME = 2, EXIT_QUIT = 3 };

// The exit menu and the options menu close the word files; the next spell check opens them again
// and rebuilds the known words.
void close_word_files(ProgramState& state) {
    file_close(WORD_FILE_10);
    file_close(WORD_FILE_20);
    state.known_words.clear();
    state.user_word_list_partial = false;
    state.dictionary_open = 0;
}

// The digit 1 to 3 pressed on the exit menu; every other key is ignored.
int16_t read_exit_menu_choice() {
    int16_t choice = 0;
    while (choice == 0 || choice > EXIT_QUIT) choice = to_int16(text_val(key_wait()));
    return choice;
}

// The word-list page, the legend and the editor's slots back after a screen of another subsystem.
void show_editor_again(ProgramState& state) {
    show_word_page(state, state.word_page, state.word_list);
    redraw_legend(state);
    restore_edit_state(state);
}

// F4 goes on with the puzzle being edited: the same field again, with its stored text.
EditorStep stay_on_puzzle(ProgramState& state, int16_t puzzle) {
    if (state.current_puzzle != puzzle) {
        // The chooser showed another puzzle's name on row 1 and its list over the entries.
        state.current_puzzle = puzzle;
        draw_word_list_screen(state, state.header_names);
        set_screen_colors(state);
    }
    show_editor_again(state);
    state.edit_command.clear();
    return EditorStep::ResumeField;
}

// ---- F5 ----

void make_the_puzzle(ProgramState& state) {
    if (state.color_display != 0) screen_color(0, 7);
    screen_cls();
    save_settings(state);
    make_puzzle(state);
    write_size_byte(state);
    draw_word_list_screen(state, state.header_names);
    set_screen_colors(state);
    show_editor_again(state);
}

// The options layout covered the joints of the number column and the headings of row 3.
void mend_after_options_menu(ProgramState& state) {
    show_editor_again(state);
    print_at(4, 4, SINGLE_DOWN_TEE);
    print_at(20, 4, DOUBLE_HORIZONTAL_SINGLE_UP);
    show_column_headings();
    save_settings(state);
}

// ---- ALT+F1 ----

void ask_to_clear_puzzle(ProgramState& state) {
    clear_message_area(state);
    print_at(21, 20, "You are about to DELETE this entire puzzle!");
    print_at(22, 15, "It will be DELETED from both memory and the disk!!!");
    print_at(24, 8, "Press [DELETE] to erase the puzzle.        Press [ESC] to cancel.");
    for (int i = 0; i < 3; ++i) sound_alert();
}

}  // namespace

std::string entry_with_inserted_word(const std::string& entry, const std::string& word, int position, int width) {
    const size_t before = static_cast<size_t>(std::max(0, position - 1));
    std::string head = entry.substr(0, std::min(before, entry.size()));
    std::string tail = before < entry.size() ? entry.substr(before, MAX_INSERTED_TAIL) : std::string();
    return (head + word + " " + tail).substr(0, static_cast<size_t>(std::max(0, width)));
}

EditorStep exit_menu_command(ProgramState& state) {
    store_field(state);
    close_word_files(state);
    show_exit_menu(state);
    state.exit_menu_choice = 0;
    state.exit_menu_choice = read_exit_menu_choice();
    screen_mode(MAIN_PAGE, MAIN_PAGE);
    switch (state.exit_menu_choice) {
        case EXIT_LOAD_NEW_FILE:
            if (!entries_saved_or_left(state)) break;
            restart_closing_puzzle_file(state);
        case EXIT_QUIT:
            if (!entries_saved_or_left(state)) break;
            quit_closing_puzzle_file(state, 0);
        default:
            break;
    }
    state.edit_command.clear();
    return EditorStep::SetUpField;
}

EditorStep help_command(ProgramState& state) {
    show_help(state, HELP_BEHIND_BLUE);
    set_field_colors(state);
    return EditorStep::ResumeField;
}

EditorStep another_puzzle_command(ProgramState& state) {
    const std::string grid_size_before = state.puzzle_options[OPTION_GRID_SIZE];
    store_field(state);
    save_edit_state(state);
    const int16_t old_puzzle = state.current_puzzle;
    clear_message_area(state);
    // A new puzzle that could not join the file yet is listed under the name it was given.
    const int16_t listed = puzzles_listed(state);
    choose_puzzle(state, state.puzzle_names, state.current_puzzle, listed);

    // The entries in memory are replaced only once they are saved (or given up) and the chosen
    // puzzle was read whole; otherwise the puzzle being edited stays.
    if (state.current_puzzle == old_puzzle || !entries_saved_or_left(state) ||
        !load_chosen_puzzle(state, "back to the puzzle"))
        return stay_on_puzzle(state, old_puzzle);
    write_puzzle_name(state);
    state.header_names[HEADER_PUZZLE_NAME] = state.puzzle_names[state.current_puzzle];
    state.word_page = 0;
    show_word_page(state, 0, state.word_list);
    redraw_legend(state);
    // While a grid map shapes the puzzles, the size stays the map's instead of the one stored with
    // the puzzle just loaded.
    if (state.grid_map_in_use != 0) state.puzzle_options[OPTION_GRID_SIZE] = grid_size_before;
    return EditorStep::FirstEntry;
}

EditorStep options_command(ProgramState& state) {
    store_field(state);
    save_edit_state(state);
    draw_options_layout(state);
    close_word_files(state);
    set_puzzle_options(state, state.puzzle_options, state.instruction_sets, state.header_names,
                       state.grid_map_columns, state.grid_map_in_use);
    write_size_byte(state);
    set_screen_colors(state);
    print_at(4, 66, SINGLE_HORIZONTAL);
    if (state.menu_exit_key == MAKE_PUZZLE_REQUEST)
        make_the_puzzle(state);
    else
        mend_after_options_menu(state);
    return EditorStep::LoadField;
}

EditorStep print_word_list_command(ProgramState& state) {
    store_field(state);
    state.wordlist_printer_setup = state.puzzle_options[OPTION_PRINTER_SETUP];
    const int16_t col = state.edit_col;
    const int16_t row = state.edit_row;
    print_word_list(state, state.word_list, state.header_names[HEADER_COURSE_NAME],
                    state.header_names[HEADER_PUZZLE_NAME], state.wordlist_printer_setup);
    state.edit_col = col;
    state.edit_row = row;
    redraw_legend(state);
    return EditorStep::SetUpField;
}

EditorStep name_command(ProgramState& state) {
    const int key = state.editor_key;
    store_field(state);
    save_edit_state(state);
    state.menu_exit_key = static_cast<int16_t>(key - NAME_KEY_BASE);
    enter_name(state, state.header_names);
    restore_edit_state(state);
    redraw_legend(state);
    const bool permanent = state.menu_exit_key == PERMANENT_NAME_CHANGE;
    if (key == KEY_F7 && permanent) save_header(state);
    state.puzzle_names[state.current_puzzle] = state.header_names[HEADER_PUZZLE_NAME];
    if (key == KEY_F8 && permanent) write_puzzle_name(state);
    return EditorStep::LoadField;
}

// The field comes back blank; the word list keeps the old text until the field is stored again.
EditorStep erase_field_command(ProgramState& state) {
    store_field(state);
    state.edit_text.clear();
    state.edit_command.clear();
    return EditorStep::ResumeField;
}

EditorStep restore_field_command(ProgramState& state) {
    store_field(state);
    state.edit_text = state.field_before_edit;
    state.edit_command.clear();
    return EditorStep::ResumeField;
}

EditorStep clear_puzzle_command(ProgramState& state) {
    store_field(state);
    ask_to_clear_puzzle(state);
    for (;;) {
        state.edit_command = key_wait();
        if (state.edit_command == ESC_KEY) {
            redraw_legend(state);
            return EditorStep::LoadField;
        }
        if (state.edit_command == DELETE_KEY) break;
    }
    redraw_legend(state);
    state.word_list.fill({"", ""});
    state.word_page = 0;
    show_word_page(state, 0, state.word_list);
    save_puzzle_words(state);
    return EditorStep::FirstEntry;
}

EditorStep old_file_command(ProgramState& state) {
    store_field(state);
    save_edit_state(state);
    // The imported entries replace the ones in memory only once those are saved, or given up.
    WordList imported = state.word_list;
    load_old_file(state, imported);
    set_screen_colors(state);
    if (imported != state.word_list && entries_saved_or_left(state)) state.word_list = imported;
    show_editor_again(state);
    show_column_headings();
    return EditorStep::LoadField;
}

// The cursor stays where it was, on the first letter of the inserted word.
EditorStep insert_picked_word_command(ProgramState& state, bool upper_case) {
    store_field(state);
    std::string& entry = state.word_list[state.word_line][state.word_column];
    const std::string word = upper_case ? upper_ascii(state.picked_word) : state.picked_word;
    entry = entry_with_inserted_word(entry, word, state.fep(FEP_CURSOR_POS), state.fep(FEP_LINE_WIDTH));
    state.fep(FEP_KEEP_CURSOR) = 1;
    return EditorStep::LoadField;
}

}  // namespace lm
