/*
 * Checks the frame, shadow panel, message area, alert and yes-or-no prompt helpers against the
 * fixture's emulated screen, which the tests read with row, text_at and attr_at. Each helper runs
 * inside run, which returns false when the queued keys run out before the code inside it returns;
 * that is how the prompt tests see it still waiting. fill_screen first paints dots, so any cell a
 * helper leaves alone shows as a dot. Attributes compare as background * 16 + foreground, so
 * colour 14 on 1 is 0x1E.
 */
#include "kit/boxes.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// Box-drawing characters take several bytes in a std::string, so they are repeated as strings
// rather than built with a count and one char.
std::string repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

class BoxesTest : public test::ConsoleTest {
protected:
    // Fills the whole screen with dots so that untouched cells show.
    void fill_screen() {
        ASSERT_TRUE(run([] {
            screen_color(7, 0);
            for (int r = 1; r <= 25; ++r) {
                screen_locate(r, 1);
                // Row 25 gets only 79 dots, so the last cell of the screen is never written. That
                // is why every expected row 25 below has 79 characters.
                screen_print(std::string(r == 25 ? 79 : 80, '.'));
            }
        }));
    }
    // Holds the colour-display flag that clear_message_area reads.
    SharedState state;
};

TEST_F(BoxesTest, FullWidthFrameHasStraightEdgesAndDoesNotScroll) {
    ASSERT_TRUE(run([] {
        screen_locate(1, 1);
        screen_print("title");
        screen_locate(10, 10);
        screen_print("inside");
        screen_color(14, 1);
        // The frame covers columns 1 to 80 and rows 2 to 25, so its bottom-right corner is the
        // screen's last cell. Row 1 keeping "title" shows that nothing scrolled.
        draw_double_box(1, 2, 80, 24);
    }));
    EXPECT_EQ(row(1), "title");
    EXPECT_EQ(row(2), "╔" + repeat("═", 78) + "╗");
    for (int r = 3; r <= 24; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(text_at(r, 1, 1), "║");
        EXPECT_EQ(text_at(r, 80, 1), "║");
        EXPECT_EQ(attr_at(r, 1), 0x1E);
        EXPECT_EQ(attr_at(r, 80), 0x1E);
        // Inside cells keep the attribute they had before the frame, here the 0x07 in force before
        // screen_color.
        EXPECT_EQ(attr_at(r, 2), 0x07);  // the inside keeps its cells
    }
    // One edge, 8 blanks, "inside" at columns 10 to 15, 64 blanks and the right edge make up the
    // 80 columns.
    EXPECT_EQ(row(10), "║        inside" + std::string(64, ' ') + "║");
    EXPECT_EQ(row(25), "╚" + repeat("═", 78) + "╝");
}

TEST_F(BoxesTest, SmallFrameLeavesItsInsideAndSurroundings) {
    fill_screen();
    // Columns 10 to 15 and rows 5 to 8, so each row is 9 dots, 6 frame cells and 65 dots.
    ASSERT_TRUE(run([] { draw_double_box(10, 5, 6, 4); }));
    EXPECT_EQ(row(4), repeat(".", 80));
    EXPECT_EQ(row(5), repeat(".", 9) + "╔════╗" + repeat(".", 65));
    EXPECT_EQ(row(6), repeat(".", 9) + "║....║" + repeat(".", 65));
    EXPECT_EQ(row(7), repeat(".", 9) + "║....║" + repeat(".", 65));
    EXPECT_EQ(row(8), repeat(".", 9) + "╚════╝" + repeat(".", 65));
    EXPECT_EQ(row(9), repeat(".", 80));
}

TEST_F(BoxesTest, FrameOfHeightTwoIsOnlyTopAndBottom) {
    fill_screen();
    // With a height of 2 the frame has no side rows: row 24 is its top and row 25 its bottom.
    ASSERT_TRUE(run([] { draw_double_box(3, 24, 4, 2); }));
    EXPECT_EQ(row(23), repeat(".", 80));
    EXPECT_EQ(row(24), "..╔══╗" + repeat(".", 74));
    EXPECT_EQ(row(25), "..╚══╝" + repeat(".", 73));
}

