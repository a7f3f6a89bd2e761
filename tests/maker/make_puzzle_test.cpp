/*
 * Tests make_puzzle from start to end on the headless console. The cases cover ESC at each stage
 * (placement, filling, destination menu, name box), TAB to resize or restart, help during
 * placement, a word with no room, filling in the puzzle case around switched-off cells, failure
 * boxes for files that cannot be written, and the pauses of slow and fast speed. Keys are queued
 * before make runs, and make returns false only when it is left waiting for a key. make_from_clock
 * fixes the clock and the seed, so a second run can be compared with the first grid.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "maker_fixture.h"

namespace lm {
namespace {

// These raw keys are pushed with push_key ahead of the scripted keys, so they are read while words
// are still being placed.
const std::string ESC = "\x1b";
const std::string TAB = "\t";
// The explicit length of 2 keeps the leading NUL byte, which a plain string literal would end on.
const std::string F1 = std::string("\0;", 2);

class MakePuzzleTest : public test::MakerTest {
protected:
    MakePuzzleTest() { set_words({"cat", "horse", "sheep", "goat"}); }

    // Makes the puzzle from a fixed clock and seed, so two calls make the same puzzle.
    bool make_from_clock(double clock) {
        front.set_clock(clock);
        machine.set_seed(327680);
        // A fresh MakerState keeps nothing from an earlier run in the same test.
        maker = MakerState{};
        return make();
    }
    bool alert_sounded() const {
        const auto& log = front.log();
        return std::find(log.begin(), log.end(), "tone 1500 1") != log.end();
    }
    void expect_no_output() const {
        EXPECT_TRUE(directory_is_empty());
        EXPECT_TRUE(front.pages().empty());
        // Besides no files and no printed pages, the console must be back at 25 rows.
        EXPECT_EQ(machine.rows(), 25);
    }
};

// ESC during placement stops after the first word's first attempt. It leaves no letters and keeps
// the default " DISK".
TEST_F(MakePuzzleTest, EscWhileWordsArePlacedReturnsAtOnce) {
    set_option(OPTION_GRID_SIZE, "   30");
    machine.push_key(ESC);
    ASSERT_TRUE(make());
    EXPECT_EQ(maker.placement_attempts, 1);
    EXPECT_EQ(letter_count(), 0);
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], " DISK");
    expect_no_output();
}

// With no hidden words, ESC during filling stops after a single letter.
TEST_F(MakePuzzleTest, EscWhileTheGridIsFilledReturnsAtOnce) {
    state.word_list = {};
    machine.push_key(ESC);
    ASSERT_TRUE(make());
    EXPECT_EQ(letter_count(), 1);
    expect_no_output();
}

TEST_F(MakePuzzleTest, EscOnTheDestinationMenuKeepsTheDestinationLastChosen) {
    keys("DOWN ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(letter_count(), 100);
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], "HTML1");
    expect_no_output();
}

// ESC in the name box returns to the menu with no name recorded, and the second ESC leaves the
// menu.
TEST_F(MakePuzzleTest, EscInTheNameBoxGoesBackToTheMenu) {
    keys("ENTER \"notes\" ESC ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(maker.output_file_name, "");
    expect_no_output();
}

// TAB during placement opens the size box. "7" and ENTER restart the puzzle at 7 x 7: 49 letters,
// all four words placed again.
TEST_F(MakePuzzleTest, TabThenEnterMakesThePuzzleAgainAtTheNewSize) {
    machine.push_key(TAB);
    keys("\"7\" ENTER ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "    7");
    EXPECT_EQ(maker.grid_size, 7);
    EXPECT_EQ(letter_count(), 49);
    EXPECT_EQ(maker.word_count, 4);
    EXPECT_EQ(row(9), "                   ╔═════════════╗ ▄");  // the 7 x 7 frame
}

// ENTER on an untouched box keeps size 10 but still restarts. The count passes 4: one attempt for
// the first word before TAB, then at least one for each of the four words.
TEST_F(MakePuzzleTest, EnterWithTheSameSizeStillStartsAgain) {
    machine.push_key(TAB);
    keys("ENTER ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   10");
    EXPECT_GT(maker.placement_attempts, 4);  // the first word's first attempt, then all words again
    EXPECT_EQ(letter_count(), 100);
}

// The first run just leaves at the menu. The second presses TAB, cancels the size box with ESC and
// then leaves the menu. With the same clock and seed, cancelling leaves the grid and the size as
// they were.
TEST_F(MakePuzzleTest, TabThenEscLeavesThePuzzleAsItWouldHaveBeen) {
    keys("ESC");
    ASSERT_TRUE(make_from_clock(40000));
    const std::vector<std::string> plain = grid();

    machine.push_key(TAB);
    keys("ESC ESC");
    ASSERT_TRUE(make_from_clock(40000));
    EXPECT_EQ(grid(), plain);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   10");
}

// "3" is below 5, so the alert sounds and the box asks again, showing 10 once more. The first
// snapshot is the box before anything is typed. ESC keeps size 10, and the puzzle is completed.
TEST_F(MakePuzzleTest, SizeOutsideTheRangeSoundsTheAlertAndAsksAgain) {
    std::vector<std::string> snaps;
    front.output = [&](const std::string& snap) { snaps.push_back(snap); };
    machine.push_key(TAB);
    keys("SNAP \"3\" ESC SNAP ESC ESC");
    ASSERT_TRUE(make());
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_NE(snaps[0].find("Enter new size. 5-39"), std::string::npos);
    EXPECT_NE(snaps[1].find("   or press [ESC]   ║"), std::string::npos);
    EXPECT_NE(snaps[1].find("║         10         ║"), std::string::npos) << snaps[1];
    EXPECT_TRUE(alert_sounded());
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   10");
    EXPECT_EQ(letter_count(), 100);
}

// F1 during placement shows help on its own page. After ESC, the same clock and seed still give
// the same grid as the run without help.
TEST_F(MakePuzzleTest, HelpDuringPlacementLeavesThePuzzleAsItWouldHaveBeen) {
    keys("ESC");
    ASSERT_TRUE(make_from_clock(40000));
    const std::vector<std::string> plain = grid();

    std::vector<std::string> snaps;
    front.output = [&](const std::string& snap) { snaps.push_back(snap); };
    machine.push_key(F1);
    keys("SNAP ESC ESC");
    ASSERT_TRUE(make_from_clock(40000));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_NE(snaps[0].find("page 3"), std::string::npos) << "help shows on its own page";
    EXPECT_EQ(grid(), plain);
}

// Six letters cannot fit a 5 x 5 grid under MODE1. The alert sounds, a box names the word in
// capitals and explains, no letters stay in the square, and ESC leaves with no output.
TEST_F(MakePuzzleTest, WordWithNoRoomIsReportedAndEscLeaves) {
    set_words({"abcdef"});
    set_option(OPTION_GRID_SIZE, "    5");
    set_option(OPTION_DIFFICULTY, "MODE1");
    keys("ESC");
    ASSERT_TRUE(make());
    EXPECT_TRUE(alert_sounded());
    EXPECT_EQ(text_at(5, 56, 20), "       ABCDEF       ");
    EXPECT_EQ(text_at(7, 56, 20), "No room left for it.");
    EXPECT_EQ(text_at(8, 56, 20), "Use a larger grid or");
    EXPECT_EQ(text_at(9, 56, 20), " fewer hidden words.");
    EXPECT_EQ(letter_count(), 0);
    expect_no_output();
}

// At the no-room box, F1 opens help and ESC closes it. TAB and "6" then resize to 6, where the
// word fits.
TEST_F(MakePuzzleTest, WordWithNoRoomFitsAfterALargerSize) {
    set_words({"abcdef"});
    set_option(OPTION_GRID_SIZE, "    5");
    set_option(OPTION_DIFFICULTY, "MODE1");
    keys("F1 ESC TAB \"6\" ENTER ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "    6");
    EXPECT_EQ(maker.grid_size, 6);
    EXPECT_EQ(maker.puzzle_entries[1].entry_location[0], 'A');
    // The part of the entry location after its first character is read as a row number, and that
    // grid row must spell the word.
    const int row = std::stoi(maker.puzzle_entries[1].entry_location.substr(1));
    EXPECT_EQ(grid()[static_cast<size_t>(row - 1)], "ABCDEF");
}

// With the LOWER puzzle case, filling uses lowercase letters. The two switched-off cells stay '-',
// so 100 - 2 = 98 letters are left.
TEST_F(MakePuzzleTest, FillUsesThePuzzleCaseAndLeavesSwitchedOffCellsAlone) {
    set_option(OPTION_PUZZLE_CASE, "LOWER");
    state.grid_map_in_use = 1;
    state.grid_map_columns[4][2] = '-';  // row 3, column 4
    state.grid_map_columns[5][2] = '-';
    keys("ESC");
    ASSERT_TRUE(make());
    EXPECT_EQ(maker.cell(3, 4), '-');
    EXPECT_EQ(maker.cell(3, 5), '-');
    EXPECT_EQ(letter_count(), 98);
    for (const std::string& row : grid())
        for (char c : row) EXPECT_TRUE(c == '-' || (c >= 'a' && c <= 'z')) << row;
    // With a cell width of 2, column 4's letter stands at grid_left + 4*2 + 1. Three screen
    // columns from there must stay blank.
    EXPECT_EQ(text_at(maker.frame_top + 3, maker.grid_left + 4 * 2 + 1, 3), "   ") << "switched-off cells stay blank";
}

// Even with no hidden words, filling draws its letters in the grid's attribute, in colour and in
// black and white.
TEST_F(MakePuzzleTest, FillDrawsInTheGridsColoursEvenWithoutHiddenWords) {
    state.word_list = {};
    for (int color : {1, 0}) {
        state.color_display = color;
        keys("ESC");
        ASSERT_TRUE(make());
        EXPECT_EQ(attr_at(maker.frame_top + 1, maker.grid_left + 3), color != 0 ? 0x1F : 0x07);
        EXPECT_EQ(attr_at(maker.frame_top + 10, maker.grid_left + 21), color != 0 ? 0x1F : 0x07);
    }
}

TEST_F(MakePuzzleTest, NameOfAFileThatCouldNotBeWrittenIsOfferedAgainAsTyped) {
    // A folder under the file's name makes writing PUZ.TXT fail.
    std::filesystem::create_directory(dir() / "PUZ.TXT");
    std::vector<std::string> snaps;
    front.output = [&](const std::string& snap) { snaps.push_back(snap); };
    // The second ENTER answers the failure box. The name box then opens again holding PUZ and
    // .TXT, and the folder is left in place.
    keys("ENTER \"puz\" ENTER ENTER SNAP ESC ESC");
    ASSERT_TRUE(make());
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_NE(snaps[0].find("║  Enter file name.  ║"), std::string::npos) << snaps[0];
    EXPECT_NE(snaps[0].find("║   PUZ     .TXT     ║"), std::string::npos) << snaps[0];
    EXPECT_TRUE(std::filesystem::is_directory(dir() / "PUZ.TXT"));
}

// A failure box drawn after a taller one (a folder under the name: a cause on two lines; then a
// full disk under another name: one line) leaves nothing of the taller one below it: the rows
// there are as the maker's screen showed them before either box, but for the new box's shadow,
// in colour and in black and white.
TEST_F(MakePuzzleTest, AFailureBoxAfterATallerOneLeavesNothingOfItBelow) {
    // This folder makes the first failure, whose cause takes two lines.
    std::filesystem::create_directory(dir() / "PUZ.TXT");
    // The shadow below the box: upper half blocks, dark grey on grey.
    std::string shadow;
    std::string shadow_colours;
    // The shadow is 24 cells wide, with two attribute characters per cell.
    for (int i = 0; i < 24; ++i) {
        shadow += "▀";
        shadow_colours += "78";
    }
    for (int color : {1, 0}) {
        state.color_display = static_cast<int16_t>(color);
        // Rows 8 and 9 from column 54 to 78, the boxes' panel and shadow: text and attributes.
        const auto texts = [&] { return std::vector<std::string>{text_at(8, 54, 25), text_at(9, 54, 25)}; };
        const auto colours = [&] {
            // attrs gives two characters per cell, so column 54 starts at index 2*53.
            return std::vector<std::string>{attrs(8).substr(2 * 53, 2 * 25), attrs(9).substr(2 * 53, 2 * 25)};
        };
        std::vector<std::string> text_before;
        std::vector<std::string> colours_before;
        // Only the first call records the rows, so they hold the screen at the maker's first wait
        // for a key, before either failure box.
        front.on_waiting = [&] {
            if (!text_before.empty()) return;
            text_before = texts();
            colours_before = colours();
        };
        // ENTER opens the box, and "puz" with ENTER fails on the folder. ENTER returns to the box,
        // where END and three BKSPs erase PUZ and "other" is typed. The queued write fault then
        // makes that save fail with the one-line "Disk full." cause.
        keys("ENTER \"puz\" ENTER ENTER END BKSP BKSP BKSP \"other\" FAULT WRITE 61 1 ENTER");
        // make returns false because the maker is left waiting at the second failure box.
        ASSERT_FALSE(make_from_clock(3600)) << color;
        // Clearing the faults keeps the one queued here from reaching the black-and-white pass.
        machine.files().faults().clear();
        ASSERT_EQ(text_at(4, 56, 20), "     OTHER.TXT      ") << color;
        ASSERT_EQ(text_at(5, 56, 20), "     Disk full.     ") << color;
        ASSERT_FALSE(text_before.empty()) << color;
        std::vector<std::string> text_now = texts();
        std::vector<std::string> colours_now = colours();
        // In colour, the new box's shadow covers row 8 from column 55. Those cells are checked on
        // their own, then cut off, so only column 54 of row 8 is compared.
        if (color != 0) {
            EXPECT_EQ(text_at(8, 55, 24), shadow);
            EXPECT_EQ(attrs(8).substr(2 * 54, 2 * 24), shadow_colours);
            // The shadow's cells set aside, the rest is compared.
            text_now[0] = text_now[0].substr(0, 1);
            text_before[0] = text_before[0].substr(0, 1);
            colours_now[0] = colours_now[0].substr(0, 2);
            colours_before[0] = colours_before[0].substr(0, 2);
        }
        EXPECT_EQ(text_now, text_before) << color;
        EXPECT_EQ(colours_now, colours_before) << color;
    }
}

// A 5 x 5 grid with two words is filled at each speed, and the clock's advance is measured across
// the whole run.
TEST_F(MakePuzzleTest, SlowSpeedPausesForEveryWordAndLetter) {
    set_words({"cat", "dog"});
    set_option(OPTION_GRID_SIZE, "    5");
    for (const std::string speed : {" SLOW", " FAST"}) {
        set_option(OPTION_SPEED, speed);
        keys("ESC");
        const double start = 20000;
        front.set_clock(start);
        ASSERT_TRUE(make());
        const double elapsed = front.clock() - start;
        // Two word pauses of a second, and 25 letter pauses that each end with a clock step.
        if (speed == " SLOW")
            EXPECT_GT(elapsed, 2.0 + 25 / 18.2) << elapsed;
        else
            EXPECT_LT(elapsed, 1.0) << elapsed;
    }
}

// The clock starts 0.02 seconds before the day's 86400 seconds run out. A one-second pace must
// still end after about a second rather than hang or return at once.
TEST_F(MakePuzzleTest, PauseEndsAfterItsLengthAcrossMidnight) {
    front.set_clock(86399.98);
    ASSERT_TRUE(run([] { pace(1.0f); }));
    const double elapsed = front.clock() - 86399.98;
    EXPECT_GE(elapsed, 1.0);
    EXPECT_LT(elapsed, 1.2);
}

}  // namespace
}  // namespace lm
