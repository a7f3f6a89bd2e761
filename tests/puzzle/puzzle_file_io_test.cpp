// Reading and writing the open puzzle file (file 1) on the headless console.
#include "puzzle/puzzle_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/faults.h"
#include "console/machine.h"
#include "puzzle/error_hook.h"
#include "puzzle/puzzle_file.h"
#include "support/console_fixture.h"
#include "support/other_users.h"
#include "support/refused_calls.h"

namespace lm {
namespace {

// Fixture over the headless console; every test works on file number 1 with records of
// PUZZLE_RECORD_LENGTH, and state carries the open file's header, names, options and word list
// from one call to the next.
class PuzzleFileIoTest : public test::ConsoleTest {
protected:
    // Creates NAME.PZF as the file-creation screen does, then opens it as the shell does.
    void create_and_open(const std::string& course = "BIOLOGY") {
        // File 1 is opened in random mode with the puzzle record length so the new image is laid
        // out in records, then closed so open_puzzle_file opens it afresh.
        ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, PUZZLE_RECORD_LENGTH));
        write_new_puzzle_file(1, course);
        file_close(1);
        open_named("CLASS");
    }
    void open_named(const std::string& name) {
        // open_puzzle_file takes the name from this slot; tests give it without ".PZF", and the
        // reads of CLASS.PZF show the extension is added.
        state.header_names[HEADER_FILE_NAME] = name;
        open_puzzle_file(state);
    }
    // Leaves file 1 closed, so a test that writes again must first reopen it with open_named.
    std::string file_bytes() {
        file_close(1);  // flushes what was written
        return read_file("CLASS.PZF");
    }
    std::string stored_record(const std::string& bytes, long record) {
        // Records are numbered from 1: record 1 starts at byte 0, and record 32 starts 31 record
        // lengths in.
        return bytes.substr((record - 1) * PUZZLE_RECORD_LENGTH, PUZZLE_RECORD_LENGTH);
    }
    // Setting current_puzzle and its name before load_puzzle_words is what makes a number one past
    // the count join the file, as the count going from 0 to 1 shows.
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
    // The bytes written by write_new_puzzle_file must equal new_puzzle_file_image for the same
    // course, so the two cannot drift apart.
    EXPECT_EQ(read_file("CLASS.PZF"), new_puzzle_file_image("BIOLOGY 101"));
}

TEST_F(PuzzleFileIoTest, OpeningANewFileReadsTheDefaults) {
    // The blanks on both sides of the course name are gone when the header is read back.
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
    // Each stored set reads back as 370 blanks, five lines of 74; CURRENT_INSTRUCTION_SET is not
    // stored and stays empty.
    for (int set = 1; set <= 6; ++set) EXPECT_EQ(state.instruction_sets[set], std::string(370, ' '));
    EXPECT_EQ(state.instruction_sets[CURRENT_INSTRUCTION_SET], "");
    for (int puzzle = 1; puzzle <= 60; ++puzzle) EXPECT_EQ(state.puzzle_names[puzzle], std::string(18, ' '));
}

TEST_F(PuzzleFileIoTest, StartingTheFirstPuzzleWritesCountBlankEntriesAndName) {
    create_and_open();
    // The leftover entry shows that starting a new puzzle clears the word list instead of carrying
    // old entries over.
    state.word_list[3] = {"LEFTOVER", "from before"};
    start_puzzle(1, "CELLS");

    EXPECT_EQ(state.puzzle_count, 1);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   32");
    EXPECT_EQ(state.word_list[3][WORD_COLUMN_HIDDEN], "");
    EXPECT_EQ(state.word_list[3][WORD_COLUMN_CLUE], "");

    const std::string bytes = file_bytes();
    // A new puzzle grows the file to exactly puzzle_file_length(1).
    ASSERT_EQ(bytes.size(), static_cast<size_t>(puzzle_file_length(1)));
    EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 1);
    EXPECT_EQ(header_course_name(stored_record(bytes, 1)), "BIOLOGY");
    // Setting slots are five characters each from byte 20, so slot n starts at byte 20 + 5 * (n -
    // 1).
    EXPECT_EQ(stored_record(bytes, 1).substr(20, 10), "   10MODE1");
    // Records 47 to 106 are puzzle 1's 60 word records, and the first 74 bytes of each are blank.
    for (long record = 47; record <= 106; ++record) {
        EXPECT_EQ(stored_record(bytes, record).substr(0, 74), std::string(74, ' ')) << record;
    }
    // Record 32 holds the names of puzzles 1 to 4, each padded to 18; index 0 is puzzle 1.
    EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 0), "CELLS" + std::string(13, ' '));
}

