#include "puzzle/puzzle_file_io.h"

#include <algorithm>

#include "console/console.h"
#include "puzzle/puzzle_file.h"

namespace lm {

namespace {

// The one record buffer of file 1, seen whole; the layouts of puzzle_file.h read and fill the image.
FileField record_view(ProgramState& state) {
    if (!state.puzzle_file_fields.empty()) return state.puzzle_file_fields.front();
    FileField view = file_field_at(PUZZLE_FILE_NUMBER, 0, PUZZLE_RECORD_LENGTH);
    if (view.width() == PUZZLE_RECORD_LENGTH) state.puzzle_file_fields.push_back(view);  // file 1 is open
    return view;
}

std::string read_record(ProgramState& state, long record) {
    file_get_record(PUZZLE_FILE_NUMBER, record);
    return record_view(state).get();
}

void write_record(ProgramState& state, long record, const std::string& image) {
    record_view(state).lset(image);
    file_put_record(PUZZLE_FILE_NUMBER, record);
}

// A damaged file or a stray number must never take the program past its arrays.
bool puzzle_in_range(int puzzle) { return puzzle >= 1 && puzzle <= MAX_PUZZLES; }

void read_instruction_sets(ProgramState& state) {
    for (int set = 1; set <= INSTRUCTION_SET_COUNT; ++set) {
        std::string& text = state.instruction_sets[set];
        text.clear();
        for (int line = 1; line <= INSTRUCTION_LINES_PER_SET; ++line) {
            text += instruction_line(read_record(state, instruction_record(set, line)));
        }
    }
}

void read_puzzle_names(ProgramState& state) {
    for (int puzzle = 1; puzzle <= MAX_PUZZLES; puzzle += NAMES_PER_RECORD) {
        std::string record = read_record(state, name_record(puzzle));
        for (int slot = 0; slot < NAMES_PER_RECORD; ++slot) {
            state.puzzle_names[puzzle + slot] = puzzle_name_in(record, slot);
        }
    }
}

void start_new_puzzle(ProgramState& state) {
    ++state.puzzle_count;
    std::string header = read_record(state, HEADER_RECORD);
    set_header_puzzle_count(header, state.puzzle_count);
    write_record(state, HEADER_RECORD, header);

    const std::string blank_line = word_line_record({"", ""});
    for (int line = 1; line <= MAX_WORDS; ++line) {
        write_record(state, word_record(state.current_puzzle, line), blank_line);
        state.word_list[line] = {"", ""};
    }
    read_size_byte(state);
    write_puzzle_name(state);
}

}  // namespace

void write_new_puzzle_file(int file_number, const std::string& course) {
    FileField whole = file_field_at(file_number, 0, PUZZLE_RECORD_LENGTH);
    for (long record = 1; record <= NEW_FILE_RECORDS; ++record) {
        whole.lset(new_file_record(record, course));
        file_put_record(file_number, record);
    }
}

void open_puzzle_file(ProgramState& state) {
    std::string name = state.header_names[HEADER_FILE_NAME] + std::string(PUZZLE_FILE_EXTENSION);
    if (!file_open(name, FileMode::Random, PUZZLE_FILE_NUMBER, PUZZLE_RECORD_LENGTH)) return;
    state.puzzle_file_fields = {file_field_at(PUZZLE_FILE_NUMBER, 0, PUZZLE_RECORD_LENGTH)};

    // A file that vanished after the listing comes back empty; give it a proper header rather
    // than settings of NUL bytes.
    if (file_lof(PUZZLE_FILE_NUMBER) == 0) write_new_puzzle_file(PUZZLE_FILE_NUMBER, "");

    std::string header = read_record(state, HEADER_RECORD);
    state.puzzle_count = std::clamp<int16_t>(header_puzzle_count(header), 0, MAX_PUZZLES);
    state.header_names[HEADER_COURSE_NAME] = header_course_name(header);
    read_settings(header, state.puzzle_options);
    read_instruction_sets(state);
    read_puzzle_names(state);
}

void load_puzzle_words(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    if (puzzle > state.puzzle_count) {
        start_new_puzzle(state);
        return;
    }
    for (int line = 1; line <= MAX_WORDS; ++line) {
        state.word_list[line] = word_line_from_record(read_record(state, word_record(puzzle, line)));
    }
    read_size_byte(state);
}

void save_puzzle_words(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    for (int line = 1; line <= MAX_WORDS; ++line) {
        write_record(state, word_record(puzzle, line), word_line_record(state.word_list[line]));
    }
}

void write_puzzle_name(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    std::string record = read_record(state, name_record(puzzle));
    set_puzzle_name_in(record, name_slot(puzzle), state.puzzle_names[puzzle]);
    write_record(state, name_record(puzzle), record);
}

void write_size_byte(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    std::string record = read_record(state, name_record(puzzle));
    set_grid_size_byte_in(record, name_slot(puzzle), grid_size_to_byte(state.puzzle_options[OPTION_GRID_SIZE]));
    write_record(state, name_record(puzzle), record);
}

void read_size_byte(ProgramState& state) {
    const int puzzle = state.current_puzzle;
    if (!puzzle_in_range(puzzle)) return;
    std::string record = read_record(state, name_record(puzzle));
    state.puzzle_options[OPTION_GRID_SIZE] = grid_size_from_byte(grid_size_byte_in(record, name_slot(puzzle)));
}

void save_header(ProgramState& state) {
    std::string header = read_record(state, HEADER_RECORD);
    set_header_puzzle_count(header, state.puzzle_count);
    set_header_course_name(header, state.header_names[HEADER_COURSE_NAME]);
    write_record(state, HEADER_RECORD, header);
}

void save_settings(ProgramState& state) {
    std::string header = read_record(state, HEADER_RECORD);
    write_settings(header, state.puzzle_options);
    write_record(state, HEADER_RECORD, header);
    save_instructions(state);
}

void save_instructions(ProgramState& state) {
    for (int set = 1; set <= INSTRUCTION_SET_COUNT; ++set) {
        for (int line = 1; line <= INSTRUCTION_LINES_PER_SET; ++line) {
            std::string record = blank_record();
            set_instruction_line(record, instruction_line_of(state.instruction_sets[set], line));
            write_record(state, instruction_record(set, line), record);
        }
    }
}

}  // namespace lm
