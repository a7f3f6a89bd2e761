// The grid-map editor on the headless console: the concept screen, the four layouts, the key
// panel, the cursor, the path modes, rows and columns, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "grid_map_fixture.h"
#include "gridmaps/grid_map_cells.h"
#include "kit/key_codes.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Editor tests on the grid-map fixture, which starts at size 10 with every cell on. The map in
// state persists from one run_editor call to the next.
class MapEditorTest : public test::GridMapTest {
protected:
    // Map row y as the 25-row layout draws it: each cell's letter (or "-") and a blank between.
    std::string drawn_row(int y, int n) const {
        // This matches the 25-row layouts, where the letter or "-" of each cell is followed by a
        // blank before the next cell.
        std::string row;
        for (int x = 1; x <= n; ++x) {
            if (x > 1) row += ' ';
            row += on(x, y) ? grid_cell_letter(x, y, n) : '-';
        }
        return row;
    }
    // The same for the one-column layouts.
    std::string packed_row(int y, int n) const {
        std::string row;
        // Here the cells sit side by side, as in the 43-row layout and the scroll layout.
        for (int x = 1; x <= n; ++x) row += on(x, y) ? grid_cell_letter(x, y, n) : '-';
        return row;
    }
    // The cursor cell's highlight: bright white blinking on cyan.
    bool cursor_at(int row, int col) const { return attr_at(row, col) == 0xBF; }
};

// ---- the concept screen ----

TEST_F(MapEditorTest, ConceptScreenExplainsGridMappingOnABrownPanel) {
    // No keys are queued, so the editor is still waiting on the concept screen when the rows are
    // read.
    ASSERT_FALSE(run_editor(""));
    EXPECT_EQ(row(1), "  ╔" + rep("═", 73) + "╗ ▄");
    EXPECT_EQ(row(2), "  ║" + sp(22) + "GRID MAPPING - - THE CONCEPT" + sp(23) + "║ █");
    EXPECT_EQ(row(3), "  ║    Grid mapping allows you to make puzzles in shapes other than squares.║ █");
    EXPECT_EQ(row(9), "  ║ horizontal and vertical areas should be made in difficulty modes 1 - 3. ║ █");
    EXPECT_EQ(row(10), "  ║" + sp(16) + "╔═══════════╗" + sp(17) + "╔═══════════╗" + sp(14) + "║ █");
    EXPECT_EQ(row(12), "  ║           This ║- c b b c -║           Makes ║  M A K E  ║              ║ █");
    EXPECT_EQ(row(13), "  ║       grid map ║A b C C b A║     this puzzle ║P U Z Z L E║              ║ █");
    EXPECT_EQ(row(17), "  ║" + sp(16) + "╚═══════════╝" + sp(17) + "╚═══════════╝" + sp(14) + "║ █");
    EXPECT_EQ(row(22), "  ║ 57 standard grid maps already in the program that you can load.         ║ █");
    EXPECT_EQ(row(23), "  ║              [ANY KEY] = Continue        [ESC] = Cancel                 ║ █");
    EXPECT_EQ(row(24), "  ╚" + rep("═", 73) + "╝ █");
    EXPECT_EQ(row(25), "  " + rep("▀", 77));
    // A brown panel with a grey shadow on the grey screen.
    for (int r = 1; r <= 24; ++r)
        for (int c = 2; c <= 78; ++c) ASSERT_EQ(attr_at(r, c) / 16, 6) << r << "," << c;
    EXPECT_EQ(attr_at(5, 5), 0x6F);
    EXPECT_EQ(attr_at(5, 1), 0x7F);
    EXPECT_EQ(attrs(25), "7F7F" + rep("78", 77) + "7F");
}

TEST_F(MapEditorTest, EscOnTheConceptScreenChangesNothingAnyOtherKeyOpensTheMap) {
    size = 12;
    in_use = 1;
    set_off(3, 3);
    const GridMapColumns before = state.grid_map_columns;
    // ESC returns true: the editor has finished, and size, in_use and the map are all as they
    // were.
    ASSERT_TRUE(run_editor("ESC"));
    EXPECT_EQ(size, 12);
    EXPECT_EQ(in_use, 1);
    EXPECT_EQ(state.grid_map_columns, before);

    // Even F2 and LEFT only leave the concept screen here. The legend line shows the map screen at
    // size 12, with no resize and no cursor move.
    for (const char* key : {"F2", "LEFT", "\"q\"", "ENTER"}) {
        ASSERT_FALSE(run_editor(key)) << key;
        EXPECT_EQ(text_at(5, 54, 23), " [12] [F2] = Resize    ") << key;
    }
}

