// Reading and writing the open puzzle file (file 1) on the headless console.
#include "puzzle/puzzle_file_io.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "puzzle/puzzle_file.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

class PuzzleFileIoTest : public test::ConsoleTest {
protected:
    // Creates NAME.PZF as the file-creation screen does, then opens it as the shell does.
    void create_and_open(const std::string& course = "BIOLOGY") {
        ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, PUZZLE_RECORD_LENGTH));
        write_new_puzzle_file(1, course);
        file_close(1);
        open_named("CLASS");
    }
    void open_named(const std::string& name) {
        state.header_names[HEADER_FILE_NAME] = name;
        open_puzzle_file(state);
    }
    std::string file_bytes() {
        file_close(1);  // flushes what was written
        return read_file("CLASS.PZF");
    }
    std::string stored_record(const std::string& bytes, long record) {
        return bytes.substr((record - 1) * PUZZLE_RECORD_LENGTH, PUZZLE_RECORD_LENGTH);
    }
    void start_puzzle(int number, const std::string& name) {
        state.current_puzzle = number;
        state.puzzle_names[number] = name;
        load_puzzle_words(state);
    }

    ProgramState state;
};

TEST_F(PuzzleFileIoTest, WrittenNewFileIsTheNewFileImage) {
    ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, PUZZLE_RECORD_LENGTH));
    write_new_puzzle_file(1, "BIOLOGY 101");
    file_close(1);
    EXPECT_EQ(read_file("CLASS.PZF"), new_puzzle_file_image("BIOLOGY 101"));
}

TEST_F(PuzzleFileIoTest, OpeningANewFileReadsTheDefaults) {
    create_and_open("  BIOLOGY 101 ");
    EXPECT_EQ(state.puzzle_count, 0);
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "BIOLOGY 101");
    EXPECT_EQ(state.puzzle_options[OPTION_DIFFICULTY], "MODE1");
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "3 60 3");
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], "PRINT");
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "    1");
    EXPECT_EQ(state.puzzle_options[OPTION_SPEED], " SLOW");
    EXPECT_EQ(state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY], "   NO");
    EXPECT_EQ(state.puzzle_options[OPTION_PUZZLE_CASE], "UPPER");
    for (int set = 1; set <= 6; ++set) EXPECT_EQ(state.instruction_sets[set], std::string(370, ' '));
    EXPECT_EQ(state.instruction_sets[CURRENT_INSTRUCTION_SET], "");
    for (int puzzle = 1; puzzle <= 60; ++puzzle) EXPECT_EQ(state.puzzle_names[puzzle], std::string(18, ' '));
}

TEST_F(PuzzleFileIoTest, StartingTheFirstPuzzleWritesCountBlankEntriesAndName) {
    create_and_open();
    state.word_list[3] = {"LEFTOVER", "from before"};
    start_puzzle(1, "CELLS");

    EXPECT_EQ(state.puzzle_count, 1);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   32");
    EXPECT_EQ(state.word_list[3][WORD_COLUMN_HIDDEN], "");
    EXPECT_EQ(state.word_list[3][WORD_COLUMN_CLUE], "");

    const std::string bytes = file_bytes();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(puzzle_file_length(1)));
    EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 1);
    EXPECT_EQ(header_course_name(stored_record(bytes, 1)), "BIOLOGY");
    EXPECT_EQ(stored_record(bytes, 1).substr(20, 10), "   10MODE1");
    for (long record = 47; record <= 106; ++record) {
        EXPECT_EQ(stored_record(bytes, record).substr(0, 74), std::string(74, ' ')) << record;
    }
    EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 0), "CELLS" + std::string(13, ' '));
}

TEST_F(PuzzleFileIoTest, EntriesSavedAreLoadedBackCutAndPadded) {
    create_and_open();
    start_puzzle(1, "ONE");
    start_puzzle(2, "TWO");
    state.word_list[1] = {"MITOCHONDRIA", "Powerhouse of the cell"};
    state.word_list[60] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::string(60, 'c')};
    save_puzzle_words(state);

    state.current_puzzle = 1;
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));

    state.current_puzzle = 2;
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "MITOCHONDRIA        ");
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_CLUE], "Powerhouse of the cell" + std::string(32, ' '));
    EXPECT_EQ(state.word_list[60][WORD_COLUMN_HIDDEN], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(state.word_list[60][WORD_COLUMN_CLUE], std::string(54, 'c'));
    EXPECT_EQ(file_bytes().size(), static_cast<size_t>(puzzle_file_length(2)));
}

TEST_F(PuzzleFileIoTest, WordRecordsPastTheEndReadAsBlanks) {
    create_and_open();
    // A count that claims a puzzle whose word records were never written.
    state.puzzle_count = 1;
    state.current_puzzle = 1;
    state.word_list[1] = {"OLD", "OLD"};
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));
    EXPECT_EQ(state.word_list[60][WORD_COLUMN_CLUE], std::string(54, ' '));
}