TEST_F(PuzzleFileIoTest, EntriesSavedAreLoadedBackCutAndPadded) {
    create_and_open();
    start_puzzle(1, "ONE");
    // current_puzzle is left at 2, so the save below goes to puzzle 2's records and puzzle 1 stays
    // blank.
    start_puzzle(2, "TWO");
    state.word_list[1] = {"MITOCHONDRIA", "Powerhouse of the cell"};
    // Both fields are longer than stored: the 26 letters keep their first 20, and the 60 c's keep
    // 54.
    state.word_list[60] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::string(60, 'c')};
    save_puzzle_words(state);

    state.current_puzzle = 1;
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));

    state.current_puzzle = 2;
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "MITOCHONDRIA        ");
    // Loading pads clues to 54: the 22-character clue comes back with 32 blanks.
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
    // Reading past the end gives blank, padded fields with no error, and the old "OLD" entries are
    // overwritten.
    load_puzzle_words(state);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));
    EXPECT_EQ(state.word_list[60][WORD_COLUMN_CLUE], std::string(54, ' '));
}

TEST_F(PuzzleFileIoTest, NameAndSizeOfOnePuzzleLeaveItsNeighboursAlone) {
    create_and_open();
    // Eight puzzles fill name records 32 (puzzles 1 to 4) and 33 (puzzles 5 to 8), with grid sizes
    // 11 to 18.
    for (int puzzle = 1; puzzle <= 8; ++puzzle) {
        start_puzzle(puzzle, "P" + std::to_string(puzzle));
        state.puzzle_options[OPTION_GRID_SIZE] = "   " + std::to_string(10 + puzzle);
        write_size_byte(state);
    }
    state.current_puzzle = 6;
    state.puzzle_names[6] = "RENAMED SIX";
    // Puzzle 6 lives in record 33, index 1, since 32 + (6 - 1) / 4 = 33 and (6 - 1) % 4 = 1.
    write_puzzle_name(state);
    state.puzzle_options[OPTION_GRID_SIZE] = "   39";
    write_size_byte(state);

    // Clearing the option first proves read_size_byte fetches it from the file and formats 39 with
    // three leading blanks.
    state.puzzle_options[OPTION_GRID_SIZE] = "";
    read_size_byte(state);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   39");

    const std::string record = stored_record(file_bytes(), 33);
    EXPECT_EQ(puzzle_name_in(record, 0), "P5" + std::string(16, ' '));
    EXPECT_EQ(puzzle_name_in(record, 1), "RENAMED SIX" + std::string(7, ' '));
    EXPECT_EQ(puzzle_name_in(record, 2), "P7" + std::string(16, ' '));
    EXPECT_EQ(puzzle_name_in(record, 3), "P8" + std::string(16, ' '));
    // 15 is puzzle 5's own size, 10 + 5, untouched by the write to its neighbour.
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
    // save_settings writes the slots from byte 20, the printer setup at bytes 40 to 44 and the
    // hidden-words flag at byte 72, leaving the count and course name as they were.
    save_settings(state);

    std::string header = stored_record(file_bytes(), 1);
    EXPECT_EQ(header_puzzle_count(header), 1);
    EXPECT_EQ(header_course_name(header), "HISTORY");
    EXPECT_EQ(header.substr(20, 10), "LOWERMODE5");
    // The six-character setup is kept in a five-character slot, and the reopen below still reads
    // it back as "0 60 0".
    EXPECT_EQ(header.substr(40, 5), "0 600");
    EXPECT_EQ(header[72], 'Y');

    // Reopened because file_bytes closed file 1; save_header then changes the course name and must
    // leave the count, slots and flag written by save_settings.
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
    // 350 characters over lines of 74 fill records 7 to 10 (296 characters) and leave 54 for
    // record 11, padded with 20 blanks.
    state.instruction_sets[2] = std::string(350, 'x');
    state.instruction_sets[6] = "Find the words.";
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = "not stored";
    save_instructions(state);

    const std::string bytes = file_bytes();
    for (long record = 7; record <= 10; ++record) EXPECT_EQ(instruction_line(stored_record(bytes, record)), std::string(74, 'x'));
    EXPECT_EQ(instruction_line(stored_record(bytes, 11)), std::string(54, 'x') + std::string(20, ' '));
    // Set n's line k is record 5 * (n - 1) + k + 1: set 2 starts at record 7 and set 6 at record
    // 27.
    EXPECT_EQ(instruction_line(stored_record(bytes, 27)), "Find the words." + std::string(59, ' '));
    EXPECT_EQ(bytes.find("not stored"), std::string::npos);

    open_named("CLASS");
    // On opening, each set is its five lines joined, 370 characters with the blanks kept.
    EXPECT_EQ(state.instruction_sets[2], std::string(350, 'x') + std::string(20, ' '));
    EXPECT_EQ(state.instruction_sets[6], "Find the words." + std::string(355, ' '));
    EXPECT_EQ(state.instruction_sets[1], std::string(370, ' '));
}

