// Whole runs from the title screen: choosing or creating the puzzle file, choosing or starting a
// puzzle, editing it, and leaving through the exit menu (quit or restart).
#include "shell/open_puzzle_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "puzzle/puzzle_file.h"
#include "shell/run_program.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// Resizes the text to exactly width characters: shorter text is padded with blanks and longer text
// is cut. It matches the fixed-width fields the program stores, so padded("Puzzle no. 1", 18)
// gives the 12 characters plus 6 blanks.
std::string padded(const std::string& text, size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// Each test feeds one key script through the real title, welcome, file chooser and editor. It then
// inspects the shared ProgramState, the screen or the written file.
class PuzzleSessionTest : public test::ConsoleTest {
protected:
    // The whole program with the file selection and the editor after the welcome screen.
    bool run_whole_program(const std::string& script) {
        keys(script);
        // The tests that end by quitting expect true and exit status 0. The tests whose script
        // runs out while the program still waits for a key expect false, and they check the screen
        // and state as they were left.
        return run([&] { run_program(state, [](ProgramState& s) { choose_puzzle_file_and_edit(s); }); });
    }

    std::string record(const std::string& file, long n) const {
        // Records are numbered from 1, so record n starts at byte (n - 1) * PUZZLE_RECORD_LENGTH.
        // With the 76-character records checked below, record 47 starts at byte 3496.
        return read_file(file).substr(static_cast<size_t>((n - 1) * PUZZLE_RECORD_LENGTH), PUZZLE_RECORD_LENGTH);
    }

    ProgramState state;
};

// Title (any key), welcome (ENTER).
const std::string START = R"("x" ENTER )";

TEST_F(PuzzleSessionTest, FirstFileAndFirstPuzzleThenQuitSavesTheEntries) {
    // No puzzle file exists yet, so the new-file dialog opens without a chooser. ENTER takes the
    // name and TAB accepts the course. F1 keeps the proposed puzzle name, and ESC then "3" quits
    // from the exit menu.
    EXPECT_TRUE(run_whole_program(START + R"("class" ENTER "Biology" TAB )"  // new-file dialog at once
                                          R"(UNTIL "**Start new puzzle**" ENTER F1 )"  // the proposed name
                                          R"("CAT" ENTER "a small pet" ENTER "DOG" ESC "3")"));
    EXPECT_EQ(exit_status(), 0);
    const std::string file = read_file("CLASS.PZF");
    // The whole file is written at its full size of 106 records of 76 characters. The first word
    // lands in record 47, right after the 46 records before it.
    ASSERT_EQ(file.size(), static_cast<size_t>((46 + 60) * 76));
    EXPECT_EQ(header_puzzle_count(record("CLASS.PZF", 1)), 1);
    EXPECT_EQ(header_course_name(record("CLASS.PZF", 1)), "Biology");
    // A word record is a 20-character hidden-word field, a 54-character clue field and 2 trailing
    // blanks. For example, 3 + 17 = 20 and 11 + 43 = 54, for 76 in all.
    EXPECT_EQ(record("CLASS.PZF", 47), "CAT" + std::string(17, ' ') + "a small pet" + std::string(43, ' ') + "  ");
    EXPECT_EQ(record("CLASS.PZF", 48), "DOG" + std::string(73, ' '));
    EXPECT_EQ(puzzle_name_in(record("CLASS.PZF", 32), 0), padded("Puzzle no. 1", 18));
}

TEST_F(PuzzleSessionTest, EditorStartsOnTheFirstLineWithNamesLegendAndPage) {
    // The script ends right after F1, so run reports false and the editor is left waiting on its
    // first screen.
    EXPECT_FALSE(run_whole_program(START + R"("class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1)"));
    EXPECT_EQ(row(1), "        CLASS              Biology          Puzzle no. 1        Page 1 of 4");
    EXPECT_EQ(row(3), "║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║");
    EXPECT_EQ(row(5), "║ 1│                    │                                                      ║");
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
    EXPECT_EQ(state.word_line, 1);
    EXPECT_EQ(state.word_column, 0);
    EXPECT_EQ(state.legend_shown, 1);
    EXPECT_EQ(state.header_names[HEADER_PUZZLE_NAME], padded("Puzzle no. 1", 18));
    EXPECT_EQ(attr_at(5, 5), 0x30);
    EXPECT_EQ(screen_cursor_row(), 5);
    EXPECT_EQ(screen_cursor_col(), 5);
}

TEST_F(PuzzleSessionTest, ExitMenuLoadNewFileSavesAndStartsOverAtTheTitle) {
    // ESC then "1" chooses "Load new file". The entries are saved and the program starts over at
    // the title.
    EXPECT_FALSE(run_whole_program(START + R"("class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 )"
                                           R"("CAT" ENTER "a small pet" ESC "1")"));
    // Back at the title screen, everything reset.
    EXPECT_NE(screen().find("By Noel Varden"), std::string::npos) << screen();
    // The restart clears the word list, the legend flag and the file name, but the saved record on
    // disk keeps CAT.
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "");
    EXPECT_EQ(state.legend_shown, 0);
    EXPECT_EQ(state.header_names[HEADER_FILE_NAME], "");
    EXPECT_EQ(record("CLASS.PZF", 47), "CAT" + std::string(17, ' ') + "a small pet" + std::string(43, ' ') + "  ");
}