// The frame ends with its right edge, so the cursor stands in the frame's last column, on its
// bottom row (the edge's walk puts it there even when a frame of height 2 has no side pieces).
TEST_F(BoxesTest, FrameLeavesTheCursorInItsLastColumn) {
    struct Case {
        int column, row, width, height;
        int cursor_row, cursor_col;
    };
    // The expected cursor is at row + height - 1 and column + width - 1. For example, 10, 5, 6, 4
    // gives row 8 and column 15.
    const Case cases[] = {
        {3, 24, 4, 2, 25, 6},
        {10, 5, 6, 4, 8, 15},
        {1, 2, 80, 24, 25, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row) + " " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        int cursor_row = 0, cursor_col = 0;
        ASSERT_TRUE(run([&] {
            draw_double_box(c.column, c.row, c.width, c.height);
            cursor_row = screen_cursor_row();
            cursor_col = screen_cursor_col();
        }));
        EXPECT_EQ(cursor_row, c.cursor_row);
        EXPECT_EQ(cursor_col, c.cursor_col);
    }
}

TEST_F(BoxesTest, FrameResetsTheTextView) {
    ASSERT_TRUE(run([] {
        // A narrowed view of rows 5 to 10 must be back to rows 1 to 25 after the frame.
        screen_view_print(5, 10);
        draw_double_box(2, 3, 10, 5);
    }));
    EXPECT_EQ(machine.view_top(), 1);
    EXPECT_EQ(machine.view_bottom(), 25);
}

TEST_F(BoxesTest, PanelWithShadowToTheRightAndBelow) {
    ASSERT_TRUE(run([] {
        screen_color(7, 0);
        // The panel covers columns 1 to 79 and rows 7 to 24 on background 1. Its shadow takes
        // column 80 and row 25.
        draw_shadow_panel(1, 7, 79, 18, 1);
        // The x lands at row 7, column 1, so the panel leaves the cursor at its top-left cell.
        screen_print("x");
    }));
    // First row keeps the foreground that was in force; the rest are dark grey on the panel.
    EXPECT_EQ(row(7), "x" + std::string(78, ' ') + "▄");
    EXPECT_EQ(attr_at(7, 1), 0x18);  // written after the panel: dark grey on blue
    EXPECT_EQ(attr_at(7, 2), 0x17);
    EXPECT_EQ(attr_at(7, 80), 0x78);
    for (int r = 8; r <= 24; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(r), std::string(79, ' ') + "█");
        EXPECT_EQ(attr_at(r, 1), 0x18);
        EXPECT_EQ(attr_at(r, 79), 0x18);
        EXPECT_EQ(attr_at(r, 80), 0x18);
    }
    EXPECT_EQ(row(25), " " + repeat("▀", 79));
    // The bottom shadow starts one column in: column 1 of row 25 keeps 0x07, and columns 2 to 80
    // get the half blocks.
    EXPECT_EQ(attr_at(25, 1), 0x07);
    EXPECT_EQ(attr_at(25, 2), 0x78);
    EXPECT_EQ(attr_at(25, 80), 0x78);
    EXPECT_EQ(row(6), "");
}

TEST_F(BoxesTest, PanelEndingOnTheLastRowsGetsNoBottomShadow) {
    // From row 20, heights of 6 and 7 reach or pass row 25, so only the right shadow column is
    // drawn, at column 15.
    for (int height : {6, 7}) {
        SCOPED_TRACE(height);
        fill_screen();
        ASSERT_TRUE(run([&] { draw_shadow_panel(10, 20, 5, height, 2); }));
        EXPECT_EQ(row(1), repeat(".", 80));  // nothing scrolled
        EXPECT_EQ(row(25), repeat(".", 9) + "     █" + repeat(".", 64));
        // The panel's own cells take background 2 from the last argument.
        EXPECT_EQ(attr_at(25, 10), 0x28);
    }
    fill_screen();
    // A height of 5 ends at row 24, so the bottom shadow fits on row 25 at columns 11 to 15.
    ASSERT_TRUE(run([] { draw_shadow_panel(10, 20, 5, 5, 2); }));
    EXPECT_EQ(row(24), repeat(".", 9) + "     █" + repeat(".", 65));
    EXPECT_EQ(row(25), repeat(".", 10) + "▀▀▀▀▀" + repeat(".", 64));
}