// A count outside 0 to 60 is damage: the file's whole puzzles are counted instead (none here).
TEST_F(PuzzleFileIoTest, PuzzleCountOutOfRangeIsBroughtIntoRange) {
    struct Case {
        int16_t stored;
        int16_t opened;
    };
    // 200, 61 and -3 are outside 0 to 60 and the blank image holds no whole puzzle, so they open
    // as 0; 60 and 0 are in range and kept even without their records.
    for (const Case& c : {Case{200, 0}, Case{61, 0}, Case{-3, 0}, Case{60, 60}, Case{0, 0}}) {
        std::string image = new_puzzle_file_image("");
        // Only the count in the first 76 bytes is changed; the rest of the image is written back
        // as it was.
        std::string header = image.substr(0, 76);
        set_header_puzzle_count(header, c.stored);
        write_file("CLASS.PZF", header + image.substr(76));
        open_named("CLASS");
        EXPECT_EQ(state.puzzle_count, c.opened) << c.stored;
        // File 1 is closed on each pass so the next write_file does not go under an open file.
        file_close(1);
    }
}

TEST_F(PuzzleFileIoTest, PuzzleNumbersOutsideTheFileDoNothing) {
    create_and_open();
    // 0, 61 and -1 lie outside puzzles 1 to 60; every call must leave the count, the grid-size
    // option and the file bytes untouched.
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
    // An existing but empty file is treated as a new one: the image with an empty course name is
    // written, and the stale name in state is replaced.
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
    // A missing file is created at the size of the new-file image.
    EXPECT_EQ(read_file("VANISHED.PZF").size(), 3496u);
}

}  // namespace
}  // namespace lm

// ---- a failing puzzle file: one report, nothing lost, a file that stays whole ----

namespace lm {
namespace {

// Adds failing-file cases; hook installs the error handling on state, and shown gathers screens
// whenever a test sets on_waiting.
class PuzzleFileTroubleTest : public PuzzleFileIoTest {
protected:
    // Runs an operation that may put up a notice (each takes a key) and returns its result.
    bool run_operation(const std::function<bool()>& operation) {
        // Three "x" keys let up to three notices be dismissed; the run itself must finish,
        // whatever the operation returns.
        keys("\"x\" \"x\" \"x\"");
        bool result = false;
        EXPECT_TRUE(run([&] { result = operation(); }));
        return result;
    }
    bool screen_showed(const std::string& text) {
        return shown.find(text) != std::string::npos;
    }
    FileFaults& faults() { return machine.files().faults(); }

    // Built from state, which the base fixture has already constructed.
    ErrorHookInstallation hook{state};
    std::string shown;  // every screen shown while the program waited for a key
};

TEST_F(PuzzleFileTroubleTest, AFullDiskGivesOneReportAndTheEntriesAreSavedOnceThereIsRoom) {
    create_and_open();
    start_puzzle(1, "ONE");
    state.word_list[1] = {"CAT", "a pet"};
    front.on_waiting = [&] { shown += screen(); };
    // The first write after this fails with a full disk.
    faults().plan(FileOperation::Write, 1, ERR_DISK_FULL, true);
    EXPECT_FALSE(run_operation([&] { return save_puzzle_words(state); }));
    // One report and no error dialog from the machine, though the save failed.
    EXPECT_EQ(state.puzzle_file_reports, 1);
    EXPECT_EQ(machine.error_dialogs(), 0);
    EXPECT_TRUE(screen_showed("The entries could not be saved to CLASS.PZF:"));
    EXPECT_TRUE(screen_showed("Disk full."));
    EXPECT_EQ(faults().injected(), 1);  // the first failing write ended the save
    // The entry stays in memory after the failed save, so it can be saved later.
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "CAT");