// ---- the layouts ----

TEST_F(MapEditorTest, SizeTenSitsInABoxBesideTheKeyPanel) {
    ASSERT_FALSE(run_editor("ENTER"));
    EXPECT_EQ(machine.rows(), 25);
    EXPECT_EQ(text_at(7, 14, 26), " ╔" + rep("═", 21) + "╗ ▄");
    // Cell row y is drawn on screen row 7 + y, from column 15, as "║ ", the row, then " ║".
    for (int y = 1; y <= 10; ++y) EXPECT_EQ(text_at(7 + y, 15, 23), "║ " + drawn_row(y, 10) + " ║") << y;
    EXPECT_EQ(text_at(18, 15, 23), "╚" + rep("═", 21) + "╝");
    EXPECT_EQ(text_at(19, 15, 25), rep("▀", 25));
    // The key panel: the legend with the size, the line of "No path" highlighted.
    EXPECT_EQ(text_at(3, 53, 25), "╔" + rep("═", 23) + "╗");
    const std::vector<std::string> legend = {
        "      [F1] = Help", " [10] [F2] = Resize", "      [F3] = Load map", "      [F4] = Save map",
        "      [F5] = Row off", "      [F6] = Column off", "      [F7] = Row on", "      [F8] = Column on",
        "      [F9] = Path off", "     [F10] = Path on", "     [F11] = No path", "     [F12] = Print map",
        "[SPACEBAR] = On / Off", "[BACKSPACE]= Move image", "       [/] = Flip map", "     [TAB] = Use map",
        "     [ESC] = Cancel"};
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(text_at(4 + i, 54, 24), legend[static_cast<size_t>(i)] + sp(23 - static_cast<int>(legend[static_cast<size_t>(i)].size())) + "║") << i;
    EXPECT_EQ(text_at(21, 53, 25), "╚" + rep("═", 23) + "╝");
    // Row 12 is "Path off" and row 14 is "No path". The path-off test swaps these two attributes,
    // so 0x1E marks the current path mode.
    EXPECT_EQ(attr_at(12, 59), 0x19);
    EXPECT_EQ(attr_at(14, 59), 0x1E);
    EXPECT_EQ(attr_at(4, 54), 0x1F);
    // The grey screen, and the cursor on cell (1, 1).
    EXPECT_EQ(attr_at(1, 1), 0x7F);
    // Screen column 17 on row 8 is the first letter of map row 1, so the cursor starts on cell
    // (1,1). The next cell, at column 19, carries the plain attribute.
    EXPECT_TRUE(cursor_at(8, 17));
    EXPECT_EQ(attr_at(8, 19), 0x1F);
}

TEST_F(MapEditorTest, SizeFiveShowsItsSizeRightAlignedAndItsRingLetters) {
    size = 5;
    ASSERT_FALSE(run_editor("ENTER"));
    // A size below 10 is right-aligned in the two-character field.
    EXPECT_EQ(text_at(5, 55, 4), "[ 5]");
    const std::vector<std::string> cells = {"c b a b c", "b C B C b", "a B c B a", "b C B C b", "c b a b c"};
    for (int y = 1; y <= 5; ++y) EXPECT_EQ(text_at(10 + y, 22, 9), cells[static_cast<size_t>(y - 1)]);
    EXPECT_EQ(text_at(10, 20, 13), "╔" + rep("═", 11) + "╗");
}