TEST_F(PuzzleFileIoTest, NameAndSizeOfOnePuzzleLeaveItsNeighboursAlone) {
    create_and_open();
    for (int puzzle = 1; puzzle <= 8; ++puzzle) {
        start_puzzle(puzzle, "P" + std::to_string(puzzle));
        state.puzzle_options[OPTION_GRID_SIZE] = "   " + std::to_string(10 + puzzle);
        write_size_byte(state);
    }
    state.current_puzzle = 6;
    state.puzzle_names[6] = "RENAMED SIX";
    write_puzzle_name(state);
    state.puzzle_options[OPTION_GRID_SIZE] = "   39";
    write_size_byte(state);

    state.puzzle_options[OPTION_GRID_SIZE] = "";
    read_size_byte(state);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   39");

    const std::string record = stored_record(file_bytes(), 33);
    EXPECT_EQ(puzzle_name_in(record, 0), "P5" + std::string(16, ' '));
    EXPECT_EQ(puzzle_name_in(record, 1), "RENAMED SIX" + std::string(7, ' '));
    EXPECT_EQ(puzzle_name_in(record, 2), "P7" + std::string(16, ' '));
    EXPECT_EQ(puzzle_name_in(record, 3), "P8" + std::string(16, ' '));
    EXPECT_EQ(grid_size_byte_in(record, 0), 15);
    EXPECT_EQ(grid_size_byte_in(record, 1), 39);
    EXPECT_EQ(grid_size_byte_in(record, 2), 17);
    EXPECT_EQ(grid_size_byte_in(record, 3), 18);
}

TEST_F(PuzzleFileIoTest, SettingsAndHeaderWritesKeepEachOther) {
    create_and_open("HISTORY");
    start_puzzle(1, "ONE");
    state.puzzle_options[OPTION_DIFFICULTY] = "MODE5";
    state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY] = "  YES";
    state.puzzle_options[OPTION_PRINTER_SETUP] = "0 60 0";
    state.puzzle_options[OPTION_PUZZLE_CASE] = "LOWER";
    save_settings(state);

    std::string header = stored_record(file_bytes(), 1);
    EXPECT_EQ(header_puzzle_count(header), 1);
    EXPECT_EQ(header_course_name(header), "HISTORY");
    EXPECT_EQ(header.substr(20, 10), "LOWERMODE5");
    EXPECT_EQ(header.substr(40, 5), "0 600");
    EXPECT_EQ(header[72], 'Y');

    open_named("CLASS");
    state.header_names[HEADER_COURSE_NAME] = "WORLD HISTORY";
    save_header(state);
    header = stored_record(file_bytes(), 1);
    EXPECT_EQ(header_course_name(header), "WORLD HISTORY");
    EXPECT_EQ(header_puzzle_count(header), 1);
    EXPECT_EQ(header.substr(20, 10), "LOWERMODE5");
    EXPECT_EQ(header[72], 'Y');

    open_named("CLASS");
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "0 60 0");
    EXPECT_EQ(state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY], "  YES");
    EXPECT_EQ(state.puzzle_options[OPTION_PUZZLE_CASE], "LOWER");
}

TEST_F(PuzzleFileIoTest, InstructionSetsAreStoredInFiveLinesEach) {
    create_and_open();
    state.instruction_sets[2] = std::string(350, 'x');
    state.instruction_sets[6] = "Find the words.";
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = "not stored";
    save_instructions(state);

    const std::string bytes = file_bytes();
    for (long record = 7; record <= 10; ++record) EXPECT_EQ(instruction_line(stored_record(bytes, record)), std::string(74, 'x'));
    EXPECT_EQ(instruction_line(stored_record(bytes, 11)), std::string(54, 'x') + std::string(20, ' '));
    EXPECT_EQ(instruction_line(stored_record(bytes, 27)), "Find the words." + std::string(59, ' '));
    EXPECT_EQ(bytes.find("not stored"), std::string::npos);

    open_named("CLASS");
    EXPECT_EQ(state.instruction_sets[2], std::string(350, 'x') + std::string(20, ' '));
    EXPECT_EQ(state.instruction_sets[6], "Find the words." + std::string(355, ' '));
    EXPECT_EQ(state.instruction_sets[1], std::string(370, ' '));
}

TEST_F(PuzzleFileIoTest, PuzzleCountOutOfRangeIsBroughtIntoRange) {
    struct Case {
        int16_t stored;
        int16_t opened;
    };
    for (const Case& c : {Case{200, 60}, Case{61, 60}, Case{-3, 0}, Case{60, 60}, Case{0, 0}}) {
        std::string image = new_puzzle_file_image("");
        std::string header = image.substr(0, 76);
        set_header_puzzle_count(header, c.stored);
        write_file("CLASS.PZF", header + image.substr(76));
        open_named("CLASS");
        EXPECT_EQ(state.puzzle_count, c.opened) << c.stored;
        file_close(1);
    }
}

TEST_F(PuzzleFileIoTest, PuzzleNumbersOutsideTheFileDoNothing) {
    create_and_open();
    for (int16_t number : {int16_t{0}, int16_t{61}, int16_t{-1}}) {
        state.current_puzzle = number;
        state.puzzle_options[OPTION_GRID_SIZE] = "   20";
        load_puzzle_words(state);
        save_puzzle_words(state);
        write_puzzle_name(state);
        write_size_byte(state);
        read_size_byte(state);
        EXPECT_EQ(state.puzzle_count, 0);
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   20");
    }
    EXPECT_EQ(file_bytes(), new_puzzle_file_image("BIOLOGY"));
}

TEST_F(PuzzleFileIoTest, AnEmptyFileGetsTheNewFileImageWhenOpened) {
    write_file("GONE.PZF", "");
    state.header_names[HEADER_COURSE_NAME] = "stale";
    open_named("GONE");
    EXPECT_EQ(state.puzzle_count, 0);
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "");
    EXPECT_EQ(state.puzzle_options[OPTION_DIFFICULTY], "MODE1");
    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], "   NO");
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "3 60 3");
    file_close(1);
    EXPECT_EQ(read_file("GONE.PZF"), new_puzzle_file_image(""));
}

TEST_F(PuzzleFileIoTest, AMissingFileIsCreatedWithTheNewFileImage) {
    open_named("VANISHED");
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], "PRINT");
    file_close(1);
    EXPECT_EQ(read_file("VANISHED.PZF").size(), 3496u);
}

}  // namespace
}  // namespace lm