    faults().clear();
    EXPECT_TRUE(run_operation([&] { return save_puzzle_words(state); }));
    // word_record(1, 1) is the record of puzzle 1, entry 1; field 0 is the hidden word padded to
    // 20.
    EXPECT_EQ(word_line_from_record(stored_record(file_bytes(), word_record(1, 1)))[0], "CAT" + std::string(17, ' '));
}

TEST_F(PuzzleFileTroubleTest, ANewPuzzleThatCannotGrowTheFileLeavesTheCountAsItWas) {
    create_and_open();
    start_puzzle(1, "ONE");
    for (long nth : {1L, 2L, 3L}) {  // the 60 word records, the name record, the count
        faults().plan(FileOperation::Write, nth, ERR_DISK_FULL, true);
        // Cleared so each pass puts up its own notice.
        state.puzzle_file_trouble_told = false;
        state.current_puzzle = 2;
        state.puzzle_names[2] = "TWO";
        EXPECT_FALSE(run_operation([&] { return load_puzzle_words(state); })) << nth;
        // Whichever of the three writes fails, the count stays 1 both in memory and in record 1.
        EXPECT_EQ(state.puzzle_count, 1) << nth;
        faults().clear();
        file_close(1);
        EXPECT_EQ(header_puzzle_count(stored_record(read_file("CLASS.PZF"), 1)), 1) << nth;
        // Reopened because file_close above left file 1 shut.
        open_named("CLASS");
    }
    // Once there is room, the next save of the new puzzle adds it whole, the count last.
    state.current_puzzle = 2;
    state.puzzle_names[2] = "TWO";
    // The word list is emptied so only the EMU entry is saved for puzzle 2.
    state.word_list.fill({"", ""});
    state.word_list[1] = {"EMU", "a bird"};
    EXPECT_TRUE(run_operation([&] { return save_puzzle_words(state); }));
    EXPECT_EQ(state.puzzle_count, 2);
    const std::string bytes = file_bytes();
    EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 2);
    // Only a lower bound on the length is checked here.
    EXPECT_GE(bytes.size(), static_cast<size_t>(puzzle_file_length(2)));
    EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 1), "TWO" + std::string(15, ' '));
    EXPECT_EQ(word_line_from_record(stored_record(bytes, word_record(2, 1)))[0], "EMU" + std::string(17, ' '));
}

// A part changed in memory whose save failed (a full disk) is written by the next save, of
// whatever kind: the entries' save, or the save of another part.
struct UnsavedPartCase {
    // Label used in the failure messages and to skip a part's own save in the pairing loop.
    const char* part;
    std::function<void(ProgramState&)> change;
    std::function<bool(ProgramState&)> save;
    // Given records 1, 7 and 32 in that order, it tells whether the part reached its record.
    std::function<bool(const std::string& record_1, const std::string& record_7, const std::string& record_32)> saved;
};

// Each part is checked in the record it is stored in: the header in 1, set 2's first line in 7,
// and puzzle 1's name and size in 32.
const std::vector<UnsavedPartCase> UNSAVED_PARTS = {
    {"course name", [](ProgramState& s) { s.header_names[HEADER_COURSE_NAME] = "ZOOLOGY"; }, save_header,
     [](const std::string& r1, const std::string&, const std::string&) { return header_course_name(r1) == "ZOOLOGY"; }},
    {"puzzle name", [](ProgramState& s) { s.puzzle_names[1] = "MAMMALS"; }, write_puzzle_name,
     [](const std::string&, const std::string&, const std::string& r32) {
         // "MAMMALS" is seven characters, padded with 11 blanks to the 18 of a name.
         return puzzle_name_in(r32, 0) == "MAMMALS" + std::string(11, ' ');
     }},
    {"grid size", [](ProgramState& s) { s.puzzle_options[OPTION_GRID_SIZE] = "   12"; }, write_size_byte,
     [](const std::string&, const std::string&, const std::string& r32) { return grid_size_byte_in(r32, 0) == 12; }},
    {"settings",
     [](ProgramState& s) {
         s.puzzle_options[OPTION_DIFFICULTY] = "MODE4";
         s.instruction_sets[2] = "Work in pairs.";
     },
     save_settings,
     [](const std::string& r1, const std::string& r7, const std::string&) {
         // setting_slot(r1, 2) is the slot at bytes 25 to 29, where MODE5 appeared in the settings
         // test.
         return setting_slot(r1, 2) == "MODE4" && instruction_line(r7) == "Work in pairs." + std::string(60, ' ');
     }},
};