TEST_F(MapEditorTest, SizesTwentyThreeToTwentyFiveFillTheRowsWithAHandDrawnFrame) {
    struct Case {
        int size;
        int first_cell_row;
        bool top_line;
        bool bottom_line;
    };
    for (const Case c : {Case{22, 2, true, true}, Case{23, 2, true, true}, Case{24, 1, false, true}, Case{25, 1, false, false}}) {
        size = static_cast<int16_t>(c.size);
        ASSERT_FALSE(run_editor("ENTER")) << c.size;
        const int n = c.size;
        if (n == 22) {
            // At size 22, the box frame runs from column 3 and row 1. The cells start at column 5
            // on row 2, so there is a blank column inside each side of the frame.
            EXPECT_EQ(text_at(1, 3, 47), "╔" + rep("═", 45) + "╗");  // a box with a blank column inside
            EXPECT_EQ(text_at(2, 5, 43), drawn_row(1, n));
            continue;
        }
        // For sizes 23 to 25, the frame sits at column 1 and at column 2n + 1 (47 for size 23),
        // with the cells in columns 2 to 2n. At size 23 the rows run from 2 to 24. At size 24 they
        // start on row 1, so there is no top line. At size 25 they fill all 25 rows, with neither
        // line.
        const int right = 2 * n + 1;
        EXPECT_EQ(text_at(1, 1, 1), c.top_line ? "╔" : "║") << n;
        EXPECT_EQ(text_at(25, 1, 1), c.bottom_line ? "╚" : "║") << n;
        EXPECT_EQ(text_at(13, 1, 1), "║");
        EXPECT_EQ(text_at(13, right, 1), "║");
        for (int y = 1; y <= n; ++y) EXPECT_EQ(text_at(c.first_cell_row + y - 1, 2, 2 * n - 1), drawn_row(y, n)) << n << " " << y;
        EXPECT_EQ(attr_at(13, 1), 0x1F);
        // For size 25, right + 1 is 52, so this check on the grey screen beside the frame runs
        // only for sizes 23 and 24.
        if (right + 1 < 52) {
            EXPECT_EQ(attr_at(13, right + 1), 0x7F);
        }
    }
}

TEST_F(MapEditorTest, SizeThirtyOnFortyThreeRowsDrawsCellsSideBySide) {
    size = 30;
    ASSERT_FALSE(run_editor("ENTER"));
    EXPECT_EQ(machine.rows(), 43);
    EXPECT_EQ(text_at(6, 10, 32), "╔" + rep("═", 30) + "╗");  // column 25 - 15, row 21 - 15
    for (int y = 1; y <= 30; ++y) EXPECT_EQ(text_at(6 + y, 10, 32), "║" + packed_row(y, 30) + "║") << y;
    EXPECT_EQ(text_at(37, 10, 32), "╚" + rep("═", 30) + "╝");
    EXPECT_EQ(text_at(5, 54, 23), " [30] [F2] = Resize    ");
    // Row 7, column 11 is the first cell inside the frame, so it is cell (1,1).
    EXPECT_TRUE(cursor_at(7, 11));
}

TEST_F(MapEditorTest, RefusedFortyThreeRowsGiveTheScrollLayout) {
    front.refuse_43_rows = true;
    size = 30;
    ASSERT_FALSE(run_editor("ENTER"));
    EXPECT_EQ(machine.rows(), 25);
    for (int r = 1; r <= 25; ++r) {
        // The number of each map row is written with format "##" at column 7 on the attribute
        // 0x70, followed by " ║" and the packed row. Only rows 1 to 25 of the 30 fit.
        EXPECT_EQ(text_at(r, 7, 35), text_format_using("##", {static_cast<double>(r)}) + " ║" + packed_row(r, 30) + "║") << r;
        EXPECT_EQ(attr_at(r, 7), 0x70);
    }
    EXPECT_EQ(text_at(5, 54, 23), " [30] [F2] = Resize    ");
    EXPECT_TRUE(cursor_at(1, 11));

    // Down to the bottom row, then once more scrolls one row; PgDn shows the last 25 rows.
    size_t seen = front.log().size();
    // The first 24 Downs reach screen row 25. The 25th scrolls the window to rows 2 to 26 and
    // sounds no alert.
    ASSERT_FALSE(run_editor("ENTER " + rep("DOWN ", 25)));
    EXPECT_EQ(text_at(1, 7, 2), " 2");
    EXPECT_EQ(text_at(25, 7, 35), "26 ║" + packed_row(26, 30) + "║");
    EXPECT_TRUE(cursor_at(25, 11));
    EXPECT_EQ(alerts_since(seen), 0);
    // PgDn shows rows 6 to 30, with the cursor on row 30. The Down that follows can go no further
    // and alerts.
    ASSERT_FALSE(run_editor("ENTER PGDN DOWN"));
    EXPECT_EQ(text_at(1, 7, 2), " 6");
    EXPECT_EQ(text_at(25, 7, 2), "30");
    EXPECT_TRUE(cursor_at(25, 11));
    EXPECT_EQ(alerts_since(seen), 1);  // the bottom of the map is shown
    // PgUp goes back to rows 1 to 25. The Up at row 1 alerts.
    ASSERT_FALSE(run_editor("ENTER PGDN PGUP UP"));
    EXPECT_EQ(text_at(1, 7, 2), " 1");
    EXPECT_TRUE(cursor_at(1, 11));
    EXPECT_EQ(alerts_since(seen), 1);
}

