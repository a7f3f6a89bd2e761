// The puzzle file's reader: every record of a file of any bytes decoded the way opening the file
// and loading its puzzles decode them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "fuzz_check.h"
#include "puzzle/puzzle_file.h"

namespace {

// Record n as reading it gives it: bytes past the end of the file are NUL.
std::string record_of(const std::string& file, long n) {
    std::string record(lm::PUZZLE_RECORD_LENGTH, '\0');
    const size_t start = static_cast<size_t>(n - 1) * lm::PUZZLE_RECORD_LENGTH;
    if (start < file.size()) file.copy(record.data(), lm::PUZZLE_RECORD_LENGTH, start);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::string header = record_of(file, HEADER_RECORD);
    const int16_t count = header_puzzle_count(header);
    FUZZ_CHECK(fuzz::free_of_control_bytes(header_course_name(header)));
    PuzzleOptions options;
    read_settings(header, options);
    // The copies land where the options menu's field can hold them, as the program writes them.
    const int copies = text_val_within(options[OPTION_COPIES], -1000, 1000);
    FUZZ_CHECK(copies >= MIN_COPIES && copies <= MAX_COPIES);
    FUZZ_CHECK(copies_from_slot(options[OPTION_COPIES]) == options[OPTION_COPIES]);
    write_settings(header, options);
    FUZZ_CHECK(header.size() == static_cast<size_t>(PUZZLE_RECORD_LENGTH));
    FUZZ_CHECK(header_puzzle_count(header) == count);

    for (int set = 1; set <= INSTRUCTION_SET_COUNT; ++set)
        for (int line = 1; line <= INSTRUCTION_LINES_PER_SET; ++line)
            FUZZ_CHECK(instruction_line(record_of(file, instruction_record(set, line))).size() ==
                       static_cast<size_t>(INSTRUCTION_LINE_WIDTH));

    for (int puzzle = 1; puzzle <= MAX_PUZZLES; ++puzzle) {
        const std::string names = record_of(file, name_record(puzzle));
        FUZZ_CHECK(puzzle_name_in(names, name_slot(puzzle)).size() == static_cast<size_t>(PUZZLE_NAME_WIDTH));
        grid_size_from_byte(grid_size_byte_in(names, name_slot(puzzle)));
        // Only the words the file can hold are read; a file shorter than its count reads blanks.
        const long last_record = word_record(puzzle, MAX_WORDS);
        if (static_cast<size_t>(last_record - MAX_WORDS) * PUZZLE_RECORD_LENGTH >= file.size()) continue;
        for (int line = 1; line <= MAX_WORDS; ++line) {
            const WordLine words = word_line_from_record(record_of(file, word_record(puzzle, line)));
            FUZZ_CHECK(words[0].size() == static_cast<size_t>(HIDDEN_WORD_WIDTH));
            FUZZ_CHECK(fuzz::free_of_control_bytes(words[0]) && fuzz::free_of_control_bytes(words[1]));
        }
    }
    return 0;
}