TEST_F(PuzzleFileTroubleTest, APartAFailedSaveLeftIsWrittenByTheNextSave) {
    // The next saves tried are the entries' save and each part's own save, five in all.
    std::vector<std::pair<std::string, std::function<bool(ProgramState&)>>> next_saves = {
        {"the entries", save_puzzle_words}};
    for (const UnsavedPartCase& other : UNSAVED_PARTS) next_saves.emplace_back(other.part, other.save);
    // Each of the four parts is paired with the four saves other than its own, sixteen cases.
    for (const UnsavedPartCase& part : UNSAVED_PARTS) {
        for (const auto& [next_part, next_save] : next_saves) {
            if (next_part == part.part) continue;  // that save writes its part anyway
            const std::string label = std::string(part.part) + ", then the save of " + next_part;
            // A new file and a fresh state for every pair, so no earlier case can satisfy this
            // one's check.
            std::filesystem::remove(dir() / "CLASS.PZF");
            state = ProgramState{};
            create_and_open();
            start_puzzle(1, "ONE");
            // The part's own save fails at its first write, leaving the change only in memory.
            faults().plan(FileOperation::Write, 1, ERR_DISK_FULL, true);
            part.change(state);
            EXPECT_FALSE(run_operation([&] { return part.save(state); })) << label;
            faults().clear();
            // Cleared so the next save is not kept from putting up its notice.
            state.puzzle_file_trouble_told = false;
            EXPECT_TRUE(run_operation([&] { return next_save(state); })) << label;
            const std::string bytes = file_bytes();
            EXPECT_TRUE(part.saved(stored_record(bytes, 1), stored_record(bytes, instruction_record(2, 1)),
                                   stored_record(bytes, 32)))
                << label;
        }
    }
}

// A new puzzle that could not join the file stays listed under its name, and joins at the next
// save; a new puzzle started after it was left without being saved takes its place.
TEST_F(PuzzleFileTroubleTest, ANewPuzzleThatCouldNotJoinTheFileKeepsItsName) {
    create_and_open();
    start_puzzle(1, "ONE");
    faults().plan(FileOperation::Write, 1, ERR_DISK_FULL, true);
    state.current_puzzle = 2;
    state.puzzle_names[2] = "TWO";
    // Puzzle 2 cannot join the file: the count stays 1, yet the puzzle is still listed under its
    // name as the one to add.
    EXPECT_FALSE(run_operation([&] { return load_puzzle_words(state); }));
    EXPECT_EQ(state.puzzle_count, 1);
    EXPECT_EQ(puzzle_to_add(state), 2);
    EXPECT_EQ(puzzles_listed(state), 2);
    faults().clear();

    // Left unsaved for a new puzzle of another name: that one is puzzle 2.
    state.current_puzzle = 3;
    state.puzzle_names[3] = "THREE";
    // Puzzle 3 is started while 2 is pending and takes its place: it becomes puzzle 2, and its
    // name goes to index 1 of record 32.
    EXPECT_TRUE(run_operation([&] { return load_puzzle_words(state); }));
    EXPECT_EQ(state.current_puzzle, 2);
    EXPECT_EQ(state.puzzle_count, 2);
    EXPECT_EQ(puzzles_listed(state), 2);
    const std::string bytes = file_bytes();
    EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 2);
    EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 1), "THREE" + std::string(13, ' '));
}

