/*
 * Maps the puzzle file's fixed-length records to and from the program's in-memory text. It gives
 * the record numbers of the header, instruction, name and word-line records, and reads and writes
 * fields of one record image held as a string. Readers never fail on a short or damaged image:
 * record_bytes pads it with NULs and record_text blanks control bytes. Writers first grow a short
 * image to full length, so any field can be written into it. The header's setting slots pass
 * through small rules that turn stored text into option values and back.
 */
#include "puzzle/puzzle_file.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "kit/text_util.h"

namespace lm {

namespace {

constexpr int SETTING_SLOT_CASE = 1;
constexpr int SETTING_SLOT_DIFFICULTY = 2;
constexpr int SETTING_SLOT_PRINTER_SETUP = 5;

// Slots begin 15 bytes into the header, each SETTING_SLOT_WIDTH bytes after the one before.
int setting_slot_offset(int slot) { return 15 + SETTING_SLOT_WIDTH * slot; }

// A text field of a record as the program takes it in: a damaged file's control bytes would act
// on the screen, the printer or an output file instead of showing (see blank_control_bytes).
std::string record_text(const std::string& record, int offset, int width) {
    return blank_control_bytes(record_bytes(record, offset, width));
}

// The options stored verbatim in the slot of the same number.
constexpr int VERBATIM_OPTIONS[] = {OPTION_GRADE,          OPTION_ANSWER_SHEET, OPTION_PRINT_INSTRUCTIONS,
                                    OPTION_SEND_TO,        OPTION_COPIES,       OPTION_SPEED,
                                    OPTION_ALPHABETIZE_CLUES};

}  // namespace

long instruction_record(int set, int line) { return 5L * set + line - 4; }
// Names share records, NAMES_PER_RECORD to a record; name_slot gives the zero-based place of a
// name within its record, with puzzle 1 at slot 0.
long name_record(int puzzle) { return (puzzle + 3) / NAMES_PER_RECORD + FIRST_NAME_RECORD - 1; }
int name_slot(int puzzle) { return (puzzle - 1) % NAMES_PER_RECORD; }
long word_record(int puzzle, int line) { return 60L * puzzle + line - 14; }
// The records of a new file plus 60 word records for each puzzle.
long puzzle_file_length(int puzzle_count) {
    return (60L * puzzle_count + NEW_FILE_RECORDS) * PUZZLE_RECORD_LENGTH;
}

int16_t puzzle_count_in_file(int16_t stored, long file_length) {
    // A stored count within 0 to 60 is taken as it is; any other, such as a negative one from a
    // damaged header, gives way to the number of whole puzzles the file's length holds, at most
    // 60.
    if (stored >= 0 && stored <= MAX_PUZZLES) return stored;
    int16_t whole = 0;
    while (whole < MAX_PUZZLES && puzzle_file_length(whole + 1) <= file_length) ++whole;
    return whole;
}

std::string blank_record() { return std::string(PUZZLE_RECORD_LENGTH, ' '); }

std::string record_bytes(const std::string& record, int offset, int width) {
    // An offset past the end gives an empty substring rather than throwing, and resize then fills
    // the whole field with NULs.
    std::string bytes = record.substr(std::min<size_t>(offset, record.size()), width);
    bytes.resize(width, '\0');  // a short image reads like a record past the end of the file
    return bytes;
}

void put_record_text(std::string& record, int offset, int width, const std::string& text) {
    // A short image is first grown with NULs to the record length, so replace never starts past
    // its end.
    if (record.size() < static_cast<size_t>(PUZZLE_RECORD_LENGTH)) record.resize(PUZZLE_RECORD_LENGTH, '\0');
    record.replace(offset, width, fitted(text, width));
}

// ---- header record ----

int16_t header_puzzle_count(const std::string& header) {
    // A 16-bit little-endian value: bytes 0x05 0x00 read as 5, while a high byte of 0x80 or more
    // gives a negative count, which puzzle_count_in_file replaces.
    std::string bytes = record_bytes(header, HEADER_COUNT_OFFSET, 2);
    auto low = static_cast<uint8_t>(bytes[0]);
    auto high = static_cast<uint8_t>(bytes[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

void set_header_puzzle_count(std::string& header, int16_t count) {
    auto value = static_cast<uint16_t>(count);
    // Low byte first, the reverse of header_puzzle_count.
    std::string bytes{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    put_record_text(header, HEADER_COUNT_OFFSET, 2, bytes);
}

std::string header_course_name(const std::string& header) {
    return trim_blanks(record_text(header, HEADER_COURSE_OFFSET, PUZZLE_NAME_WIDTH));
}

void set_header_course_name(std::string& header, const std::string& course) {
    put_record_text(header, HEADER_COURSE_OFFSET, PUZZLE_NAME_WIDTH, course);
}

std::string setting_slot(const std::string& header, int slot) {
    return record_text(header, setting_slot_offset(slot), SETTING_SLOT_WIDTH);
}

void read_settings(const std::string& header, PuzzleOptions& options) {
    options[OPTION_GRID_SIZE] = setting_slot(header, SETTING_SLOT_CASE);
    // Options 3, 4 and 6 to 10 come from the slot of their own number.
    for (int option : VERBATIM_OPTIONS) options[option] = setting_slot(header, option);
    options[OPTION_PUZZLE_CASE] = puzzle_case_from_slot(setting_slot(header, SETTING_SLOT_CASE));
    options[OPTION_HIDDEN_WORDS_ONLY] =
        hidden_words_only_from_byte(record_bytes(header, HIDDEN_WORDS_ONLY_OFFSET, 1)[0]);
    options[OPTION_PRINTER_SETUP] = printer_setup_from_slot(setting_slot(header, SETTING_SLOT_PRINTER_SETUP));
    options[OPTION_DIFFICULTY] = difficulty_from_slot(setting_slot(header, SETTING_SLOT_DIFFICULTY));
    // Copies is read again from the raw slot text the loop left and normalised, so this must come
    // after the loop.
    options[OPTION_COPIES] = copies_from_slot(options[OPTION_COPIES]);
}

void write_settings(std::string& header, const PuzzleOptions& options) {
    auto put_slot = [&header](int slot, const std::string& text) {
        put_record_text(header, setting_slot_offset(slot), SETTING_SLOT_WIDTH, text);
    };
    // Slot 1 holds the case: the grid size is kept per puzzle, in the name records.
    put_slot(SETTING_SLOT_CASE, options[OPTION_PUZZLE_CASE]);
    put_slot(SETTING_SLOT_DIFFICULTY, options[OPTION_DIFFICULTY]);
    for (int option : VERBATIM_OPTIONS) put_slot(option, options[option]);
    put_slot(SETTING_SLOT_PRINTER_SETUP, printer_setup_to_slot(options[OPTION_PRINTER_SETUP]));
    put_record_text(header, HIDDEN_WORDS_ONLY_OFFSET, 1,
                    std::string(1, hidden_words_only_to_byte(options[OPTION_HIDDEN_WORDS_ONLY])));
}

// ---- the mapping rules ----

std::string copies_from_slot(const std::string& slot) {
    // Passes the slot through text_val_within with the copy bounds, then right-aligns the number
    // in a slot's width.
    return right_aligned(std::to_string(text_val_within(slot, MIN_COPIES, MAX_COPIES)), SETTING_SLOT_WIDTH);
}

std::string difficulty_from_slot(const std::string& slot) {
    // Only a slot beginning with MODE is kept; anything else, blanks included, becomes MODE1.
    return slot.substr(0, 4) == "MODE" ? slot : "MODE1";
}

std::string printer_setup_from_slot(const std::string& slot) {
    // Files of older versions stored the printer type instead of the margins.
    std::string stored = slot;
    if (stored == "LASER") stored = "0 600";
    if (stored == "LINE ") stored = "3 603";
    stored.resize(SETTING_SLOT_WIDTH, ' ');
    // The five stored bytes are shown with a blank before the last: 0 600 becomes 0 60 0, and
    // printer_setup_to_slot drops that blank again by taking the first four characters and the
    // last.
    return stored.substr(0, 4) + " " + stored.substr(4, 1);
}

std::string printer_setup_to_slot(const std::string& setup) {
    // An empty setup gives an empty slot text; without this check, size() - 1 would wrap round.
    if (setup.empty()) return {};
    return setup.substr(0, 4) + setup.substr(setup.size() - 1);
}

std::string hidden_words_only_from_byte(char stored) { return stored == 'Y' ? setting::YES : setting::NO; }

char hidden_words_only_to_byte(const std::string& option) {
    // The first non-blank character is stored: YES as Y, NO as N, and an all-blank option as a
    // blank; when read back, only Y means yes.
    size_t first = option.find_first_not_of(' ');
    return first == std::string::npos ? ' ' : option[first];
}

std::string puzzle_case_from_slot(const std::string& slot) {
    // Only an exact LOWER slot reads as lower case; any other text, damaged or blank, reads as
    // upper.
    return slot == setting::CASE_LOWER ? setting::CASE_LOWER : setting::CASE_UPPER;
}

std::string grid_size_from_byte(uint8_t code) {
    // The size byte as a decimal number right-aligned in a slot's width, the form in which option
    // 1 is held.
    return right_aligned(std::to_string(code), SETTING_SLOT_WIDTH);
}

uint8_t grid_size_to_byte(const std::string& option) {
    // The options menu keeps the size within 5 to 39; anything else is held to what a byte holds.
    double value = std::nearbyint(text_val(option));
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

// ---- instruction-line records ----

std::string instruction_line_of(const std::string& set, int line) {
    // A set holds its lines end to end, INSTRUCTION_LINE_WIDTH bytes each, so line n starts after
    // n - 1 of them; a line past the set's end comes back as blanks, and a short one is padded
    // with blanks.
    size_t start = static_cast<size_t>(INSTRUCTION_LINE_WIDTH) * (line - 1);
    std::string text = start < set.size() ? set.substr(start, INSTRUCTION_LINE_WIDTH) : std::string();
    text.resize(INSTRUCTION_LINE_WIDTH, ' ');
    return text;
}

std::string instruction_line(const std::string& record) {
    return record_text(record, 0, INSTRUCTION_LINE_WIDTH);
}

void set_instruction_line(std::string& record, const std::string& line) {
    put_record_text(record, 0, INSTRUCTION_LINE_WIDTH, line);
}

// ---- name records ----

std::string puzzle_name_in(const std::string& record, int slot) {
    return record_text(record, PUZZLE_NAME_WIDTH * slot, PUZZLE_NAME_WIDTH);
}

void set_puzzle_name_in(std::string& record, int slot, const std::string& name) {
    put_record_text(record, PUZZLE_NAME_WIDTH * slot, PUZZLE_NAME_WIDTH, name);
}

uint8_t grid_size_byte_in(const std::string& record, int slot) {
    return static_cast<uint8_t>(record_bytes(record, GRID_SIZE_BYTES_OFFSET + slot, 1)[0]);
}

void set_grid_size_byte_in(std::string& record, int slot, uint8_t code) {
    put_record_text(record, GRID_SIZE_BYTES_OFFSET + slot, 1, std::string(1, static_cast<char>(code)));
}

// ---- word-line records ----

WordLine word_line_from_record(const std::string& record) {
    auto field = [&record](int offset, int width) {
        std::string text = record_text(record, offset, width);
        // Any NULs left, as in a record past the end of the file, become blanks, so the fields
        // read as empty text.
        std::replace(text.begin(), text.end(), '\0', ' ');
        return text;
    };
    return {field(HIDDEN_WORD_OFFSET, HIDDEN_WORD_WIDTH), field(CLUE_OFFSET, CLUE_WIDTH)};
}

std::string word_line_record(const WordLine& line) {
    // Because the record starts out blank, the bytes outside the two fields are blanks.
    std::string record = blank_record();
    put_record_text(record, HIDDEN_WORD_OFFSET, HIDDEN_WORD_WIDTH, line[WORD_COLUMN_HIDDEN]);
    put_record_text(record, CLUE_OFFSET, CLUE_WIDTH, line[WORD_COLUMN_CLUE]);
    return record;
}

// ---- a new file ----

std::string new_file_record(long record, const std::string& course) {
    // Every record but the header is blank in a new file.
    if (record != HEADER_RECORD) return blank_record();
    std::string header(PUZZLE_RECORD_LENGTH, '\0');  // the bytes after the settings stay NUL
    set_header_puzzle_count(header, 0);
    set_header_course_name(header, course);
    put_record_text(header, HEADER_SETTINGS_OFFSET, SETTING_SLOT_COUNT * SETTING_SLOT_WIDTH,
                    std::string(DEFAULT_SETTINGS_TEXT));
    return header;
}

std::string new_puzzle_file_image(const std::string& course) {
    std::string image;
    // Records 1 to NEW_FILE_RECORDS in order, the header at HEADER_RECORD's place among them.
    for (long record = 1; record <= NEW_FILE_RECORDS; ++record) image += new_file_record(record, course);
    return image;
}

}  // namespace lm
