// The puzzle file's layout: 76-byte records (header, instruction lines, puzzle names with grid
// sizes, word lines), where each item lives, and how the stored bytes map onto the program's
// variables and back. Pure functions on record images; puzzle_file_io.h moves them to and from
// file number 1. The text fields (course name, setting slots, instruction lines, puzzle names,
// hidden words and clues) read a damaged file's control bytes 1 to 31 as blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "puzzle/program_state.h"

namespace lm {

constexpr int PUZZLE_FILE_NUMBER = 1;
constexpr int PUZZLE_RECORD_LENGTH = 76;
constexpr int NEW_FILE_RECORDS = 46;
constexpr int FIRST_NAME_RECORD = 32;
constexpr int FIRST_WORD_RECORD = 47;
constexpr int FILE_NAME_MAX = 8;
constexpr std::string_view PUZZLE_FILE_EXTENSION = ".PZF";

constexpr int SETTING_SLOT_COUNT = 10;
constexpr int SETTING_SLOT_WIDTH = 5;
constexpr int INSTRUCTION_SET_COUNT = 6;
constexpr int INSTRUCTION_LINES_PER_SET = 5;
constexpr int INSTRUCTION_LINE_WIDTH = 74;
constexpr int NAMES_PER_RECORD = 4;

// Byte offsets inside a record.
constexpr int HEADER_COUNT_OFFSET = 0;
constexpr int HEADER_COURSE_OFFSET = 2;
constexpr int HEADER_SETTINGS_OFFSET = 20;
constexpr int HIDDEN_WORDS_ONLY_OFFSET = 72;
constexpr int GRID_SIZE_BYTES_OFFSET = 72;
constexpr int HIDDEN_WORD_OFFSET = 0;
constexpr int CLUE_OFFSET = HIDDEN_WORD_WIDTH;

// The ten setting slots of a new file (slot 1 "   10" is not "LOWER", so a new file reads UPPER).
constexpr std::string_view DEFAULT_SETTINGS_TEXT =
    "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO";

// Record numbers (1-based).
constexpr long HEADER_RECORD = 1;
long instruction_record(int set, int line);  // set 1-6, line 1-5: records 2-31
long name_record(int puzzle);                // puzzle 1-60: records 32-46
int name_slot(int puzzle);                   // 0-3 within its name record
long word_record(int puzzle, int line);      // puzzle 1-60, line 1-60: records 47-3646
// The length of a file whose puzzles 1 to puzzle_count have been started.
long puzzle_file_length(int puzzle_count);
// The puzzle count to go by: the stored one when it is 0 to 60; else (a damaged header) the
// number of whole puzzles the file's length holds.
int16_t puzzle_count_in_file(int16_t stored, long file_length);

// A record image: exactly PUZZLE_RECORD_LENGTH bytes.
std::string blank_record();
// Bytes offset .. offset + width - 1 of a record, as stored.
std::string record_bytes(const std::string& record, int offset, int width);
// Writes text left-aligned into a field, padded with blanks and cut to the field's width.
void put_record_text(std::string& record, int offset, int width, const std::string& text);

// ---- header record ----
int16_t header_puzzle_count(const std::string& header);
void set_header_puzzle_count(std::string& header, int16_t count);
// The stored course name without leading and trailing blanks (NUL bytes stay).
std::string header_course_name(const std::string& header);
void set_header_course_name(std::string& header, const std::string& course);
// Setting slot 1-10 as stored.
std::string setting_slot(const std::string& header, int slot);
// Options 1 to 12 from the header; option 1 holds slot 1 until the puzzle's size byte is read.
void read_settings(const std::string& header, PuzzleOptions& options);
// Options 2 to 12 into the header's slots and its hidden-words-only byte; the course name, the
// count and the bytes no field covers keep what the header held.
void write_settings(std::string& header, const PuzzleOptions& options);

// ---- the mapping rules, one setting each ----
// The number of copies as the options menu's two-character field holds it: a whole number from
// -9 to 99 right-aligned in the slot's five characters, as the program writes it (so a slot it
// wrote reads back byte for byte). Whatever else the slot holds (a fraction, an exponent such as
// "1E555", no number at all) is read by the one bounded reading and written out that way.
constexpr int MIN_COPIES = -9;
constexpr int MAX_COPIES = 99;
std::string copies_from_slot(const std::string& slot);
std::string difficulty_from_slot(const std::string& slot);
std::string printer_setup_from_slot(const std::string& slot);
std::string printer_setup_to_slot(const std::string& setup);
std::string hidden_words_only_from_byte(char stored);
char hidden_words_only_to_byte(const std::string& option);
std::string puzzle_case_from_slot(const std::string& slot);
// A grid-size byte as option 1 ("   32" for a blank) and option 1 as a byte code.
std::string grid_size_from_byte(uint8_t code);
uint8_t grid_size_to_byte(const std::string& option);

// ---- instruction-line records ----
// Line k (1-5) of a saved set: its characters 74k - 73 to 74k, padded with blanks.
std::string instruction_line_of(const std::string& set, int line);
std::string instruction_line(const std::string& record);
void set_instruction_line(std::string& record, const std::string& line);

// ---- name records ----
std::string puzzle_name_in(const std::string& record, int slot);  // all 18 characters
void set_puzzle_name_in(std::string& record, int slot, const std::string& name);
uint8_t grid_size_byte_in(const std::string& record, int slot);
void set_grid_size_byte_in(std::string& record, int slot, uint8_t code);

// ---- word-line records ----
// Hidden word and clue as stored, each NUL byte turned into a blank, nothing trimmed.
WordLine word_line_from_record(const std::string& record);
std::string word_line_record(const WordLine& line);

// ---- a new file ----
// Record 1-46 of a new file with the given course name, and the whole 3,496-byte image.
std::string new_file_record(long record, const std::string& course);
std::string new_puzzle_file_image(const std::string& course);

}  // namespace lm
