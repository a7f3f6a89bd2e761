#include "puzzle/way_out.h"

#include "console/console.h"
#include "puzzle/file_notice.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/quit_program.h"

namespace lm {

namespace {

bool line_in_range(int line) { return line >= 1 && line <= MAX_WORDS; }

// The field editor edits the word-list field's text in place: while the field is active it is
// newer than the word list.
void keep_field_being_edited(ProgramState& state) {
    if (!state.word_field_active) return;
    state.word_field_active = false;
    if (line_in_range(state.word_line) && (state.word_column == WORD_COLUMN_HIDDEN || state.word_column == WORD_COLUMN_CLUE))
        state.word_list[state.word_line][state.word_column] = state.edit_text;
}

bool nothing_to_save(const ProgramState& state) {
    return state.loaded_puzzle == 0 || !file_is_open(PUZZLE_FILE_NUMBER);
}

// A chooser may show another puzzle than the one whose entries are in memory.
bool save_into_own_puzzle(ProgramState& state, bool program_ends) {
    const int16_t shown = state.current_puzzle;
    state.current_puzzle = state.loaded_puzzle;
    const bool saved = program_ends ? save_puzzle_words_at_end(state) : save_puzzle_words(state);
    state.current_puzzle = shown;
    return saved;
}

}  // namespace

bool save_entries_before_leaving(ProgramState& state) {
    keep_field_being_edited(state);
    if (nothing_to_save(state)) return true;
    state.puzzle_file_trouble_told = false;
    return save_into_own_puzzle(state, true);
}

bool entries_saved_or_left(ProgramState& state) {
    keep_field_being_edited(state);
    if (nothing_to_save(state) || save_into_own_puzzle(state, false)) return true;
    return ask_in_file_notice(state, {"The entries of this puzzle are not saved in " + puzzle_file_display_name(state) + ".",
                                      "", "Leave without saving them?   Y = leave,   N = back"});
}

void answer_quit_request(ProgramState& state, int status) {
    screen_view_print();
    save_entries_before_leaving(state);
    close_puzzle_file(state);
    quit_program(state, status);
}

}  // namespace lm
