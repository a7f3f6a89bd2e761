// The resize, move and flip dialogs of the grid-map editor's key panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "grid_map_fixture.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Fixture for the key-panel dialogs; it adds a reader for the panel's text on top of the grid-map
// editor fixture.
class MapTransformsTest : public test::GridMapTest {
protected:
    // The key panel's interior, rows 4 to 20, trailing blanks removed.
    std::vector<std::string> panel() const {
        // Seventeen entries, one per screen row from 4 to 20, so index i is screen row 4 + i.
        std::vector<std::string> rows;
        for (int r = 4; r <= 20; ++r) {
            // Each row is read as 23 characters from column 54. Trailing blanks are stripped so
            // that a blank row compares equal to "" and the expected vectors can omit padding.
            std::string text = text_at(r, 54, 23);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            rows.push_back(text);
        }
        return rows;
    }
};

// ---- resize ----

TEST_F(MapTransformsTest, ResizeAsksForTheNewSizeInThePanel) {
    // Every script in this file is asserted to make run_editor return false, both the ones left
    // open in a dialog and the ones that finish one.
    ASSERT_FALSE(run_editor("ENTER F2"));
    // Index 4 is screen row 8, where the prompt stands. Index 6 is row 10, where the current size
    // 10 starts after 11 blanks, at column 54 + 11 = 65. Index 9 is row 13.
    EXPECT_EQ(panel(), (std::vector<std::string>{"", "", "", "", " Enter new size 5 - 39", "", "           10", "", "",
                                                  "     [ESC] = Cancel", "", "", "", "", "", "", ""}));
    // This is the attribute of the size's first digit, at the position worked out from the panel
    // text.
    EXPECT_EQ(attr_at(10, 65), 0x5F);
}

TEST_F(MapTransformsTest, GrowingShowsTheCellsLeftOutsideAndShrinkingKeepsThem) {
    // Cell (15, 15) lies outside the starting 10-cell grid, so turning it off is only visible once
    // the grid grows past 15.
    set_off(15, 15);
    ASSERT_FALSE(run_editor("ENTER F2 \"20\" ENTER"));
    EXPECT_EQ(size, 20);
    EXPECT_EQ(text_at(5, 55, 4), "[20]");
    // With the row at y + 2 and the column at x * 2 + 5, cell (15, 15) is drawn at row 17, column
    // 35.
    EXPECT_EQ(text_at(15 + 2, 15 * 2 + 5, 1), "-");  // cell (15, 15): origin row 2, origin column 5
    ASSERT_FALSE(run_editor("ENTER F2 \"10\" ENTER"));
    EXPECT_EQ(size, 10);
    // After shrinking to 10, the cell at (15, 15) still reads as off, so the outside cell's state
    // survives the shrink.
    EXPECT_FALSE(on(15, 15));
}

TEST_F(MapTransformsTest, ASizeOutsideFiveToThirtyNineSoundsTwoAlertsAndEscKeepsTheOldSize) {
    // The second check below again expects 2, not 4, so alerts_since must count only the alerts
    // after seen and then move seen forward.
    size_t seen = 0;
    // A size of 4 is refused without closing the dialog: the typed " 4" and the prompt both stay
    // on screen.
    ASSERT_FALSE(run_editor("ENTER F2 \"4\" ENTER"));
    EXPECT_EQ(alerts_since(seen), 2);
    EXPECT_EQ(text_at(10, 65, 2), " 4");
    EXPECT_EQ(text_at(8, 55, 21), "Enter new size 5 - 39");
    // The value 40 is above the range and also sounds two alerts. ESC then leaves the dialog with
    // the size and the legend unchanged.
    ASSERT_FALSE(run_editor("ENTER F2 \"40\" ENTER ESC"));
    EXPECT_EQ(alerts_since(seen), 2);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(text_at(5, 55, 4), "[10]");
}

TEST_F(MapTransformsTest, TheSameSizeRedrawsOnlyTheLegendKeepingCursorAndPath) {
    // The earlier F9 and DOWN set the path display, the edit row and cell (1, 2). Pressing ENTER
    // on the default 10 must keep all three while the legend returns.
    ASSERT_FALSE(run_editor("ENTER F9 DOWN F2 ENTER"));
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
    EXPECT_EQ(attr_at(12, 59), 0x1E);  // still "Path off"
    EXPECT_EQ(state.edit_row, 2);
    EXPECT_FALSE(on(1, 2));
}

TEST_F(MapTransformsTest, ResizingAcrossTwentyFiveSwitchesTheRows) {
    // Setting the fixture's size directly starts the dialog from 25 without a resize.
    size = 25;
    ASSERT_FALSE(run_editor("ENTER F2 \"26\" ENTER"));
    // A size of 26 switches the machine to 43 rows, and going back to 25 restores 25 rows, so 25
    // is the largest size kept on the 25-row screen.
    EXPECT_EQ(machine.rows(), 43);
    ASSERT_FALSE(run_editor("ENTER F2 \"25\" ENTER"));
    EXPECT_EQ(machine.rows(), 25);
}