// Each part reaches the file in one write: the entries, a name record, record 1 with the
// instruction sets; the count is written last, after the records it covers.
TEST_F(PuzzleFileTroubleTest, EachPartOfASaveIsOneWriteAndTheCountComesLast) {
    create_and_open();
    start_puzzle(1, "ONE");
    faults().plan(FileOperation::Write, 1, ERR_DISK_FULL, true);
    // A failed settings save and a failed join leave the next entries' save three writes to make.
    run_operation([&] { return save_settings(state); });
    state.current_puzzle = 2;
    state.puzzle_names[2] = "TWO";
    run_operation([&] { return load_puzzle_words(state); });
    faults().clear();
    state.word_list[1] = {"EMU", ""};
    for (long nth : {1L, 2L, 3L}) {  // each write fails in turn: nothing after it is written
        faults().plan(FileOperation::Write, nth, ERR_DISK_FULL, false);
        state.puzzle_file_trouble_told = false;
        // Writes are counted from here so the attempts of this save alone are compared.
        const long writes_before = faults().count(FileOperation::Write);
        EXPECT_FALSE(run_operation([&] { return save_puzzle_words(state); })) << nth;
        // The failing write is the last one attempted: when write nth fails, exactly nth writes
        // were tried.
        EXPECT_EQ(faults().count(FileOperation::Write) - writes_before, nth) << nth;
        // The count stays 1 even when the third write, the one carrying it, fails.
        EXPECT_EQ(state.puzzle_count, 1) << nth;
    }
    faults().clear();
    const long writes_before = faults().count(FileOperation::Write);
    EXPECT_TRUE(run_operation([&] { return save_puzzle_words(state); }));
    // Exactly three writes once there is room: one for each part, none repeated.
    EXPECT_EQ(faults().count(FileOperation::Write) - writes_before, 3);
    const std::string bytes = file_bytes();
    EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 2);
    EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 1), "TWO" + std::string(15, ' '));
    EXPECT_EQ(word_line_from_record(stored_record(bytes, word_record(2, 1)))[0], "EMU" + std::string(17, ' '));
}

TEST_F(PuzzleFileTroubleTest, AReadOnlyFileIsToldWhenOpenedAndEverySaveSaysSo) {
    create_and_open();
    start_puzzle(1, "ONE");
    file_close(1);
    // Opens of the file from here on are read-only.
    faults().open_read_only(true);
    front.on_waiting = [&] { shown += screen(); };
    ASSERT_TRUE(run([&] {
        // One key dismisses the notice the open puts up.
        keys("\"x\"");
        open_named("CLASS");
    }));
    EXPECT_TRUE(screen_showed("CLASS.PZF can only be read, not written."));
    state.current_puzzle = 1;
    state.word_list[1] = {"CAT", ""};
    shown.clear();
    EXPECT_FALSE(run_operation([&] { return save_puzzle_words(state); }));
    // One report for the failed save, with the system's reason on screen and no error dialog.
    EXPECT_EQ(state.puzzle_file_reports, 1);
    EXPECT_TRUE(screen_showed("Permission denied."));
    EXPECT_EQ(machine.error_dialogs(), 0);
}

struct NameTrouble {
    const char* case_name;
    std::function<void(const std::filesystem::path&)> spoil;
    const char* told;
};

TEST_F(PuzzleFileTroubleTest, AFileRemovedOrReplacedWhileOpenIsWrittenBackWhole) {
    // Two ways the name can be spoiled while file 1 is open, each with the words its notice must
    // show.
    const std::vector<NameTrouble> cases = {
        {"removed", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, "was removed"},
        {"replaced by a restored copy",
         [](const std::filesystem::path& file) {
             std::filesystem::remove(file);
             std::ofstream(file, std::ios::binary) << "an older copy";
         },
         "was replaced by another file"},
    };
    for (const NameTrouble& trouble : cases) {
        std::filesystem::remove(dir() / "CLASS.PZF");
        shown.clear();
        create_and_open();
        start_puzzle(1, "ONE");
        start_puzzle(2, "TWO");
        state.word_list[7] = {"OWL", "hoots"};
        // Done after two puzzles are in the file and an entry is changed in memory.
        trouble.spoil(dir() / "CLASS.PZF");
        // What the file holds while the notice is up: a kill then must not lose what it calls saved.
        std::string held_when_told;
        front.on_waiting = [&] {
            shown += screen();
            if (screen().find("your changes are saved into it.") != std::string::npos) held_when_told = read_file("CLASS.PZF");
        };
        // The save succeeds despite the spoiled name.
        EXPECT_TRUE(run_operation([&] { return save_puzzle_words(state); })) << trouble.case_name;
        EXPECT_TRUE(screen_showed(trouble.told)) << trouble.case_name;
        EXPECT_NE(held_when_told.find("OWL"), std::string::npos) << trouble.case_name;
        const std::string bytes = file_bytes();
        // Exactly two puzzles long, so the short "an older copy" text is entirely replaced.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(puzzle_file_length(2))) << trouble.case_name;
        EXPECT_EQ(header_puzzle_count(stored_record(bytes, 1)), 2);
        EXPECT_EQ(puzzle_name_in(stored_record(bytes, 32), 0), "ONE" + std::string(15, ' '));
        EXPECT_EQ(word_line_from_record(stored_record(bytes, word_record(2, 7)))[0], "OWL" + std::string(17, ' '));
        // The temporary file of the write-back is gone: the folder holds the puzzle file alone.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), std::filesystem::directory_iterator()), 1);
    }
}