TEST_F(MapEditorTest, ScrollLayoutColumnKeysChangeTheWholeColumnButDrawOnlyTheWindow) {
    front.refuse_43_rows = true;
    size = 30;
    ASSERT_FALSE(run_editor("ENTER RIGHT F6"));
    for (int y = 1; y <= 30; ++y) EXPECT_FALSE(on(2, y)) << y;
    // Screen row 24 shows map row 24. Column 12 holds cell x = 2, just after column 11's cell x =
    // 1.
    EXPECT_EQ(text_at(24, 12, 1), "-");
    ASSERT_FALSE(run_editor("ENTER RIGHT F8"));
    for (int y = 1; y <= 30; ++y) EXPECT_TRUE(on(2, y)) << y;
}

// ---- the cursor and the cells ----

TEST_F(MapEditorTest, CursorStopsAtTheEdgesWithAnAlertAndDropsTheKeysTypedAhead) {
    size = 5;
    // At (1,1), UP and LEFT each alert, which makes 2 in all.
    ASSERT_FALSE(run_editor("ENTER UP LEFT"));
    EXPECT_EQ(alerts(), 2);
    EXPECT_EQ(state.edit_col, 1);
    EXPECT_EQ(state.edit_row, 1);
    // END goes to column 5, and RIGHT from there alerts.
    ASSERT_FALSE(run_editor("ENTER END RIGHT"));
    EXPECT_EQ(state.edit_col, 5);
    ASSERT_FALSE(run_editor("ENTER PGDN DOWN"));
    EXPECT_EQ(state.edit_row, 5);
    // Each run starts the cursor at (1,1) again. PgDn then moves it to row 5, the bottom one,
    // which for size 5 is screen row 15, column 22. The total of 4 counts every run's alerts.
    EXPECT_TRUE(cursor_at(15, 22));
    EXPECT_EQ(alerts(), 4);

    // Keys waiting while the alert sounds are thrown away: the two RIGHTs never move the cursor.
    machine.push_key(ENTER_KEY);
    machine.push_key(extended_key(scan::LEFT));
    machine.push_key(extended_key(scan::RIGHT));
    machine.push_key(extended_key(scan::RIGHT));
    ASSERT_FALSE(run_editor(""));
    EXPECT_EQ(state.edit_col, 1);
    EXPECT_EQ(alerts(), 5);
}

TEST_F(MapEditorTest, SpaceTogglesTheCellAndACellHoldingAnotherCharacterCountsAsOff) {
    size = 6;
    // Column 2, element 0, is cell (2,1). The 'x' counts as off there.
    state.grid_map_columns[2][0] = 'x';
    ASSERT_FALSE(run_editor("ENTER SPACE RIGHT"));
    EXPECT_FALSE(on(1, 1));
    EXPECT_EQ(text_at(10, 21, 3), "- -");  // (2, 1) holds "x": drawn "-"
    // (1,1) is still off from the previous run. SPACE on (2,1) treats the 'x' as off and switches
    // the cell on, so it is drawn "B".
    ASSERT_FALSE(run_editor("ENTER RIGHT SPACE"));
    EXPECT_TRUE(on(2, 1));
    EXPECT_EQ(text_at(10, 21, 3), "- B");
}

TEST_F(MapEditorTest, PathOffSwitchesOffEveryCellTheCursorRestsOnButNotThoseItJumpsOver) {
    // F9 switches off (1,1) at once. Each RIGHT switches off the cell it lands on. END jumps
    // straight to (10,1), which leaves 5 to 9 on.
    ASSERT_FALSE(run_editor("ENTER F9 RIGHT RIGHT RIGHT END"));
    for (int x = 1; x <= 4; ++x) EXPECT_FALSE(on(x, 1)) << x;
    for (int x = 5; x <= 9; ++x) EXPECT_TRUE(on(x, 1)) << x;
    EXPECT_FALSE(on(10, 1));
    EXPECT_EQ(text_at(8, 17, 19), "- - - - A A B C D -");
    EXPECT_EQ(attr_at(12, 59), 0x1E);  // "Path off" highlighted
    EXPECT_EQ(attr_at(14, 59), 0x19);
    // SPACE has no lasting effect: the next turn switches the cell off again.
    ASSERT_FALSE(run_editor("ENTER END F9 SPACE"));
    EXPECT_FALSE(on(10, 1));
}