TEST_F(PuzzleSessionTest, AfterARestartTheSavedPuzzleIsChosenFromTheListedFile) {
    // The second START follows the restart. The existing CLASS file is now listed, so it is chosen
    // with ENTER instead of through the new-file dialog.
    EXPECT_FALSE(run_whole_program(START + R"("class" ENTER "Biology" TAB UNTIL "**Start new puzzle**" ENTER F1 )"
                                           R"("CAT" ESC "1" )" +
                                   START + R"(UNTIL "CLASS" ENTER UNTIL "Puzzle no. 1" ENTER "B")"));
    EXPECT_EQ(row(5), "║ 1│BAT                 │                                                      ║");
    // The course name is shown centred in an 18-character field that starts at column 22 of row 1.
    EXPECT_EQ(text_at(1, 22, 18), "      Biology     ");
    EXPECT_EQ(state.puzzle_count, 1);
    EXPECT_EQ(state.current_puzzle, 1);
}

TEST_F(PuzzleSessionTest, NewFileFromTheChooserCancelledShowsTheChooserAgain) {
    write_file("OLD.PZF", new_puzzle_file_image("History"));
    // TAB in the chooser opens the new-file dialog and ESC cancels it. The chooser then comes
    // back, and ENTER picks the listed OLD file.
    EXPECT_FALSE(run_whole_program(START + R"(UNTIL "OLD" TAB UNTIL "OPENING NEW FILE." ESC )"
                                           R"(UNTIL "Press [TAB] to start new file" ENTER )"
                                           R"(UNTIL "**Start new puzzle**" ENTER F1 "W")"));
    EXPECT_EQ(state.header_names[HEADER_FILE_NAME], "OLD");
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "History");
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "");
    // The editor's text field is 20 characters wide, so the single typed "W" is padded with 19
    // blanks.
    EXPECT_EQ(state.edit_text, padded("W", 20));
    // Starting a new puzzle writes the count of 1 into the header right away, before any quit or
    // save.
    EXPECT_EQ(header_puzzle_count(record("OLD.PZF", 1)), 1);
}

TEST_F(PuzzleSessionTest, NewFileFromTheChooserIsOpenedAtOnce) {
    write_file("OLD.PZF", new_puzzle_file_image("History"));
    EXPECT_FALSE(run_whole_program(START + R"(UNTIL "OLD" TAB UNTIL "OPENING NEW FILE." "new" ENTER "Art" TAB )"
                                           R"(UNTIL "**Start new puzzle**" ENTER F1 "W")"));
    // The lower-case name typed in the dialog is stored upper-case, and the new file is opened
    // without going back to the chooser.
    EXPECT_EQ(state.header_names[HEADER_FILE_NAME], "NEW");
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "Art");
    EXPECT_EQ(header_puzzle_count(record("NEW.PZF", 1)), 1);
    // OLD keeps a count of 0, which shows that the new puzzle went only into NEW.
    EXPECT_EQ(header_puzzle_count(record("OLD.PZF", 1)), 0);
}

// A listed file that can no longer be opened (here it became a named pipe after the listing):
// the error box reports it, and the user chooses again from a fresh listing instead of going on
// with no file open.
TEST_F(PuzzleSessionTest, AFileThatFailsToOpenLeadsBackToTheChooser) {
    write_file("A.PZF", new_puzzle_file_image("Art"));
    write_file("B.PZF", new_puzzle_file_image("Biology"));
    bool replaced = false;
    // The callback runs while the program waits for a key. Once the chooser's prompt is on row 3,
    // it swaps A.PZF for a named pipe, and the replaced flag makes this happen only once. mkfifo
    // needs a POSIX system.
    front.on_waiting = [&] {
        if (replaced || row(3).find("Press [TAB] to start new file") == std::string::npos) return;
        std::filesystem::remove(dir() / "A.PZF");
        ASSERT_EQ(::mkfifo((dir() / "A.PZF").c_str(), 0666), 0);
        replaced = true;
    };
    // The first ENTER picks A, which now fails to open, and the error box offers a second choice.
    // After the fresh listing, the second ENTER ends on B, as the checks below show.
    EXPECT_FALSE(run_whole_program(START + R"(UNTIL "Press [TAB] to start new file" ENTER UNTIL "Choose the file again" ENTER )"
                                           R"(UNTIL "Press [TAB] to start new file" ENTER )"
                                           R"(UNTIL "**Start new puzzle**" ENTER F1 "W")"));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(state.header_names[HEADER_FILE_NAME], "B");
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "Biology");
    EXPECT_EQ(header_puzzle_count(record("B.PZF", 1)), 1);
}

TEST_F(PuzzleSessionTest, CancellingTheFirstNewFileEndsTheProgram) {
    // With no files yet, ESC in the very first new-file dialog leaves the program through the
    // normal exit with status 0, and no file is created.
    EXPECT_TRUE(run_whole_program(START + "UNTIL \"OPENING NEW FILE.\" ESC"));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir() / "CLASS.PZF"));
}

}  // namespace
}  // namespace lm
