// The file chooser: names in columns of 16, the highlight moved with the arrow keys.
#include "files/file_chooser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "files_fixture.h"
#include "kit/key_codes.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// The fixture owns every argument that choose_file takes by reference, so each test reads back
// what the chooser wrote. last_index starts at -99, which is no index, so the 16 and 0 checked
// below show that the chooser set it.
class FileChooserTest : public test::FilesTest {
protected:
    void use_names(int how_many) {
        names.clear();
        // Names below 10 get a zero so that every name up to P99 is three characters:
        // use_names(17) gives P01 to P09, then P10 to P17. count follows the list size.
        for (int i = 1; i <= how_many; ++i) names.push_back(i < 10 ? "P0" + std::to_string(i) : "P" + std::to_string(i));
        count = static_cast<int16_t>(how_many);
    }

    bool choose(const std::string& script) {
        keys(script);
        // run's result is false when the script runs out while the chooser still waits for a key,
        // which is why the tests with an empty or unfinished script expect false.
        return run([&] { choose_file(state, chosen, names, key, count, last_index); });
    }

    std::vector<std::string> names;
    int16_t count = 0;
    std::string chosen;
    int16_t key = 0;
    int16_t last_index = -99;
};

TEST_F(FileChooserTest, ShowsNamesInColumnsOf16InsideTheBlueBox) {
    use_names(17);
    EXPECT_FALSE(choose(""));

    EXPECT_EQ(row(1), sp(4) + " ╔" + rep("═", 67) + "╗ ▄");
    EXPECT_EQ(row(2), sp(5) + "║" + sp(8) + "Use arrow keys to choose file, then press [ENTER]." + sp(9) + "║ █");
    EXPECT_EQ(row(3), sp(5) + "║" + sp(18) + "Press [TAB] to start new file" + sp(20) + "║ █");
    EXPECT_EQ(row(4), sp(5) + "║" + sp(11) + "Press [F1] for help.    Press [ESC] to quit." + sp(12) + "║ █");
    EXPECT_EQ(row(7), " ╔" + rep("═", 75) + "╗ ▄");
    // With 17 names the first column holds P01 to P16 on rows 8 to 23, and P17 begins the second
    // column on row 8. "P01" at column 3 plus six blanks puts P17 at column 12, the edit_col
    // checked in the DownFromTheBottomRow test.
    EXPECT_EQ(row(8), " ║P01" + sp(6) + "P17" + sp(63) + "║ █");
    EXPECT_EQ(row(9), " ║P02" + sp(72) + "║ █");
    EXPECT_EQ(row(23), " ║P16" + sp(72) + "║ █");
    EXPECT_EQ(row(24), " ╚" + rep("═", 75) + "╝ █");
    // The highlight covers columns 3 to 10, eight columns, the width of a padded name. Column 12
    // is back in the box colour 0x1F.
    EXPECT_EQ(attr_at(8, 3), 0x3F);   // the highlight: white on cyan
    EXPECT_EQ(attr_at(8, 10), 0x3F);  // eight columns wide
    EXPECT_EQ(attr_at(8, 12), 0x1F);
    EXPECT_EQ(attr_at(2, 15), 0x5F);
    EXPECT_EQ(attr_at(6, 1), 0x70);
    // 16 is the zero-based index of the 17th and last name.
    EXPECT_EQ(last_index, 16);
}

struct MoveCase {
    const char* keys;
    const char* chosen;
    int key;
};

TEST_F(FileChooserTest, ArrowsMoveTheHighlightWithinTheList) {
    // RIGHT from P01 reaches P17 beside it. From P02, RIGHT finds nothing, because the second
    // column has only row 8. DOWN from P17 stays, because P17 is the last name. Every chosen name
    // comes back padded to eight characters.
    const MoveCase cases[] = {
        {"RIGHT TAB", "P17     ", KEY_TAB},
        {"DOWN RIGHT TAB", "P02     ", KEY_TAB},  // entry 1 has no neighbour on the right
        {"UP LEFT TAB", "P01     ", KEY_TAB},
        {"RIGHT LEFT TAB", "P01     ", KEY_TAB},
        {"DOWN DOWN UP TAB", "P02     ", KEY_TAB},
        {"DOWN ENTER", "P02     ", KEY_ENTER},  // the name highlighted when ENTER is pressed
        {"RIGHT DOWN TAB", "P17     ", KEY_TAB},  // the last entry stays
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.keys);
        use_names(17);
        // The list is rebuilt for each case because the chooser can rewrite the caller's entries
        // in place, as the ALongName test shows.
        ASSERT_TRUE(choose(c.keys));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(key, c.key);
    }
}

