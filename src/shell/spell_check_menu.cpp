/*
 * Runs the F2 menu in the message area: ESC goes back to the field, TAB looks up a word, 1 checks
 * the current entry, and 2 to 4 walk every line's hidden words, clues or both. Any other key is
 * ignored. Before any request the word files are opened once per run, and the request is dropped
 * when they cannot be. The lookup and the checks draw on a copy of page 0 kept on page 1, then
 * switch back to page 0. Every request ends at SetUpField; ESC and a failed opening end at
 * ResumeField.
 */
#include "shell/spell_check_menu.h"

#include <string>

#include "console/console.h"
#include "console/file/create.h"
#include "dictionary/open_dictionary.h"
#include "dictionary/user_words.h"
#include "dictionary/word_lookup.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "puzzle/error_hook.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/word_list_screen.h"

namespace lm {

namespace {

constexpr int MAIN_PAGE = 0;
constexpr int SPARE_PAGE = 1;
constexpr int MENU_FIRST_ROW = 21;
constexpr int MENU_LINES = 4;
constexpr int MENU_COL = 11;
// The dictionary box has 12 rows: below an entry on the first nine lines of a page, else above.
constexpr int LAST_LINE_WITH_BOX_BELOW = 9;
constexpr int BOX_BELOW_ROW = 14;
constexpr int BOX_ABOVE_ROW = 1;
inline const std::string WORDS10_NAME = "WORDS10.DAT";
inline const std::string WORDS20_NAME = "WORDS20.DAT";

enum MenuChoice { CHECK_CURRENT = 1, CHECK_HIDDEN_WORDS = 2, CHECK_CLUES = 3, CHECK_EVERYTHING = 4 };

// Gives the 1-based position of a line within its page, so line WORDS_PER_PAGE + 1, the first line
// of the second page, gives 1.
int line_on_page(int line) { return (line - 1) % WORDS_PER_PAGE + 1; }

void show_menu(ProgramState& state) {
    clear_message_area(state);
    state.text_table.restore(TEXT_SPELL_CHECK_MENU);
    for (int i = 0; i < MENU_LINES; ++i) print_at(MENU_FIRST_ROW + i, MENU_COL, state.text_table.read_text());
}

// The menu left without a request: the legend again and the field as it was, what was typed kept.
EditorStep back_to_field(ProgramState& state) {
    redraw_legend(state);
    set_field_colors(state);
    return EditorStep::ResumeField;
}

// The box and the checks draw on a copy of the main page, which is shown again afterwards.
void work_on_spare_page() {
    screen_pcopy(MAIN_PAGE, SPARE_PAGE);
    screen_mode(SPARE_PAGE, SPARE_PAGE);
}

void back_to_main_page(ProgramState& state) {
    screen_mode(MAIN_PAGE, MAIN_PAGE);
    set_screen_colors(state);
}

void say_word_files_missing(ProgramState& state) {
    clear_message_area(state);
    print_at(22, 4, "WORDS10.DAT or WORDS20.DAT files missing or bad. Spell check not possible.");
    print_at(23, 4, "Put both files in the folder of the puzzle files (the README says how).");
    sound_alert();
    sound_alert();
    key_wait();
}

EditorStep look_up_word(ProgramState& state) {
    store_field(state);
    std::string word;
    // The result is primed with 1 before the call. Afterwards only a value from 1 to 99 counts as
    // a word picked, and it is kept for the insert keys.
    state.dictionary_result = 1;
    work_on_spare_page();
    set_field_colors(state);
    // Redraws the stored entry in field colours on the copy, at the field's position.
    print_at(state.edit_row, state.edit_col, state.word_list[state.word_line][state.word_column]);
    state.popup_row = static_cast<int16_t>(line_on_page(state.word_line) > LAST_LINE_WITH_BOX_BELOW ? BOX_ABOVE_ROW
                                                                                                     : BOX_BELOW_ROW);
    open_dictionary(state, word, state.popup_row, state.known_words, state.words10_field, state.words20_field,
                    state.dictionary_result);
    back_to_main_page(state);
    if (state.dictionary_result >= 1 && state.dictionary_result <= 99) state.picked_word = word;
    redraw_legend(state);
    return EditorStep::SetUpField;
}

EditorStep check_current_entry(ProgramState& state) {
    store_field(state);
    // The entry's screen row: FIRST_WORD_ROW for the first line of a page, one row lower for each
    // line after it.
    state.check_row = static_cast<int16_t>(line_on_page(state.word_line) - 1 + FIRST_WORD_ROW);
    state.check_col = state.edit_col;
    state.check_result = 0;
    work_on_spare_page();
    spell_check_field(state, state.word_list[state.word_line][state.word_column], state.known_words,
                      state.words10_field, state.words20_field, state.check_col, state.check_row,
                      state.check_result);
    back_to_main_page(state);
    redraw_legend(state);
    sound_alert();
    return EditorStep::SetUpField;
}

// Checks one entry of line k; false when the user cancelled the check.
bool check_entry(ProgramState& state, int line, int word_column) {
    // The row is worked out from the page-relative line as for the current entry; the column comes
    // from the column of the entry being checked.
    state.check_row = static_cast<int16_t>(line_on_page(line) - 1 + FIRST_WORD_ROW);
    state.check_col = static_cast<int16_t>(word_field_col(word_column));
    state.check_result = 0;
    std::string& entry = state.word_list[line][word_column];
    work_on_spare_page();
    spell_check_field(state, entry, state.known_words, state.words10_field, state.words20_field, state.check_col,
                      state.check_row, state.check_result);
    // Whatever the check left in the entry is cut back to its column's width, so no entry outgrows
    // its field.
    entry = entry.substr(0, static_cast<size_t>(word_field_width(word_column)));
    back_to_main_page(state);
    // The page is drawn again only when the check reported something other than 0.
    if (state.check_result != 0) show_word_page(state, state.word_page, state.word_list);
    return state.check_result != DICTIONARY_CANCEL;
}

EditorStep check_all_entries(ProgramState& state, int choice) {
    store_field(state);
    const int16_t page_before = state.word_page;
    state.word_page = 0;
    show_word_page(state, 0, state.word_list);
    const bool hidden_words = choice == CHECK_HIDDEN_WORDS || choice == CHECK_EVERYTHING;
    const bool clues = choice == CHECK_CLUES || choice == CHECK_EVERYTHING;
    bool going_on = true;
    // The walk stops at the first check the user cancels.
    for (int line = 1; line <= MAX_WORDS && going_on; ++line) {
        const int page = (line - 1) / WORDS_PER_PAGE;
        if (page != state.word_page) {
            state.word_page = static_cast<int16_t>(page);
            show_word_page(state, page, state.word_list);
        }
        if (hidden_words) going_on = check_entry(state, line, WORD_COLUMN_HIDDEN);
        // Once the hidden-word check is cancelled, the clue of that line is not checked.
        if (clues && going_on) going_on = check_entry(state, line, WORD_COLUMN_CLUE);
    }
    sound_alert();
    // The editor goes on on the page it left, so that page is the one shown.
    state.word_page = page_before;
    show_word_page(state, page_before, state.word_list);
    // The entries as the checks left them are written to the puzzle file.
    save_puzzle_words(state);
    redraw_legend(state);
    return EditorStep::SetUpField;
}

}  // namespace

void open_word_files(ProgramState& state) {
    // A second F2 finds the files open and keeps the known words built the first time.
    if (state.dictionary_open == 1) return;
    std::string user_file;  // stays empty when the file is missing or cannot be read
    file_read_existing(USER_WORD_FILE, user_file, USER_WORD_FILE_READ_MAX);
    // This flag records whether the user word file could be held whole.
    state.user_word_list_partial = !user_word_file_held_whole(user_file);
    state.text_table.restore(TEXT_COMMON_WORDS);
    // The known words are the common-words text of the text table followed by the user words.
    state.known_words = state.text_table.read_text() + user_word_text_of_file(user_file);

    // A non-zero value after the probe below means that either file was missing or could not be
    // read.
    state.disk_error_choice = 0;
    {
        ErrorHandlerScope quiet(ERROR_HANDLER_WORD_FILES);
        // Opening for input only tests that both files are there: a random-access open would create them.
        if (file_open(WORDS10_NAME, FileMode::Input, WORDS10_FILE)) file_close(WORDS10_FILE);
        if (file_open(WORDS20_NAME, FileMode::Input, WORDS20_FILE)) file_close(WORDS20_FILE);
    }
    if (state.disk_error_choice != 0) {
        say_word_files_missing(state);
        return;
    }
    // Both files are reopened for random access with their record lengths. The field handles are
    // kept for the lookups and checks.
    file_open(WORDS10_NAME, FileMode::Random, WORDS10_FILE, WORDS10_RECORD_LENGTH);
    state.words10_field = file_field_add(WORDS10_FILE, WORDS10_RECORD_LENGTH);
    file_open(WORDS20_NAME, FileMode::Random, WORDS20_FILE, WORDS20_RECORD_LENGTH);
    state.words20_field = file_field_add(WORDS20_FILE, WORDS20_RECORD_LENGTH);
    // The flag is set only after both files are open, so a failed probe leaves it 0 and the menu
    // gives up.
    state.dictionary_open = 1;
}

EditorStep open_spell_check_menu(ProgramState& state) {
    show_menu(state);
    for (;;) {
        const std::string key = key_wait();
        if (key == ESC_KEY) return back_to_field(state);
        // TAB stands for choice 0. Any other key is read as a number, so a letter falls outside 1
        // to 4.
        const int choice = key == TAB_KEY ? 0 : to_int16(text_val(key));
        // An unknown key leaves the menu on screen and waits for another key.
        if (key != TAB_KEY && (choice < CHECK_CURRENT || choice > CHECK_EVERYTHING)) continue;
        open_word_files(state);
        // The missing-files message has already waited for a key; the field comes back without a
        // request.
        if (state.dictionary_open == 0) return back_to_field(state);
        if (key == TAB_KEY) return look_up_word(state);
        if (choice == CHECK_CURRENT) return check_current_entry(state);
        return check_all_entries(state, choice);
    }
}

}  // namespace lm