// Written back whole, but the save's own write fails after it: the notice does not call the
// changes saved, and the failure is reported with its cause.
TEST_F(PuzzleFileTroubleTest, AWriteBackFollowedByAFailedSaveDoesNotCallTheChangesSaved) {
    create_and_open();
    start_puzzle(1, "ONE");
    state.word_list[1] = {"OWL", "hoots"};
    // Removed while open, so this save begins with a write-back.
    std::filesystem::remove(dir() / "CLASS.PZF");
    front.on_waiting = [&] { shown += screen(); };
    faults().plan(FileOperation::Write, 2, ERR_DISK_FULL, true);  // the write-back's write goes through
    // The entries' own write fails, so the save reports failure.
    EXPECT_FALSE(run_operation([&] { return save_puzzle_words(state); }));
    faults().clear();
    EXPECT_TRUE(screen_showed("CLASS.PZF was removed while it was open."));
    EXPECT_TRUE(screen_showed("but not all of your changes could be saved into it."));
    EXPECT_FALSE(screen_showed("your changes are saved into it."));
    EXPECT_TRUE(screen_showed("The entries could not be saved to CLASS.PZF:"));
    EXPECT_TRUE(screen_showed("Disk full."));
    // OWL is absent, so the failed write did not reach the file.
    EXPECT_EQ(file_bytes().find("OWL"), std::string::npos);
}