TEST_F(FileChooserTest, DownFromTheBottomRowGoesToTheTopOfTheNextColumnAndBack) {
    use_names(17);
    // Fifteen DOWNs take P01 to P16. The sixteenth wraps to the top of the next column, P17 at row
    // 8, column 12. state.edit_row and state.edit_col hold the highlight's place, and one UP from
    // there returns to P16 at row 23, column 3.
    ASSERT_TRUE(choose(rep("DOWN ", 16) + "TAB"));
    EXPECT_EQ(chosen, "P17     ");
    EXPECT_EQ(state.edit_row, 8);
    EXPECT_EQ(state.edit_col, 12);

    ASSERT_TRUE(choose(rep("DOWN ", 16) + "UP TAB"));
    EXPECT_EQ(chosen, "P16     ");
    EXPECT_EQ(state.edit_row, 23);
    EXPECT_EQ(state.edit_col, 3);
}

TEST_F(FileChooserTest, OneNameCannotMoveAndIsReturnedPadded) {
    names = {"ONLY"};
    count = 1;
    ASSERT_TRUE(choose("UP DOWN LEFT RIGHT ENTER"));
    EXPECT_EQ(chosen, "ONLY    ");
    EXPECT_EQ(key, KEY_ENTER);
    EXPECT_EQ(last_index, 0);
}

TEST_F(FileChooserTest, ALongNameIsCutToEightCharactersInTheCallersList) {
    names = {"LONGERNAME", "B"};
    count = 2;
    ASSERT_TRUE(choose("ENTER"));
    // The caller's entry itself is cut to eight characters, so the returned name needs no padding.
    EXPECT_EQ(names[0], "LONGERNA");
    EXPECT_EQ(chosen, "LONGERNA");
    EXPECT_EQ(row(8), " ║LONGERNA" + sp(67) + "║ █");
}

TEST_F(FileChooserTest, NoKeyCanChangeTheNameThatIsOpened) {
    names = {"ALPHA", "BRAVO"};
    count = 2;
    // Editing keys and typed text are all ignored. Only the highlighted name, ALPHA, is returned.
    ASSERT_TRUE(choose(R"(END BKSP BKSP DEL INS "zz" HOME BKSP ENTER)"));
    EXPECT_EQ(chosen, "ALPHA   ");
    EXPECT_EQ(names[0], "ALPHA");
    EXPECT_EQ(row(8).substr(0, 9), " ║ALPHA");
    EXPECT_EQ(row(9).substr(0, 9), " ║BRAVO");
}

TEST_F(FileChooserTest, HelpOpensOverTheChooserWhichThenGoesOn) {
    use_names(3);
    // F1 shows help on page 3. The script ends there, so the first run is still waiting. In the
    // second run, ESC returns to page 0, and the chooser goes on with P02 still highlighted.
    EXPECT_FALSE(choose("DOWN F1"));
    EXPECT_EQ(machine.visible_page(), 3);

    ASSERT_TRUE(choose("DOWN F1 ESC TAB"));
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(chosen, "P02     ");
}

TEST_F(FileChooserTest, EscEndsTheProgram) {
    use_names(3);
    ASSERT_TRUE(choose("ESC"));
    EXPECT_TRUE(exit_status().has_value());
}

TEST_F(FileChooserTest, WithNoNameItAsksForANewFile) {
    // With a count of 0 the chooser returns TAB without reading any key, even though the list has
    // 66 entries.
    names.assign(66, "");
    count = 0;
    ASSERT_TRUE(choose(""));
    EXPECT_EQ(key, KEY_TAB);
}

TEST_F(FileChooserTest, ACountBeyondTheListShowsOnlyTheList) {
    names = {"A", "B"};
    // The count of 40 is larger than the two names. Moves stop at B, so only the real list is
    // reachable.
    count = 40;
    ASSERT_TRUE(choose("DOWN DOWN DOWN RIGHT TAB"));
    EXPECT_EQ(chosen, "B       ");
}

TEST_F(FileChooserTest, BlackAndWhiteHasNoPanelsAndABlackOnGreyHighlight) {
    // With color_display 0 the shadow blocks after the frames are gone. The highlight is 0x70, and
    // the other text is 0x07.
    state.color_display = 0;
    use_names(2);
    EXPECT_FALSE(choose(""));
    EXPECT_EQ(row(1), sp(5) + "╔" + rep("═", 67) + "╗");
    EXPECT_EQ(row(8), " ║P01" + sp(72) + "║");
    EXPECT_EQ(attr_at(8, 3), 0x70);
    EXPECT_EQ(attr_at(9, 3), 0x07);
    EXPECT_EQ(attr_at(2, 15), 0x07);
}

}  // namespace
}  // namespace lm