// ---- move ----

TEST_F(MapTransformsTest, MoveAsksWhichWayAndHowFar) {
    ASSERT_FALSE(run_editor("ENTER BKSP"));
    // Index 2 (row 6) and index 7 (row 11) hold the two questions. These are the rows where the
    // WHICH WAY and TOO FAR messages later appear.
    EXPECT_EQ(panel(), (std::vector<std::string>{"", "", "      Which way?", "   (Press arrow key.)", "", "          [?]", "",
                                                  "       How far?", "", "            0", "", "     [TAB] = Move",
                                                  "     [ESC] = Cancel", "", " Moving right or down?", " Do you want to make",
                                                  " grid larger first?"}));
    ASSERT_FALSE(run_editor("ENTER BKSP LEFT"));
    // The bracket at row 9, column 64 shows the last arrow pressed, and a later arrow replaces it.
    EXPECT_EQ(text_at(9, 64, 3), "[←]");
    ASSERT_FALSE(run_editor("ENTER BKSP LEFT DOWN"));
    EXPECT_EQ(text_at(9, 64, 3), "[↓]");
}

TEST_F(MapTransformsTest, NoArrowGivesWhichWayAndTooFarDistancesAreRefused) {
    size_t seen = 0;
    // A distance confirmed with TAB before any arrow puts the WHICH WAY message on row 6 and
    // sounds a single alert.
    ASSERT_FALSE(run_editor("ENTER BKSP \"3\" TAB"));
    EXPECT_EQ(text_at(6, 59, 13), "WHICH WAY!!!!");
    EXPECT_EQ(attr_at(6, 59), 0x9F);
    EXPECT_EQ(alerts_since(seen), 1);
    // On a 10-cell grid, a distance equal to the size is refused, as are larger and negative ones.
    // Each refusal sounds one alert and leaves row 1 fully on.
    for (const char* distance : {"10", "99", "-1", "-5"}) {
        ASSERT_FALSE(run_editor(std::string("ENTER BKSP RIGHT \"") + distance + "\" TAB")) << distance;
        EXPECT_EQ(text_at(11, 60, 11), "TOO FAR!!!!") << distance;
        EXPECT_EQ(alerts_since(seen), 1) << distance;
        for (int x = 1; x <= 10; ++x) EXPECT_TRUE(on(x, 1)) << distance;
    }
}

TEST_F(MapTransformsTest, AnArrowAndTabMoveTheSquareAndRedraw) {
    // Column 4 is turned off so that its new place after the move shows the direction and the
    // distance.
    for (int y = 1; y <= 10; ++y) set_off(4, y);
    // Only the last arrow counts, so this is a move of 3 to the left.
    ASSERT_FALSE(run_editor("ENTER BKSP RIGHT RIGHT LEFT \"3\" TAB"));
    for (int y = 1; y <= 10; ++y) {
        // Column 4 lands on column 1. The three columns vacated on the right, 8 to 10, come in
        // off.
        EXPECT_FALSE(on(1, y));
        EXPECT_TRUE(on(2, y));
        for (int x = 8; x <= 10; ++x) EXPECT_FALSE(on(x, y));
    }
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
    EXPECT_EQ(text_at(8, 17, 5), "- D C");
    // ESC changes nothing.
    const GridMapColumns before = state.grid_map_columns;
    ASSERT_FALSE(run_editor("ENTER BKSP UP \"2\" ESC"));
    EXPECT_EQ(state.grid_map_columns, before);
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
}

// ---- flip ----

TEST_F(MapTransformsTest, FlipOffersFourAxesAndIgnoresOtherKeys) {
    // Cell (1, 1) is off so that a flip can be seen moving it.
    set_off(1, 1);
    // The x, the 5 and ENTER are not axis choices, so the dialog stays open and nothing flips.
    ASSERT_FALSE(run_editor("ENTER \"/x5\" ENTER"));
    EXPECT_EQ(panel(), (std::vector<std::string>{"", "  Choose axis to flip.", "", "         1.  \\", "", "         2. ───", "",
                                                  "         3.  /", "", "         4.  │", "", "", "", "",
                                                  "    [ESC] = Cancel", "", ""}));
    EXPECT_FALSE(on(1, 1));
    // Choice 4 is the vertical axis shown in the panel. On the 10-cell grid it maps x to 11 - x,
    // so the off cell moves from column 1 to column 10.
    ASSERT_FALSE(run_editor("ENTER \"/4\""));
    EXPECT_TRUE(on(1, 1));
    EXPECT_FALSE(on(10, 1));
    // ESC closes the flip dialog without a flip, and the panel returns to the legend.
    ASSERT_FALSE(run_editor("ENTER \"/\" ESC"));
    EXPECT_FALSE(on(10, 1));
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
}

}  // namespace
}  // namespace lm