// Another user's file that took the name, one we may write but not replace keeping its owner, is
// never written into: the open copy goes to a file of our own put in its place. When that file's
// sync fails, the save fails with its cause, and the other file is left as it was, so the notice
// never says the open copy went over it. Written as the user nobody, whose syncs all fail, in a
// process of its own.
TEST_F(PuzzleFileTroubleTest, AWriteBackThatFailsLeavesAnotherUsersFileUnderTheNameAsItWas) {
    // other_users provides an owner account and a writer account; without them the test is
    // skipped.
    const auto users = test::other_users();
    if (!users) GTEST_SKIP() << test::NEEDS_OTHER_USERS;
    create_and_open();
    start_puzzle(1, "ONE");
    state.word_list[1] = {"OWL", "hoots"};
    const std::filesystem::path file = dir() / "CLASS.PZF";
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << "another teacher's file";
    // The file belongs to the owner and is writable by all, and the folder is open to all, so the
    // writer can put a file of its own in its place.
    ASSERT_EQ(::chown(file.c_str(), users->owner.uid, users->owner.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
    front.on_waiting = [&] { shown += screen(); };
    // Runs the save as the writer in a child process; each bit of the status marks a broken
    // expectation, so 0 means all held.
    const int status = test::exit_status_as(users->writer, [&] {
        // Every fsync fails with EIO; 253 is returned if that cannot be set up, which fails the
        // check on the status.
        if (!test::refuse_calls(__NR_fsync, EIO)) return 253;
        const bool saved = run_operation([&] { return save_puzzle_words(state); });
        return (saved ? 1 : 0) | (screen_showed("The entries could not be saved to CLASS.PZF:") ? 0 : 2) |
               (screen_showed("went over that file") ? 4 : 0) | (screen_showed("written back whole") ? 8 : 0) |
               (screen_showed("Device I/O error.") ? 0 : 16);
    });
    ::chmod(dir().c_str(), 0755);
    EXPECT_EQ(status, 0);
    // The other user's file keeps its text, and no temporary file is left beside it.
    EXPECT_EQ(read_file("CLASS.PZF"), "another teacher's file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), std::filesystem::directory_iterator()), 1);
}

TEST_F(PuzzleFileTroubleTest, AFolderInTheWayFailsTheSaveUntilItIsGone) {
    create_and_open();
    start_puzzle(1, "ONE");
    state.word_list[1] = {"CAT", ""};
    std::filesystem::remove(dir() / "CLASS.PZF");
    // A folder takes the file's name, so the save cannot open it.
    std::filesystem::create_directory(dir() / "CLASS.PZF");
    EXPECT_FALSE(run_operation([&] { return save_puzzle_words(state); }));
    EXPECT_EQ(state.puzzle_file_reports, 1);
    // The failure is recorded as ERR_PATH_FILE_ACCESS.
    EXPECT_EQ(state.puzzle_file_error, ERR_PATH_FILE_ACCESS);

    std::filesystem::remove(dir() / "CLASS.PZF");
    // Cleared so the retry is not kept from putting up its notice.
    state.puzzle_file_trouble_told = false;
    EXPECT_TRUE(run_operation([&] { return save_puzzle_words(state); }));
    const std::string bytes = file_bytes();
    // Once the folder is gone, the save recreates the file at the length of one puzzle with the
    // entry in it.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(puzzle_file_length(1)));
    EXPECT_EQ(word_line_from_record(stored_record(bytes, word_record(1, 1)))[0], "CAT" + std::string(17, ' '));
}

TEST_F(PuzzleFileTroubleTest, ADamagedCountIsTakenFromTheWholePuzzlesTheFileHolds) {
    create_and_open();
    for (int puzzle = 1; puzzle <= 3; ++puzzle) start_puzzle(puzzle, "P" + std::to_string(puzzle));
    std::string bytes = file_bytes();
    bytes[1] = static_cast<char>(bytes[1] ^ 0x80);  // one flipped bit: 3 becomes -32765
    write_file("CLASS.PZF", bytes);
    ASSERT_EQ(header_puzzle_count(bytes.substr(0, 76)), -32765);
    open_named("CLASS");
    // The damaged count is replaced by the three whole puzzles the file's length holds.
    EXPECT_EQ(state.puzzle_count, 3);
    // 200 is out of range, and a length of two puzzles plus 75 bytes holds only two whole puzzles.
    EXPECT_EQ(puzzle_count_in_file(200, puzzle_file_length(2) + 75), 2);
    // 100 bytes hold no whole puzzle.
    EXPECT_EQ(puzzle_count_in_file(-1, 100), 0);
    // A length for 70 puzzles still gives 60.
    EXPECT_EQ(puzzle_count_in_file(-1, puzzle_file_length(70)), 60);
    // An in-range count is kept even when the length holds no puzzle.
    EXPECT_EQ(puzzle_count_in_file(5, 0), 5);
}

TEST_F(PuzzleFileTroubleTest, CopiesReadFromTheFileStayWithinWhatTheOptionsMenuAllows) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"32767", "   99"}, {"99999", "   99"}, {"-3276", "   -9"}, {"   12", "   12"}, {"   -9", "   -9"},
        {"    1", "    1"}, {"  100", "   99"}, {"1E555", "   99"}, {"9E999", "   99"}, {"1D999", "   99"},
        {"-1E99", "   -9"}, {"  1E1", "   10"}, {"  2.5", "    2"}, {"     ", "    0"}, {"ABCDE", "    0"}};
    // The cases come out between -9 and 99, right-aligned in five: larger values and exponent
    // forms go to the nearest end, 2.5 goes to 2, and blanks or letters give 0.
    for (const auto& [stored, read] : cases) EXPECT_EQ(copies_from_slot(stored), read) << stored;
    // What the program writes (three blanks and the field's two characters) reads back unchanged.
    for (int copies = MIN_COPIES; copies <= MAX_COPIES; ++copies) {
        // "##" gives two characters, and three blanks make up the five of a slot.
        const std::string written = "   " + text_format_using("##", {double(copies)});
        EXPECT_EQ(copies_from_slot(written), written);
    }
    create_and_open();
    std::string bytes = file_bytes();
    // Slot 8 starts at byte 20 + 7 * 5 = 55.
    bytes.replace(20 + 7 * 5, 5, "32767");  // slot 8
    write_file("CLASS.PZF", bytes);
    open_named("CLASS");
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "   99");
}

TEST_F(PuzzleFileTroubleTest, CopiesWithAnExponentOpenWithoutAnError) {
    create_and_open();
    front.on_waiting = [&] { shown += screen(); };
    // Each exponent form must open to 99 with no report, no error dialog and no Overflow on
    // screen.
    for (const std::string stored : {"1E555", "9E999", "1D999"}) {
        std::string bytes = file_bytes();
        bytes.replace(20 + 7 * 5, 5, stored);  // slot 8
        write_file("CLASS.PZF", bytes);
        keys("\"x\"");
        EXPECT_TRUE(run([&] { open_named("CLASS"); }));
        EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "   99") << stored;
        EXPECT_EQ(state.puzzle_file_reports, 0) << stored;
        EXPECT_EQ(machine.error_dialogs(), 0) << stored;
        EXPECT_FALSE(screen_showed("Overflow")) << stored;
    }
}

}  // namespace
}  // namespace lm
