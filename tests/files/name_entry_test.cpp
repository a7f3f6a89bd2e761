// Course and puzzle name entry in the message area of the word-list screen.
#include "files/name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "files_fixture.h"
#include "kit/key_codes.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

using test::framed;
using test::sp;

// names[2] is the course name and names[3] is the puzzle name. Both are shown on row 1 and edited
// by enter_name.
class NameEntryTest : public test::FilesTest {
protected:
    NameEntryTest() { names = {"", "FILE1", "Biology", "Cells"}; }

    bool enter(int16_t mode, const std::string& script) {
        keys(script);
        // The word-list screen is drawn first so that its frame and message rows 21 to 24 exist.
        // enter_name takes its mode from state.menu_exit_key and writes the ending key back into
        // it.
        return run([&] {
            draw_word_list_screen(state, names);
            state.menu_exit_key = mode;
            enter_name(state, names);
        });
    }

    HeaderNames names;
};

TEST_F(NameEntryTest, CourseNameEntryShowsItsPromptsAndField) {
    EXPECT_FALSE(enter(NAME_ENTRY_COURSE, ""));
    EXPECT_EQ(row(21), framed({{40, "F1 = Permanent change, write to disk."}}));
    EXPECT_EQ(row(22), framed({{12, "Biology"}, {40, "F2 = Use this time only."}}));
    EXPECT_EQ(row(23), framed({{10, "Enter new course name."}, {40, "F3 = Clear current name."}}));
    EXPECT_EQ(row(24), framed({{39, "ESC = Quit, make no change."}}));
    // The field starts at column 12 and spans 18 columns, 12 to 29.
    EXPECT_EQ(attr_at(22, 12), 0x30);  // black on cyan
    EXPECT_EQ(attr_at(22, 29), 0x30);  // 18 columns
    EXPECT_EQ(attr_at(22, 30), 0x1F);
}

TEST_F(NameEntryTest, NewPuzzleModeAsksForAName) {
    EXPECT_FALSE(enter(NAME_ENTRY_NEW_PUZZLE, ""));
    EXPECT_EQ(row(21), framed({{40, "F1 = Finished, use this name."}}));
    EXPECT_EQ(row(22), framed({{12, "Cells"}, {40, "   (You must enter a name)"}}));
    EXPECT_EQ(row(23), framed({{10, "Enter new puzzle name."}, {40, "F3 = Clear current name."}}));
    EXPECT_EQ(row(24), framed({{39, "ESC = Do not start a new puzzle."}}));
}

TEST_F(NameEntryTest, F1KeepsTheTypedCourseNameAndCentresItOnRowOne) {
    ASSERT_TRUE(enter(NAME_ENTRY_COURSE, R"(F3 "Chemistry" F1)"));
    EXPECT_EQ(state.menu_exit_key, KEY_F1);
    EXPECT_EQ(names[2], "Chemistry" + sp(9));
    EXPECT_EQ(names[3], "Cells");
    // The slot is 18 columns from column 22. The left side gets the larger half of the spare
    // space: "Chemistry" leaves 9 spare columns, so 5 go left and 4 go right.
    EXPECT_EQ(text_at(1, 22, 18), sp(5) + "Chemistry" + sp(4));
    EXPECT_EQ(attr_at(1, 22), 0x30);
}

TEST_F(NameEntryTest, F2KeepsThePuzzleNameForThisRun) {
    ASSERT_TRUE(enter(NAME_ENTRY_PUZZLE, R"(F3 "Maze" F2)"));
    EXPECT_EQ(state.menu_exit_key, KEY_F2);
    EXPECT_EQ(names[3], "Maze" + sp(14));
    // The puzzle name's slot starts at column 42. "Maze" leaves 14 spare columns, split 7 and 7.
    EXPECT_EQ(text_at(1, 42, 18), sp(7) + "Maze" + sp(7));
}

TEST_F(NameEntryTest, EscKeepsTheOldNameAndShowsItAgain) {
    ASSERT_TRUE(enter(NAME_ENTRY_PUZZLE, R"("XXXXXXX" ESC)"));
    EXPECT_EQ(state.menu_exit_key, KEY_ESC);
    EXPECT_EQ(names[3], "Cells");
    EXPECT_EQ(text_at(1, 42, 18), sp(7) + "Cells" + sp(6));
}

TEST_F(NameEntryTest, F3ClearsTheName) {
    ASSERT_TRUE(enter(NAME_ENTRY_COURSE, "F3 F1"));
    EXPECT_EQ(names[2], sp(18));
    EXPECT_EQ(text_at(1, 22, 18), sp(18));
}

TEST_F(NameEntryTest, NewPuzzleModeEndsOnlyWithF1OrEsc) {
    EXPECT_FALSE(enter(NAME_ENTRY_NEW_PUZZLE, "F2 ENTER UP DOWN TAB"));
    // In new-puzzle mode, F2, ENTER, UP, DOWN and TAB all leave the entry waiting. When the script
    // ran out, menu_exit_key held HEADER_PUZZLE_NAME, not a key.
    EXPECT_EQ(state.menu_exit_key, HEADER_PUZZLE_NAME);

    ASSERT_TRUE(enter(NAME_ENTRY_NEW_PUZZLE, R"(F2 ENTER UP DOWN F3 "Week 1" F1)"));
    EXPECT_EQ(state.menu_exit_key, KEY_F1);
    EXPECT_EQ(names[3], "Week 1" + sp(12));
    EXPECT_EQ(names[2], "Biology");
}

TEST_F(NameEntryTest, EnterUpAndDownNeverEndTheCourseOrPuzzleName) {
    EXPECT_FALSE(enter(NAME_ENTRY_COURSE, "ENTER UP DOWN PGDN"));
    EXPECT_FALSE(enter(NAME_ENTRY_PUZZLE, "ENTER UP DOWN PGDN"));
}

TEST_F(NameEntryTest, NamesAreCentredByTheirTrimmedLength) {
    ASSERT_TRUE(enter(NAME_ENTRY_COURSE, R"(F3 "ABCDEFGHIJKLMNOPQR" F1)"));
    EXPECT_EQ(text_at(1, 22, 18), "ABCDEFGHIJKLMNOPQR");

    ASSERT_TRUE(enter(NAME_ENTRY_COURSE, R"(F3 "Q" F1)"));
    // "Q" leaves 17 spare columns: 9 go left and 8 go right.
    EXPECT_EQ(text_at(1, 22, 18), sp(9) + "Q" + sp(8));

    ASSERT_TRUE(enter(NAME_ENTRY_PUZZLE, R"(F3 "  Lead" F1)"));
    EXPECT_EQ(names[3], "  Lead" + sp(12));  // stored with its leading blanks
    // Centring uses the length without blanks: "Lead" leaves 14 spare columns, split 7 and 7.
    EXPECT_EQ(text_at(1, 42, 18), sp(7) + "Lead" + sp(7));
}

TEST_F(NameEntryTest, LeftAndRightMoveInsideTheField) {
    // Typing overwrites: "ac" puts the cursor after c, LEFT goes back onto c, and "b" replaces it.
    // RIGHT skips a column, so "d" lands in column 4, giving "ab d".
    ASSERT_TRUE(enter(NAME_ENTRY_PUZZLE, R"(F3 "ac" LEFT "b" RIGHT "d" F1)"));
    EXPECT_EQ(names[3], "ab d" + sp(14));
}

}  // namespace
}  // namespace lm