TEST_F(BoxesTest, MessageAreaInColourAndInBlackAndWhite) {
    for (int colour : {1, 0}) {
        SCOPED_TRACE(colour);
        // A colour display gives the area 0x1F; black and white gives 0x07.
        state.color_display = static_cast<int16_t>(colour);
        fill_screen();
        ASSERT_TRUE(run([&] { clear_message_area(state); }));
        const int attr = colour ? 0x1F : 0x07;
        EXPECT_EQ(row(19), repeat(".", 80));
        // Row 20 runs from column 5 to 77, with a join character at column 25 between 20 and 52
        // double lines. Columns 1 to 4 and 78 to 80 are untouched.
        EXPECT_EQ(row(20), "...." + repeat("═", 20) + "╧" + repeat("═", 52) + "...");
        // Only columns 2 to 79 of rows 21 to 24 are blanked.
        for (int r = 21; r <= 24; ++r) EXPECT_EQ(row(r), "." + std::string(78, ' ') + ".");
        EXPECT_EQ(row(25), "...." + repeat("═", 73) + "..");
        EXPECT_EQ(attr_at(20, 5), attr);
        EXPECT_EQ(attr_at(20, 25), attr);
        EXPECT_EQ(attr_at(22, 2), attr);
        EXPECT_EQ(attr_at(25, 77), attr);
        EXPECT_EQ(attr_at(22, 1), 0x07);
        // The colours stay in force for what the caller writes next.
        ASSERT_TRUE(run([] { screen_print("x"); }));
        // The x lands at row 24, column 80, so the helper leaves the cursor there with the area's
        // attribute still in force.
        EXPECT_EQ(attr_at(24, 80), attr);
    }
}

TEST_F(BoxesTest, AlertIsTwoTonesOfOneTick) {
    ASSERT_TRUE(run([] { sound_alert(); }));
    // The front end logs each tone with its two numbers: first 1500, then 1000, each with 1.
    EXPECT_EQ(front.log(), (std::vector<std::string>{"tone 1500 1", "tone 1000 1"}));
}

TEST_F(BoxesTest, YesOrNoTakesOnlyYNAndEsc) {
    const struct {
        const char* keys;
        bool answer;
    } cases[] = {
        {"\"y\"", true}, {"\"Y\"", true}, {"\"n\"", false}, {"\"N\"", false}, {"ESC", false},
        {"ENTER SPACE \"x\" F1 \"y\"", true}, {"\"q\" ENTER \"n\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(c.keys);
        // The answer starts at the opposite value, so each case passes only if the call really
        // assigns it.
        bool answer = !c.answer;
        ASSERT_TRUE(run([&] { answer = wait_for_yes_or_no(); }));
        EXPECT_EQ(answer, c.answer);
    }
    // Keys that are not an answer leave it waiting.
    keys("ENTER \"a\"");
    // With no answering key queued, the keys run out and run reports false.
    EXPECT_FALSE(run([] { wait_for_yes_or_no(); }));
}

TEST_F(BoxesTest, YesOrNoCanTakeEscForNoAnswer) {
    keys("ESC");
    // With OnEscape::Ignore, ESC is skipped like any other key, so a lone ESC leaves the prompt
    // waiting.
    EXPECT_FALSE(run([] { wait_for_yes_or_no(OnEscape::Ignore); }));
    const struct {
        const char* keys;
        bool answer;
    } cases[] = {{"ESC \"y\"", true}, {"ESC \"N\"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        keys(c.keys);
        bool answer = !c.answer;
        ASSERT_TRUE(run([&] { answer = wait_for_yes_or_no(OnEscape::Ignore); }));
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
}  // namespace lm
