// The puzzle file's layout: record numbers, the new-file image and the mapping of stored settings.
#include "puzzle/puzzle_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lm {
namespace {

// Ten five-character setting slots, 50 characters in all; slot n starts at character 5*(n-1), so
// slot 5, the printer setup "3 603", is characters 20-24.
const std::string DEFAULT_SLOTS = "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO";

// Builds a 76-byte header record: two NUL bytes for the puzzle count, an 18-blank course name at
// bytes 2-19, the 50 slot characters at 20-69 and six NUL bytes at 70-75, of which byte 72 then
// takes the hidden-words-only flag.
std::string header_with_slots(const std::string& slots, char hidden_words_only = '\0') {
    std::string header = std::string(2, '\0') + std::string(18, ' ') + slots + std::string(6, '\0');
    header[72] = hidden_words_only;
    return header;
}

// The text must be five characters long to keep every later slot in place; slot 1 replaces
// characters 0-4, slot 10 characters 45-49.
std::string with_slot(int slot, const std::string& text) {
    std::string slots = DEFAULT_SLOTS;
    slots.replace(5 * (slot - 1), 5, text);
    return header_with_slots(slots);
}

TEST(PuzzleFileLayout, RecordNumbersFollowTheRecordMap) {
    EXPECT_EQ(instruction_record(1, 1), 2);
    EXPECT_EQ(instruction_record(6, 5), 31);
    EXPECT_EQ(name_record(1), 32);
    EXPECT_EQ(name_slot(1), 0);
    EXPECT_EQ(name_record(4), 32);
    EXPECT_EQ(name_slot(4), 3);
    EXPECT_EQ(name_record(5), 33);
    EXPECT_EQ(name_slot(5), 0);
    EXPECT_EQ(name_record(60), 46);
    EXPECT_EQ(name_slot(60), 3);
    EXPECT_EQ(word_record(1, 1), 47);
    EXPECT_EQ(word_record(1, 60), 106);
    EXPECT_EQ(word_record(2, 1), 107);
    EXPECT_EQ(word_record(60, 60), 3646);
    // The length is 46 header records of 76 bytes (3496) plus 60 records of 76 bytes (4560) per
    // puzzle: 3496+60*4560=277096.
    EXPECT_EQ(puzzle_file_length(0), 3496);
    EXPECT_EQ(puzzle_file_length(1), 3496 + 4560);
    EXPECT_EQ(puzzle_file_length(60), 277096);
}

// A new file is the header record followed by 45 blank records, so no word records exist while the
// count is 0.
TEST(PuzzleFileLayout, NewFileImageIsByteForByteTheStoredLayout) {
    const std::string image = new_puzzle_file_image("BIOLOGY 101");
    const std::string expected = std::string(2, '\0') + "BIOLOGY 101       " +
                                 "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO" + std::string(6, '\0') +
                                 std::string(45 * 76, ' ');
    ASSERT_EQ(image.size(), 3496u);
    EXPECT_EQ(image, expected);
}

TEST(PuzzleFileLayout, NewFileCutsALongCourseNameAndBlanksAnEmptyOne) {
    // A name longer than 18 characters loses the rest and an empty one becomes 18 blanks; neither
    // moves the settings that start at byte 20.
    EXPECT_EQ(new_file_record(1, "ABCDEFGHIJKLMNOPQRSTU").substr(2, 18), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(new_file_record(1, "").substr(2, 18), std::string(18, ' '));
    EXPECT_EQ(new_file_record(1, "ABCDEFGHIJKLMNOPQRSTU").substr(20, 10), "   10MODE1");
}

TEST(PuzzleFileLayout, NewFileReadsBackAsTheDefaults) {
    // The course name reads back without its outer blanks, the printer setup slot "3 603" widens
    // to "3 60 3", and the NUL hidden-words byte reads as "   NO".
    const std::string header = new_file_record(1, "  Chemistry ");
    PuzzleOptions options{};
    read_settings(header, options);
    EXPECT_EQ(header_puzzle_count(header), 0);
    EXPECT_EQ(header_course_name(header), "Chemistry");
    const PuzzleOptions expected = {"",      "   10",  "MODE1", "   NO", "   NO",  "3 60 3", "   NO",
                                    "PRINT", "    1",  " SLOW", "   NO", "   NO",  "UPPER"};
    EXPECT_EQ(options, expected);
    // A new file's name records are blank, so a grid size byte reads as the blank's code, 32.
    EXPECT_EQ(grid_size_from_byte(grid_size_byte_in(new_file_record(32, ""), 0)), "   32");
    EXPECT_EQ(puzzle_name_in(new_file_record(46, ""), 3), std::string(18, ' '));
}

// Every reading rule of the settings, one row each.
struct ReadRule {
    // Printed with a failing check to tell the rows apart.
    const char* name;
    std::string header;
    // Index into PuzzleOptions of the option this row checks.
    int option;
    std::string expected;
};

TEST(PuzzleFileLayout, StoredSettingsMapOntoTheOptions) {
    // The rows show that a difficulty slot starting with upper-case MODE is kept even with an
    // unknown number, while other text, lower case included, falls back to MODE1; only exactly
    // LOWER in slot 1 gives lower case; and only an upper-case Y byte means YES.
    const ReadRule rules[] = {
        {"printer setup widened", with_slot(5, "3 603"), OPTION_PRINTER_SETUP, "3 60 3"},
        {"LASER is margins 0", with_slot(5, "LASER"), OPTION_PRINTER_SETUP, "0 60 0"},
        {"LINE is margins 3", with_slot(5, "LINE "), OPTION_PRINTER_SETUP, "3 60 3"},
        {"LINE without its blank is kept", with_slot(5, "LINEX"), OPTION_PRINTER_SETUP, "LINE X"},
        {"difficulty kept", with_slot(2, "MODE4"), OPTION_DIFFICULTY, "MODE4"},
        {"unknown mode number kept", with_slot(2, "MODE7"), OPTION_DIFFICULTY, "MODE7"},
        {"not a mode", with_slot(2, "ABCDE"), OPTION_DIFFICULTY, "MODE1"},
        {"lower-case mode", with_slot(2, "mode3"), OPTION_DIFFICULTY, "MODE1"},
        {"grade verbatim", with_slot(3, "POSIT"), OPTION_GRADE, "POSIT"},
        {"answer sheet verbatim", with_slot(4, "  YES"), OPTION_ANSWER_SHEET, "  YES"},
        {"print instructions verbatim", with_slot(6, "  YES"), OPTION_PRINT_INSTRUCTIONS, "  YES"},
        {"send to verbatim", with_slot(7, " DISK"), OPTION_SEND_TO, " DISK"},
        {"copies verbatim", with_slot(8, "   12"), OPTION_COPIES, "   12"},
        {"speed verbatim", with_slot(9, " FAST"), OPTION_SPEED, " FAST"},
        {"alphabetize verbatim", with_slot(10, "  YES"), OPTION_ALPHABETIZE_CLUES, "  YES"},
        {"NUL bytes kept", with_slot(3, std::string(5, '\0')), OPTION_GRADE, std::string(5, '\0')},
        {"case LOWER", with_slot(1, "LOWER"), OPTION_PUZZLE_CASE, "LOWER"},
        {"case lower", with_slot(1, "lower"), OPTION_PUZZLE_CASE, "UPPER"},
        {"case grid size", with_slot(1, "   10"), OPTION_PUZZLE_CASE, "UPPER"},
        {"hidden words Y", header_with_slots(DEFAULT_SLOTS, 'Y'), OPTION_HIDDEN_WORDS_ONLY, "  YES"},
        {"hidden words N", header_with_slots(DEFAULT_SLOTS, 'N'), OPTION_HIDDEN_WORDS_ONLY, "   NO"},
        {"hidden words y", header_with_slots(DEFAULT_SLOTS, 'y'), OPTION_HIDDEN_WORDS_ONLY, "   NO"},
        {"hidden words NUL", header_with_slots(DEFAULT_SLOTS, '\0'), OPTION_HIDDEN_WORDS_ONLY, "   NO"},
    };
    for (const ReadRule& rule : rules) {
        // Fresh options for each row, so a value left by an earlier row cannot pass for this one.
        PuzzleOptions options{};
        read_settings(rule.header, options);
        EXPECT_EQ(options[rule.option], rule.expected) << rule.name;
    }
}

// The byte is taken as unsigned and printed right-aligned in five characters, so 255 stays
// positive and a blank reads as 32.
TEST(PuzzleFileLayout, GridSizeByteReadsAsRightAlignedDigits) {
    EXPECT_EQ(grid_size_from_byte(0), "    0");
    EXPECT_EQ(grid_size_from_byte(5), "    5");
    EXPECT_EQ(grid_size_from_byte(' '), "   32");
    EXPECT_EQ(grid_size_from_byte(39), "   39");
    EXPECT_EQ(grid_size_from_byte(255), "  255");
}

// The inverse mappings: the printer setup drops its second blank to fit five characters, and the
// grid size text may have blanks on either side and stops at 255.
TEST(PuzzleFileLayout, OptionsMapBackOntoTheStoredBytes) {
    EXPECT_EQ(printer_setup_to_slot("3 60 3"), "3 603");
    EXPECT_EQ(printer_setup_to_slot("0 60 0"), "0 600");
    EXPECT_EQ(hidden_words_only_to_byte("  YES"), 'Y');
    EXPECT_EQ(hidden_words_only_to_byte("   NO"), 'N');
    EXPECT_EQ(grid_size_to_byte("   10"), 10);
    EXPECT_EQ(grid_size_to_byte("39   "), 39);
    EXPECT_EQ(grid_size_to_byte(" 12.5"), 12);  // halves go to the even integer
    EXPECT_EQ(grid_size_to_byte(" 13.5"), 14);
    EXPECT_EQ(grid_size_to_byte("  300"), 255);
}

// Writing covers only bytes 20-69 and byte 72: the bytes 70 and 75 set here, the count at 0-1 and
// the course name must come through unchanged.
TEST(PuzzleFileLayout, WritingSettingsKeepsCountCourseAndUncoveredBytes) {
    std::string header = new_file_record(1, "GEOGRAPHY");
    set_header_puzzle_count(header, 7);
    header[70] = 'x';
    header[75] = 'z';
    PuzzleOptions options = {"", "   25", "MODE3", " WORD", "  YES", "0 60 0", "  YES",
                             " DISK", "    2", " FAST", "  YES", "  YES", "LOWER"};
    write_settings(header, options);

    EXPECT_EQ(header.substr(20, 50), "LOWERMODE3 WORD  YES0 600  YES DISK    2 FAST  YES");
    EXPECT_EQ(header[72], 'Y');
    EXPECT_EQ(header[70], 'x');
    EXPECT_EQ(header[75], 'z');
    EXPECT_EQ(header_puzzle_count(header), 7);
    EXPECT_EQ(header_course_name(header), "GEOGRAPHY");

    PuzzleOptions back{};
    read_settings(header, back);
    // The round trip covers the options from OPTION_DIFFICULTY on; the "   25" given before them
    // has no place in bytes 20-69, where slot 1 holds LOWER.
    for (int option = OPTION_DIFFICULTY; option <= OPTION_PUZZLE_CASE; ++option) {
        EXPECT_EQ(back[option], options[option]) << "option " << option;
    }
}

// 0x0102 is stored low byte first, 0x02 then 0x01, and -2 comes back negative, so the count is a
// signed 16-bit value.
TEST(PuzzleFileLayout, HeaderCountIsSixteenBitLittleEndian) {
    std::string header = new_file_record(1, "");
    set_header_puzzle_count(header, 0x0102);
    EXPECT_EQ(header[0], '\x02');
    EXPECT_EQ(header[1], '\x01');
    set_header_puzzle_count(header, -2);
    EXPECT_EQ(header_puzzle_count(header), -2);
}

TEST(PuzzleFileLayout, CourseNameLosesBlanksButKeepsNulBytes) {
    std::string header = new_file_record(1, "");
    // The 18-byte field is two blanks, "Art 1", three NULs and eight blanks: only the blanks are
    // trimmed, from both ends.
    header.replace(2, 18, std::string("  Art 1") + std::string(3, '\0') + std::string(8, ' '));
    EXPECT_EQ(header_course_name(header), std::string("Art 1") + std::string(3, '\0'));
}

TEST(PuzzleFileLayout, InstructionSetsSplitIntoSeventyFourCharacterLines) {
    const std::string set(350, 'i');
    for (int line = 1; line <= 4; ++line) EXPECT_EQ(instruction_line_of(set, line), std::string(74, 'i'));
    EXPECT_EQ(instruction_line_of(set, 5), std::string(54, 'i') + std::string(20, ' '));
    EXPECT_EQ(instruction_line_of("", 3), std::string(74, ' '));
}

TEST(PuzzleFileLayout, WordRecordsCutPadAndTurnNulIntoBlanks) {
    // A record is the hidden word cut or padded to 20 characters at bytes 0-19 and the clue padded
    // to 54 at 20-73, 76 bytes in all; on reading, NUL bytes in either field become blanks.
    const std::string record = word_line_record({"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "clue"});
    ASSERT_EQ(record.size(), 76u);
    EXPECT_EQ(record.substr(0, 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(record.substr(20, 54), "clue" + std::string(50, ' '));

    std::string stored = record;
    stored[2] = '\0';
    stored[30] = '\0';
    const WordLine line = word_line_from_record(stored);
    EXPECT_EQ(line[WORD_COLUMN_HIDDEN], "AB DEFGHIJKLMNOPQRST");
    EXPECT_EQ(line[WORD_COLUMN_CLUE], "clue" + std::string(50, ' '));

    // A record that the file ends in the middle of reads as blanks where the bytes are missing.
    const WordLine partial = word_line_from_record(std::string("CAT") + std::string(73, '\0'));
    EXPECT_EQ(partial[WORD_COLUMN_HIDDEN], "CAT" + std::string(17, ' '));
    EXPECT_EQ(partial[WORD_COLUMN_CLUE], std::string(54, ' '));
}

// A damaged file's control bytes would clear the screen (12), start new lines (10, 13) or move
// the cursor (28-31) when printed: every text field reads them as blanks, and NUL keeps its rule.
TEST(PuzzleFileLayout, ControlBytesOfADamagedFileReadAsBlanks) {
    // The literal is split after \x0c so the 1 is not taken as another hex digit; the form feed
    // reads as a blank, and in slot 3 the NUL beside the turned blank stays a NUL while slot 2 is
    // untouched.
    std::string header = new_file_record(1, "Art\x0c" "1");
    header[HEADER_SETTINGS_OFFSET + 10] = '\x0a';  // slot 3, the grade
    header[HEADER_SETTINGS_OFFSET + 11] = '\0';
    EXPECT_EQ(header_course_name(header), "Art 1");
    EXPECT_EQ(setting_slot(header, 3), std::string(" ") + '\0' + " NO");
    EXPECT_EQ(setting_slot(header, 2), "MODE1");

    std::string names = new_file_record(32, "");
    // Bytes 7, 9 and 11 read as blanks too; the 10-character name is then padded to 18.
    set_puzzle_name_in(names, 0, std::string("A\x1e\x1f\x1c\x1d\x07\x09\x0b\x0d") + "Z");
    EXPECT_EQ(puzzle_name_in(names, 0), "A" + std::string(8, ' ') + "Z" + std::string(8, ' '));

    std::string line = new_file_record(2, "");
    line.replace(0, 3, "a\x01\x1b");
    EXPECT_EQ(instruction_line(line), "a" + std::string(73, ' '));

    // Byte 10 in the hidden word and 12 in the clue read as blanks, and 127 written over the first
    // pad byte after the four hidden characters stays.
    std::string words = word_line_record({"CA\x0aT", "clue\x0c"});
    words[4] = '\x7f';  // not a control byte to the screen: it stays
    const WordLine read = word_line_from_record(words);
    EXPECT_EQ(read[WORD_COLUMN_HIDDEN], "CA T\x7f" + std::string(15, ' '));
    EXPECT_EQ(read[WORD_COLUMN_CLUE], "clue" + std::string(50, ' '));
}

TEST(PuzzleFileLayout, NameRecordSlotsAreIndependent) {
    // Record 33 holds puzzles 5-8; the grid size bytes sit at 72 plus the slot, so 17 lands at
    // byte 73 while slot 1's name and byte change alone and bytes 72 and 74 stay blank.
    std::string record = new_file_record(33, "");
    set_puzzle_name_in(record, 1, "PUZZLE SIX IS LONGER THAN EIGHTEEN");
    set_grid_size_byte_in(record, 1, 17);
    EXPECT_EQ(puzzle_name_in(record, 1), "PUZZLE SIX IS LONG");
    EXPECT_EQ(grid_size_byte_in(record, 1), 17);
    EXPECT_EQ(puzzle_name_in(record, 0), std::string(18, ' '));
    EXPECT_EQ(puzzle_name_in(record, 2), std::string(18, ' '));
    EXPECT_EQ(record[72], ' ');
    EXPECT_EQ(record[73], '\x11');
    EXPECT_EQ(record[74], ' ');
}

}  // namespace
}  // namespace lm