TEST_F(MapEditorTest, PathOnSwitchesCellsOnAndRowOffSparesTheCellUnderTheCursor) {
    for (int x = 1; x <= 10; ++x) set_off(x, 2);
    // After F10, (1,2) and then (2,2) are switched on. F5 then switches the row off, yet (2,2),
    // under the cursor, ends on.
    ASSERT_FALSE(run_editor("ENTER DOWN F10 RIGHT F5"));
    EXPECT_FALSE(on(1, 2));
    EXPECT_TRUE(on(2, 2));
    for (int x = 3; x <= 10; ++x) EXPECT_FALSE(on(x, 2)) << x;
    // Each run starts in "No path" mode, as the attribute on row 14 shows. With no path mode, the
    // same F5 at (2,2) leaves that cell off.
    ASSERT_FALSE(run_editor("ENTER DOWN RIGHT F5"));
    EXPECT_FALSE(on(2, 2));
    EXPECT_EQ(attr_at(14, 59), 0x1E);
}

TEST_F(MapEditorTest, RowAndColumnKeysSwitchTheWholeLine) {
    // With the cursor at (2,2), F5 switches row 2 off and F6 switches column 2 off. Screen row 9
    // is map row 2.
    ASSERT_FALSE(run_editor("ENTER DOWN RIGHT F5 F6"));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FALSE(on(i, 2)) << i;
        EXPECT_FALSE(on(2, i)) << i;
    }
    EXPECT_EQ(text_at(9, 17, 19), "- - - - - - - - - -");
    ASSERT_FALSE(run_editor("ENTER DOWN F7"));
    for (int x = 1; x <= 10; ++x) EXPECT_TRUE(on(x, 2)) << x;
    EXPECT_EQ(text_at(9, 17, 19), drawn_row(2, 10));
    // F7 restored only row 2, so (2,1) is still off from the F6.
    EXPECT_FALSE(on(2, 1));
    ASSERT_FALSE(run_editor("ENTER RIGHT F8"));
    for (int y = 1; y <= 10; ++y) EXPECT_TRUE(on(2, y)) << y;
    // Cells outside the square are never touched.
    for (int i = 11; i <= 40; ++i) EXPECT_TRUE(on(i, 2) && on(2, i)) << i;
}

TEST_F(MapEditorTest, TabUsesTheMapAndEscDoesNotButKeepsEveryChange) {
    // TAB returns with in_use set to 1 and keeps the SPACE that switched (1,1) off.
    ASSERT_TRUE(run_editor("ENTER SPACE TAB"));
    EXPECT_EQ(in_use, 1);
    EXPECT_FALSE(on(1, 1));
    // ESC sets in_use back to 0. The toggles made before it stay: (1,1) is back on and (2,1) is
    // off.
    ASSERT_TRUE(run_editor("ENTER SPACE RIGHT SPACE ESC"));
    EXPECT_EQ(in_use, 0);
    EXPECT_TRUE(on(1, 1));
    EXPECT_FALSE(on(2, 1));
}

TEST_F(MapEditorTest, ASizeOutsideWhatTheMapHoldsIsBroughtIntoRange) {
    for (const auto& [given, used] : {std::pair<int, int>{0, 5}, {-7, 5}, {40, 39}, {300, 39}}) {
        size = static_cast<int16_t>(given);
        // END and PgDn move the cursor to (n, n), so edit_col and edit_row show the size the
        // editor used: 5 for 0 and -7, 39 for 40 and 300.
        ASSERT_FALSE(run_editor("ENTER END PGDN SPACE")) << given;
        EXPECT_EQ(size, used);
        EXPECT_EQ(state.edit_col, used);
        EXPECT_EQ(state.edit_row, used);
    }
}

TEST_F(MapEditorTest, BlackAndWhiteDrawsNoPanels) {
    state.color_display = 0;
    ASSERT_FALSE(run_editor("ENTER"));
    // The frame has no shadow "▄" after it, only blanks, where the colour test shows one.
    EXPECT_EQ(text_at(7, 14, 26), " ╔" + rep("═", 21) + "╗  ");
    EXPECT_EQ(attr_at(7, 14), 0x07);
    EXPECT_EQ(attr_at(8, 19), 0x07);
    // The cursor and "No path" both use 0x70, which marks them against the 0x07 of the other cells
    // and lines.
    EXPECT_EQ(attr_at(8, 17), 0x70);  // the cursor
    EXPECT_EQ(attr_at(14, 59), 0x70);  // "No path"
    EXPECT_EQ(attr_at(12, 59), 0x07);
    // Column 79 of row 3 stays blank.
    EXPECT_EQ(text_at(3, 79, 1), " ");
}

}  // namespace
}  // namespace lm
