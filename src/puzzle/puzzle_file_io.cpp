#include "puzzle/puzzle_file_io.h"

#include <algorithm>

#include "console/console.h"
#include "console/file/identity.h"
#include "puzzle/error_hook.h"
#include "puzzle/file_notice.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_guard.h"
#include "puzzle/puzzle_file_hold.h"

namespace lm {

namespace {

// Told once the operation's own writes are done, so that it says what the file holds: a notice
// before them would call changes saved that a kill at the notice would lose.
// A write-back that failed after the open copy went over another file in place (one we may
// write but not replace) still says so: that file no longer holds what it held.
void tell_written_back(ProgramState& state, const WrittenBack& written_back, bool changes_saved) {
    const std::string name = puzzle_file_display_name(state);
    const std::string found = written_back.found == FileNameState::Missing
                                  ? name + " was removed while it was open."
                                  : name + " was replaced by another file while it was open.";
    if (!written_back.whole) {
        show_file_notice(state, {found, "The copy that was open went over that file, maybe not whole,",
                                 "and your changes could not be saved into it."});
        return;
    }
    show_file_notice(state, {found, "It has been written back whole from the copy that was open,",
                             changes_saved ? "and your changes are saved into it."
                                           : "but not all of your changes could be saved into it."});
}

}  // namespace

// ---- the guard ---------------------------------------------------------------------------------

PuzzleFileOperation::PuzzleFileOperation(ProgramState& state, std::string what, std::vector<std::string> after)
    : state_(state), what_(std::move(what)), after_(std::move(after)), handler_(ERROR_HANDLER_PUZZLE_FILE) {
    state_.puzzle_file_error = 0;
}

void PuzzleFileOperation::fail(int error) {
    if (state_.puzzle_file_error == 0) state_.puzzle_file_error = static_cast<int16_t>(error);
}

bool PuzzleFileOperation::finish(bool steps_done) {
    handler_.restore();  // the report's own screen is no step of the operation
    const bool done = steps_done && state_.puzzle_file_error == 0;
    if (written_back_) tell_written_back(state_, *written_back_, done);
    if (done) return true;
    report_puzzle_file_trouble(state_, what_, state_.puzzle_file_error, after_);
    return false;
}

namespace {

// ---- records -----------------------------------------------------------------------------------

// The one record buffer of file 1, seen whole; the layouts of puzzle_file.h read and fill the image.
FileField record_view(ProgramState& state) {
    if (!state.puzzle_file_fields.empty()) return state.puzzle_file_fields.front();
    FileField view = file_field_at(PUZZLE_FILE_NUMBER, 0, PUZZLE_RECORD_LENGTH);
    if (view.width() == PUZZLE_RECORD_LENGTH) state.puzzle_file_fields.push_back(view);  // file 1 is open
    return view;
}

// A read that fails once is tried again: a passing fault must not cost a puzzle, nor be told as a
// failure once the second try has read the record.
bool read_record(ProgramState& state, long record, std::string& image) {
    const int16_t error_before = state.puzzle_file_error;
    if (!file_get_record(PUZZLE_FILE_NUMBER, record)) {
        if (!file_get_record(PUZZLE_FILE_NUMBER, record)) return false;
        state.puzzle_file_error = error_before;
    }
    image = record_view(state).get();
    return image.size() == PUZZLE_RECORD_LENGTH;
}

// A damaged file or a stray number must never take the program past its arrays.
bool puzzle_in_range(int puzzle) { return puzzle >= 1 && puzzle <= MAX_PUZZLES; }

// ---- before each save: the file of that name must still be the open file ----------------------

// Missing or replaced: the open copy goes back under the name, whole, and the operation tells the
// user so when it ends. A folder in the way cannot be moved aside by us; the save fails and is
// reported.
bool puzzle_file_still_named(PuzzleFileOperation& operation) {
    if (!file_is_open(PUZZLE_FILE_NUMBER)) {
        operation.fail(ERR_BAD_FILE_NUMBER);
        return false;
    }
    const FileNameState found = file_name_state(PUZZLE_FILE_NUMBER);
    switch (found) {
        case FileNameState::Same: return true;
        case FileNameState::NotAFile: operation.fail(ERR_PATH_FILE_ACCESS); return false;
        case FileNameState::Missing:
        case FileNameState::Replaced:
            if (!file_write_back(PUZZLE_FILE_NUMBER)) {
                if (file_old_bytes_replaced()) operation.note_written_back({found, false});
                return false;
            }
            operation.note_written_back({found, true});
            return true;
    }
    return true;
}

// ---- reading -----------------------------------------------------------------------------------

bool read_instruction_sets(ProgramState& state) {
    for (int set = 1; set <= INSTRUCTION_SET_COUNT; ++set) {
        std::string& text = state.instruction_sets[set];
        text.clear();
        for (int line = 1; line <= INSTRUCTION_LINES_PER_SET; ++line) {
            std::string record;
            if (!read_record(state, instruction_record(set, line), record)) return false;
            text += instruction_line(record);
        }
    }
    return true;
}

bool read_puzzle_names(ProgramState& state) {
    for (int puzzle = 1; puzzle <= MAX_PUZZLES; puzzle += NAMES_PER_RECORD) {
        std::string record;
        if (!read_record(state, name_record(puzzle), record)) return false;
        for (int slot = 0; slot < NAMES_PER_RECORD; ++slot) {
            state.puzzle_names[puzzle + slot] = puzzle_name_in(record, slot);
        }
    }
    return true;
}

bool read_header(ProgramState& state) {
    std::string header;
    if (!read_record(state, HEADER_RECORD, header)) return false;
    state.puzzle_count = puzzle_count_in_file(header_puzzle_count(header), file_lof(PUZZLE_FILE_NUMBER));
    state.header_names[HEADER_COURSE_NAME] = header_course_name(header);
    read_settings(header, state.puzzle_options);
    return true;
}

bool read_grid_size(ProgramState& state, int puzzle) {
    std::string record;
    if (!read_record(state, name_record(puzzle), record)) return false;
    state.puzzle_options[OPTION_GRID_SIZE] = grid_size_from_byte(grid_size_byte_in(record, name_slot(puzzle)));
    return true;
}

// ---- writing -----------------------------------------------------------------------------------
// Each part of the file goes to its place in one write (file_put_records), so a program killed
// at any moment leaves every part as it was or as saved: a puzzle's 60 entries, one name record,
// record 1, and record 1 with the instruction sets when the settings are saved.

bool write_records(long first_record, const std::string& images) {
    return file_put_records(PUZZLE_FILE_NUMBER, first_record, images);
}

bool write_words(int puzzle, const WordList& entries) {
    std::string block;
    for (int line = 1; line <= MAX_WORDS; ++line) block += word_line_record(entries[line]);
    return write_records(word_record(puzzle, 1), block);
}

std::string instruction_records(const ProgramState& state) {
    std::string records;
    for (int set = 1; set <= INSTRUCTION_SET_COUNT; ++set) {
        for (int line = 1; line <= INSTRUCTION_LINES_PER_SET; ++line) {
            std::string record = blank_record();
            set_instruction_line(record, instruction_line_of(state.instruction_sets[set], line));
            records += record;
        }
    }
    return records;
}

// A name or size of a puzzle that is in the file, or that joins it with this save, is written;
// one of a puzzle that was left before it joined waits for a puzzle of that number.
bool has_place(const ProgramState& state, int puzzle, int16_t joining) {
    return puzzle <= state.puzzle_count || puzzle == joining;
}

bool name_record_unsaved(const ProgramState& state, long record, int16_t joining) {
    for (int puzzle = 1; puzzle <= MAX_PUZZLES; ++puzzle) {
        if (name_record(puzzle) != record || !has_place(state, puzzle, joining)) continue;
        if (state.unsaved.names[puzzle] || state.unsaved.grid_sizes[puzzle]) return true;
    }
    return false;
}

// Read-modify-write: the other slots of the record and the bytes no field covers stay as stored.
bool write_name_record(ProgramState& state, long record_number, int16_t joining) {
    std::string record;
    if (!read_record(state, record_number, record)) return false;
    std::vector<int> written;
    for (int puzzle = 1; puzzle <= MAX_PUZZLES; ++puzzle) {
        if (name_record(puzzle) != record_number || !has_place(state, puzzle, joining)) continue;
        UnsavedParts& unsaved = state.unsaved;
        if (unsaved.names[puzzle]) set_puzzle_name_in(record, name_slot(puzzle), state.puzzle_names[puzzle]);
        if (unsaved.grid_sizes[puzzle]) set_grid_size_byte_in(record, name_slot(puzzle), *unsaved.grid_sizes[puzzle]);
        written.push_back(puzzle);
    }
    if (!write_records(record_number, record)) return false;
    for (int puzzle : written) {
        state.unsaved.names[puzzle] = false;
        state.unsaved.grid_sizes[puzzle].reset();
    }
    return true;
}

bool write_unsaved_name_records(ProgramState& state, int16_t joining) {
    for (long record = FIRST_NAME_RECORD; record < FIRST_WORD_RECORD; ++record) {
        if (name_record_unsaved(state, record, joining) && !write_name_record(state, record, joining)) return false;
    }
    return true;
}

// Record 1 (the count, the course name, the settings) and, with the settings, the instruction
// sets after it: one write, the last of a save, so a count on disk never covers missing records.
bool write_unsaved_header(ProgramState& state, int16_t joining) {
    UnsavedParts& unsaved = state.unsaved;
    if (!unsaved.course_name && !unsaved.settings && joining == 0) return true;
    std::string header;
    if (!read_record(state, HEADER_RECORD, header)) return false;
    const int16_t count = joining != 0 ? joining : state.puzzle_count;
    set_header_puzzle_count(header, count);
    if (unsaved.course_name) set_header_course_name(header, state.header_names[HEADER_COURSE_NAME]);
    if (unsaved.settings) write_settings(header, state.puzzle_options);
    if (!write_records(HEADER_RECORD, unsaved.settings ? header + instruction_records(state) : header)) return false;
    state.puzzle_count = count;
    unsaved.course_name = false;
    unsaved.settings = false;
    return true;
}

// Every part that is newer in memory than in the file, in the order that keeps the file whole:
// the entries (of the current puzzle, when `entries` is set; a puzzle that joins the file gets
// its entries, or blank ones), the name records, record 1 last.
bool write_unsaved_parts(ProgramState& state, bool entries) {
    const int16_t puzzle = state.current_puzzle;
    const int16_t joining = puzzle_to_add(state);
    if (entries && puzzle != joining && puzzle > state.puzzle_count) return false;  // no place for them
    if (entries && puzzle <= state.puzzle_count && !write_words(puzzle, state.word_list)) return false;
    if (joining != 0) {
        const bool own_entries = entries && puzzle == joining;
        if (!write_words(joining, own_entries ? state.word_list : WordList{})) return false;
        state.unsaved.names[joining] = true;
    }
    return write_unsaved_name_records(state, joining) && write_unsaved_header(state, joining);
}

bool write_new_file_records(int file_number, const std::string& course) {
    FileField whole = file_field_at(file_number, 0, PUZZLE_RECORD_LENGTH);
    for (long record = 1; record <= NEW_FILE_RECORDS; ++record) {
        whole.lset(new_file_record(record, course));
        if (!file_put_record(file_number, record)) return false;
    }
    return true;
}

void tell_read_only(ProgramState& state) {
    show_file_notice(state, {puzzle_file_display_name(state) + " can only be read, not written.",
                             "You can look at its puzzles and print them,",
                             "but no change can be saved to it."});
}

}  // namespace

bool write_new_puzzle_file(int file_number, const std::string& course) {
    return write_new_file_records(file_number, course);
}

bool open_puzzle_file(ProgramState& state) {
    std::string name = puzzle_file_display_name(state);
    PuzzleFileOperation operation(state, "Could not open and read",
                                  {"Choose the file again, or another one, from the list."});
    if (!file_open(name, FileMode::Random, PUZZLE_FILE_NUMBER, PUZZLE_RECORD_LENGTH)) return operation.finish(false);
    if (!hold_puzzle_file(state)) return false;  // nothing read or written: the user was told
    state.puzzle_file_fields = {file_field_at(PUZZLE_FILE_NUMBER, 0, PUZZLE_RECORD_LENGTH)};
    const bool read_only = file_is_read_only(PUZZLE_FILE_NUMBER);

    // A file that vanished after the listing comes back empty; give it a proper header rather
    // than settings of NUL bytes.
    bool done = true;
    if (file_lof(PUZZLE_FILE_NUMBER) == 0 && !read_only) done = write_new_file_records(PUZZLE_FILE_NUMBER, "");
    done = done && read_header(state) && read_instruction_sets(state) && read_puzzle_names(state);
    const bool read_whole = operation.finish(done);
    if (read_only) tell_read_only(state);
    return read_whole;
}

int16_t puzzle_to_add(const ProgramState& state) {
    const int16_t puzzle = state.loaded_puzzle;
    return puzzle == state.puzzle_count + 1 && puzzle_in_range(puzzle) ? puzzle : 0;
}

int16_t puzzles_listed(const ProgramState& state) {
    return static_cast<int16_t>(state.puzzle_count + (puzzle_to_add(state) != 0 ? 1 : 0));
}

namespace {

// A new puzzle takes the place after the last puzzle of the file, with the name the chooser gave
// it: the chooser listed one more place while a puzzle left before it could join was in memory.
void start_new_puzzle(ProgramState& state) {
    const auto place = static_cast<int16_t>(state.puzzle_count + 1);
    if (state.current_puzzle != place) {
        state.puzzle_names[place] = state.puzzle_names[state.current_puzzle];
        state.current_puzzle = place;
    }
    state.word_list.fill({"", ""});
    state.loaded_puzzle = place;
    state.unsaved.names[place] = true;
    state.unsaved.grid_sizes[place].reset();  // one noted for a puzzle that never joined
}

}  // namespace

bool load_puzzle_words(ProgramState& state) {
    if (!puzzle_in_range(state.current_puzzle)) return false;
    if (state.current_puzzle > state.puzzle_count) {
        // A new puzzle: blank entries, the grid size of its never-used slot, then it joins the
        // file; until it has, the next save of any part adds it, with the name it was given.
        start_new_puzzle(state);
        PuzzleFileOperation operation(state, "The new puzzle could not be added to");
        return operation.finish(read_grid_size(state, state.current_puzzle) &&
                                puzzle_file_still_named(operation) && write_unsaved_parts(state, false));
    }
    const int16_t puzzle = state.current_puzzle;
    // Half a puzzle read over the entries in memory would be neither puzzle, and the next save
    // would write it over this one: the entries and the size are taken only once all are read.
    PuzzleFileOperation operation(state, "The puzzle could not be read from",
                                  {"None of it was loaded; the puzzle in the file is left as it is."});
    const std::string size_before = state.puzzle_options[OPTION_GRID_SIZE];
    WordList entries{};
    bool done = true;
    for (int line = 1; line <= MAX_WORDS && done; ++line) {
        std::string record;
        done = read_record(state, word_record(puzzle, line), record);
        if (done) entries[line] = word_line_from_record(record);
    }
    done = done && read_grid_size(state, puzzle);
    if (done) {
        std::copy(entries.begin() + 1, entries.end(), state.word_list.begin() + 1);
        state.loaded_puzzle = puzzle;
    } else {
        state.puzzle_options[OPTION_GRID_SIZE] = size_before;
    }
    return operation.finish(done);
}

namespace {

// One save: the file checked to be still the open one, then its own part and every part a save
// before it left unsaved.
bool save_parts(ProgramState& state, const std::string& what, bool entries,
                const std::vector<std::string>& after = {}) {
    PuzzleFileOperation operation(state, what, after);
    return operation.finish(puzzle_file_still_named(operation) && write_unsaved_parts(state, entries));
}

bool save_words(ProgramState& state, const std::vector<std::string>& after) {
    if (!puzzle_in_range(state.current_puzzle)) return true;
    return save_parts(state, "The entries could not be saved to", true, after);
}

}  // namespace

bool save_puzzle_words(ProgramState& state) { return save_words(state, {}); }

bool save_puzzle_words_at_end(ProgramState& state) {
    return save_words(state, {"The program ends now: the entries typed since the last save",
                              "could not be kept in " + puzzle_file_display_name(state) + "."});
}

bool write_puzzle_name(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return true;
    state.unsaved.names[puzzle] = true;
    return save_parts(state, "The puzzle's name could not be saved to", false);
}

bool write_size_byte(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return true;
    state.unsaved.grid_sizes[puzzle] = grid_size_to_byte(state.puzzle_options[OPTION_GRID_SIZE]);
    return save_parts(state, "The grid size could not be saved to", false);
}

void read_size_byte(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    PuzzleFileOperation operation(state, "The grid size could not be read from");
    operation.finish(read_grid_size(state, puzzle));
}

bool save_header(ProgramState& state) {
    state.unsaved.course_name = true;
    return save_parts(state, "The course name could not be saved to", false);
}

bool save_settings(ProgramState& state) {
    state.unsaved.settings = true;
    return save_parts(state, "The settings could not be saved to", false);
}

bool close_puzzle_file(ProgramState& state) {
    if (!file_is_open(PUZZLE_FILE_NUMBER)) return true;
    // It is closed only on the way out (a quit or a restart): no later save will try again.
    PuzzleFileOperation operation(state, "Could not close",
                                  {"Everything saved was written to it, but the system",
                                   "may not have kept all of it."});
    file_close(PUZZLE_FILE_NUMBER);
    state.puzzle_file_fields.clear();
    return operation.finish(true);
}

bool save_instructions(ProgramState& state) {
    PuzzleFileOperation operation(state, "The instruction sets could not be saved to");
    return operation.finish(puzzle_file_still_named(operation) &&
                            write_records(instruction_record(1, 1), instruction_records(state)) &&
                            write_unsaved_parts(state, false));
}

}  // namespace lm
