#include "puzzle/way_out.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine.h"
#include "kit/text_util.h"
#include "puzzle/file_notice.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/quit_program.h"
#include "puzzle/restart.h"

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

namespace {

// The field being typed in goes into the file as it stands but stays the field being typed in,
// and the entries in memory stay as they are: the user may go back to them.
bool save_keeping_field(ProgramState& state) {
    if (nothing_to_save(state)) return true;
    const WordList entries = state.word_list;
    const bool field_active = state.word_field_active;
    keep_field_being_edited(state);
    const bool saved = save_into_own_puzzle(state, false);
    state.word_list = entries;
    state.word_field_active = field_active;
    return saved;
}

// A new puzzle that has not joined the file is not there at all: leaving it gives up its name
// and its entries, not some changes.
std::vector<std::string> new_puzzle_question(const ProgramState& state, int16_t puzzle) {
    const std::string name = trim_blanks(state.puzzle_names[puzzle]);
    const std::string named = name.empty() ? "The new puzzle" : "The new puzzle \"" + name + "\"";
    return {named + " is not in " + puzzle_file_display_name(state) + " yet.",
            "Leaving now gives up the whole puzzle, its name and its entries.", "",
            "Leave without it?   Y = leave,   N = back"};
}

}  // namespace

RunEnd with_puzzle_file_closed(ProgramState& state, RunEnd end) {
    const std::string name = puzzle_file_display_name(state);
    if (close_puzzle_file(state) || !end.note.empty()) return end;
    return {ENTRIES_NOT_KEPT_STATUS, name + " could not be closed (" + puzzle_file_trouble_cause(state.puzzle_file_error) +
                                         "): what was saved in it may not all have been kept."};
}

void quit_closing_puzzle_file(ProgramState& state, int status, const std::string& note) {
    const RunEnd end = with_puzzle_file_closed(state, {status, note});
    quit_program(state, end.status, end.note);
}

void end_after_disk_error(ProgramState& state) {
    const RunEnd end = with_puzzle_file_closed(state, {0, {}});
    program_end(end.status, end.note);
}

void restart_closing_puzzle_file(ProgramState& state) {
    // The close is an operation of its own: the user leaves this file now, and no later end of
    // the run can tell of it any more.
    state.puzzle_file_trouble_told = false;
    close_puzzle_file(state);
    restart_program();
}

bool leave_without_saving(ProgramState& state) {
    if (const int16_t joining = puzzle_to_add(state); joining != 0)
        return ask_in_file_notice(state, new_puzzle_question(state, joining));
    // A failed save may have left a name or a setting behind as well as the entries.
    return ask_in_file_notice(state, {"Typed changes to this puzzle are not all saved in " + puzzle_file_display_name(state) + ".",
                                      "", "Leave without saving them?   Y = leave,   N = back"});
}

bool entries_saved_or_left(ProgramState& state) {
    keep_field_being_edited(state);
    if (nothing_to_save(state) || save_into_own_puzzle(state, false)) return true;
    return leave_without_saving(state);
}

void answer_quit_request(ProgramState& state, int status) {
    screen_view_print();
    std::string note;
    if (!save_entries_before_leaving(state)) {
        status = ENTRIES_NOT_KEPT_STATUS;
        note = "the entries typed since the last save could not be kept in " + puzzle_file_display_name(state) + " (" +
               puzzle_file_trouble_cause(state.puzzle_file_error) + ").";
    }
    quit_closing_puzzle_file(state, status, note);
}

void answer_close_request(ProgramState& state) {
    // This command's own report of a failing file is not this one's business.
    const bool told_before = state.puzzle_file_trouble_told;
    const int16_t error_before = state.puzzle_file_error;
    state.puzzle_file_trouble_told = false;
    screen_view_print();  // the boxes go where they always go; the console puts the region back
    if (save_keeping_field(state) || leave_without_saving(state)) quit_closing_puzzle_file(state, 0);
    state.puzzle_file_trouble_told = told_before;
    state.puzzle_file_error = error_before;
}

CloseAnswerInstallation::CloseAnswerInstallation(ProgramState& state) {
    Machine::current().set_close_answer([&state] { answer_close_request(state); });
}

CloseAnswerInstallation::~CloseAnswerInstallation() {
    if (Machine::has_current()) Machine::current().set_close_answer(nullptr);
}

}  // namespace lm
