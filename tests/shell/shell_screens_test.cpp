// The title, welcome, exit-menu and goodbye screens on the headless console.
#include "shell/shell_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "kit/text_table.h"
#include "puzzle/quit_program.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// Repeats a string, which std::string(count, c) cannot do for the multi-byte UTF-8 box characters
// such as "═". A count of 0 or less gives an empty string.
std::string rep(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}
std::string sp(int count) { return std::string(count, ' '); }

// Screens read and write SharedState. The constructor turns colour on, so each test draws in
// colour unless it sets color_display to 0 itself.
class ShellScreensTest : public test::ConsoleTest {
protected:
    ShellScreensTest() { state.color_display = 1; }

    void expect_all_rows_grey_on_black() {
        // attrs(r) gives two hex digits per cell, so a plain grey-on-black row is "07" repeated 80
        // times, 160 characters.
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(attrs(r), rep("07", 80)) << "row " << r;
    }
    // Columns of a row that hold something other than a blank.
    std::vector<int> inked_columns(int r) {
        // Columns are 1-based and each one is read as a single cell, so a multi-byte block
        // character counts once.
        std::vector<int> columns;
        for (int c = 1; c <= 80; ++c) {
            if (text_at(r, c, 1) != " ") columns.push_back(c);
        }
        return columns;
    }

    SharedState state;
};

// ---- title ----

TEST_F(ShellScreensTest, TitleShowsFramedBannerAndBylineUntilAKey) {
    // The title waits for one key. With "x" queued, run reports true because show_title_screen
    // returned.
    keys(R"("x")");
    ASSERT_TRUE(run([] { show_title_screen(); }));

    EXPECT_EQ(row(1), "");
    // The frame starts at column 6: "╔" at 6, 66 "═" at 7 to 72 and "╗" at 73. The shadow is the
    // "▄" and "█" at column 75, with the "▀" strip along row 20.
    EXPECT_EQ(row(6), sp(5) + "╔" + rep("═", 66) + "╗ ▄");
    EXPECT_EQ(row(18), sp(5) + "║" + sp(27) + "By Noel Varden" + sp(25) + "║ █");
    EXPECT_EQ(row(19), sp(5) + "╚" + rep("═", 66) + "╝ █");
    EXPECT_EQ(row(20), sp(5) + rep("▀", 70));
    EXPECT_EQ(attr_at(1, 1), 0x78);
    EXPECT_EQ(attr_at(6, 5), 0x68);
    EXPECT_EQ(attr_at(6, 6), 0x6B);
    EXPECT_EQ(attr_at(18, 34), 0x6B);
    EXPECT_EQ(attr_at(6, 75), 0x78);
    EXPECT_EQ(attr_at(20, 6), 0x78);
    EXPECT_FALSE(machine.cursor_shape().visible);
}

TEST_F(ShellScreensTest, TitleBannerWordsAreCentredAndFourAndAHalfRowsHigh) {
    keys(R"("x")");
    ASSERT_TRUE(run([] { show_title_screen(); }));

    // first_row is the top of a 5-row band, and first_col and last_col are the expected outermost
    // inked columns of the word.
    struct Word {
        int first_row, first_col, last_col;
    };
    for (Word word : {Word{7, 15, 66}, Word{13, 24, 57}}) {
        int leftmost = 80, rightmost = 1;
        for (int r = word.first_row; r < word.first_row + 5; ++r) {
            for (int c : inked_columns(r)) {
                // Column 6 and column 73 are the frame's sides, and 74 and beyond hold the shadow.
                // For the 66-wide frame placed as in the test above, that leaves only the banner's
                // own cells.
                if (c == 6 || c == 73 || c >= 74) continue;  // the frame and the shadow
                leftmost = std::min(leftmost, c);
                rightmost = std::max(rightmost, c);
                EXPECT_EQ(attr_at(r, c), 0x6B);
            }
        }
        EXPECT_EQ(leftmost, word.first_col) << "row " << word.first_row;
        EXPECT_EQ(rightmost, word.last_col) << "row " << word.first_row;
        // The fifth row of each band may hold only blanks or upper half blocks "▀". That row is
        // the half row in the "four and a half rows" of the test name.
        const int bottom = word.first_row + 4;
        for (int c = word.first_col; c <= word.last_col; ++c) {
            const std::string cell = text_at(bottom, c, 1);
            EXPECT_TRUE(cell == " " || cell == "▀") << "row " << bottom << " col " << c;
        }
    }
    // Row 12, between the two bands, is empty inside the frame.
    EXPECT_EQ(row(12), sp(5) + "║" + sp(66) + "║ █");
}

// ---- welcome ----

TEST_F(ShellScreensTest, WelcomeInColour) {
    // No keys are queued, so run reports false and the screen is read while the welcome still
    // waits.
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));

    EXPECT_EQ(row(1), sp(25) + "╔" + rep("═", 26) + "╗ ▄");
    EXPECT_EQ(row(2), sp(2) + "╔" + rep("═", 22) + "╣ Welcome to 'Letter Maze' ╠" + rep("═", 23) + "╗ ▄");
    EXPECT_EQ(row(3), sp(2) + "║" + sp(6) + "Version 6" + sp(7) + "╚" + rep("═", 26) + "╝" + sp(4) +
                          "Revised 10-5-16" + sp(4) + "║ █");
    EXPECT_EQ(text_at(4, 1, 4), "  ║ ");
    EXPECT_EQ(text_at(4, 5, 71), "    This program allows you to enter words to form Letter Maze puzzles.");
    EXPECT_EQ(row(19), sp(2) + "║" + sp(73) + "║ █");
    EXPECT_EQ(row(20), sp(2) + "╚" + rep("═", 73) + "╝ █");
    EXPECT_EQ(row(21), sp(2) + "╔" + rep("═", 46) + "╗" + sp(2) + "╔" + rep("═", 23) + "╗ █");
    EXPECT_EQ(row(22), sp(2) + "║" + sp(4) + "[TAB] = B & W display     [F1] = Help" + sp(5) + "║" + sp(2) + "║" + sp(4) +
                           "Press RETURN or" + sp(4) + "║ █");
    EXPECT_EQ(row(23), sp(2) + "║" + sp(16) + "[ESC] = Quit" + sp(18) + "║" + sp(2) + "║" + sp(4) + "ENTER to start." +
                           sp(4) + "║ █");
    EXPECT_EQ(row(24), sp(2) + "╚" + rep("═", 46) + "╝" + sp(2) + "╚" + rep("═", 23) + "╝ █");
    EXPECT_EQ(row(25), sp(2) + rep("▀", 77));

    EXPECT_EQ(attr_at(1, 1), 0x7F);    // the grey screen
    EXPECT_EQ(attr_at(1, 25), 0x1F);   // the caption's blue strip
    EXPECT_EQ(attr_at(1, 55), 0x78);   // its shadow corner
    EXPECT_EQ(attr_at(2, 27), 0x1F);   // caption text
    EXPECT_EQ(attr_at(2, 79), 0x78);   // the big panel's shadow
    EXPECT_EQ(attr_at(3, 10), 0x1B);   // version, light cyan on blue
    EXPECT_EQ(attr_at(4, 9), 0x1B);    // the welcome text
    EXPECT_EQ(attr_at(22, 2), 0x48);   // key panel, red
    EXPECT_EQ(attr_at(22, 8), 0x4F);
    EXPECT_EQ(attr_at(22, 58), 0x5F);  // start panel, magenta
    EXPECT_EQ(attr_at(21, 79), 0x58);  // the block joining two shadows
    EXPECT_EQ(attr_at(25, 3), 0x78);
    EXPECT_FALSE(machine.cursor_shape().visible);
}

TEST_F(ShellScreensTest, WelcomeTabSwitchesToBlackAndWhite) {
    // In black and white the shadows are gone. The two lower panels move one column out on each
    // side and touch ("╗╔"), row 25 stays empty and every cell is grey on black.
    keys("TAB");
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));

    EXPECT_EQ(state.color_display, 0);
    EXPECT_EQ(row(1), sp(25) + "╔" + rep("═", 26) + "╗");
    EXPECT_EQ(row(2), sp(2) + "╔" + rep("═", 22) + "╣ Welcome to 'Letter Maze' ╠" + rep("═", 23) + "╗");
    EXPECT_EQ(row(3), sp(2) + "║" + sp(6) + "Version 6" + sp(7) + "╚" + rep("═", 26) + "╝" + sp(4) +
                          "Revised 10-5-16" + sp(4) + "║");
    EXPECT_EQ(text_at(4, 5, 71), "    This program allows you to enter words to form Letter Maze puzzles.");
    EXPECT_EQ(row(20), sp(2) + "╚" + rep("═", 73) + "╝");
    EXPECT_EQ(row(21), sp(1) + "╔" + rep("═", 48) + "╗╔" + rep("═", 25) + "╗");
    EXPECT_EQ(row(22), sp(1) + "║" + sp(5) + "[TAB] = Color display     [F1] = Help" + sp(6) + "║║" + sp(5) +
                           "Press RETURN or" + sp(5) + "║");
    EXPECT_EQ(row(23), sp(1) + "║" + sp(17) + "[ESC] = Quit" + sp(19) + "║║" + sp(5) + "ENTER to start." + sp(5) + "║");
    EXPECT_EQ(row(24), sp(1) + "╚" + rep("═", 48) + "╝╚" + rep("═", 25) + "╝");
    EXPECT_EQ(row(25), "");
    expect_all_rows_grey_on_black();
}

TEST_F(ShellScreensTest, WelcomeTabTwiceGivesColourAgain) {
    // TAB toggles the flag each time, so two presses give colour again, with the colour key label
    // and attribute.
    keys("TAB TAB");
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));
    EXPECT_EQ(state.color_display, 1);
    EXPECT_EQ(text_at(22, 8, 21), "[TAB] = B & W display");
    EXPECT_EQ(attr_at(22, 8), 0x4F);
}

TEST_F(ShellScreensTest, WelcomeIgnoresOtherKeysAndReturnsOnEnter) {
    // Only ENTER leaves the screen here: the other keys are read and ignored. script_done shows
    // that none of the keys was left unread.
    keys(R"("a" UP F5 PGDN SPACE ENTER)");
    EXPECT_TRUE(run([&] { show_welcome_screen(state); }));
    EXPECT_FALSE(exit_status().has_value());
    EXPECT_EQ(state.color_display, 1);
    EXPECT_TRUE(front.script_done());
}

TEST_F(ShellScreensTest, WelcomeThrowsAwayTypeAhead) {
    // Fifteen returns are queued before the screen appears. All of them are discarded, so the
    // screen still waits afterwards with 0 pending keys.
    for (int i = 0; i < 15; ++i) machine.push_key("\r");
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));
    EXPECT_EQ(machine.pending_keys(), 0u);
}

TEST_F(ShellScreensTest, WelcomeHelpComesBackToTheUnchangedScreen) {
    // The first run draws and waits, giving the reference screen. The second run opens help with
    // F1 and leaves it with ESC, and the welcome must come back on page 0 identical to it. The
    // third run shows ENTER still works after that.
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));
    const std::string before = screen();
    keys(R"(F1 UNTIL "Choose help topic." ESC)");
    EXPECT_FALSE(run([&] { show_welcome_screen(state); }));
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(screen(), before);
    keys("ENTER");
    EXPECT_TRUE(run([&] { show_welcome_screen(state); }));
}

TEST_F(ShellScreensTest, WelcomeEscQuitsThroughTheGoodbye) {
    keys("ESC");
    // ESC goes through the goodbye screen and exits with status 0 instead of returning.
    EXPECT_TRUE(run([&] { show_welcome_screen(state); }));
    ASSERT_TRUE(exit_status().has_value());
    EXPECT_EQ(*exit_status(), 0);
}

// ---- exit menu ----

class ExitMenuTest : public ShellScreensTest {
protected:
    // The page 0 marker stands for the editor's screen and "OLD MENU" for stale text on page 1.
    // The menu must be drawn over page 1, which is made both active and visible, while page 0
    // keeps its text. run reports true although no keys are queued.
    void show() {
        screen_print("WORD LIST STAYS ON PAGE 0");
        screen_mode(1, 0);
        screen_print("OLD MENU");
        screen_mode(0, 0);
        ASSERT_TRUE(run([&] { show_exit_menu(state); }));
        EXPECT_EQ(machine.active_page(), 1);
        EXPECT_EQ(machine.visible_page(), 1);
        EXPECT_EQ(machine.row_text(0, 1).substr(0, 25), "WORD LIST STAYS ON PAGE 0");
    }
    std::string author_line(int n) {
        TextTableReader reader;
        reader.restore(TEXT_AUTHOR_MESSAGE);
        std::string line;
        for (int i = 0; i < n; ++i) line = reader.read_text();
        return line;
    }
};

TEST_F(ExitMenuTest, InColour) {
    show();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), sp(8) + "╔" + rep("═", 24) + "╗ ▄");
    EXPECT_EQ(row(3), sp(8) + "║  " + "   Choose......" + sp(7) + "║ █" + sp(4) + "╔" + rep("═", 32) + "╗ ▄");
    EXPECT_EQ(row(4), sp(8) + "║" + sp(24) + "║ █" + sp(4) + "║" + sp(4) + "If you have made changes" + sp(4) + "║ █");
    EXPECT_EQ(row(5), sp(8) + "║  " + "1. Load new file." + sp(5) + "║ █" + sp(4) + "║ " +
                          "in your files, making a backup" + " ║ █");
    EXPECT_EQ(row(6), sp(8) + "║  " + "2. Resume this file." + sp(2) + "║ █" + sp(4) + "║ " +
                          "now would be a wonderful idea." + " ║ █");
    EXPECT_EQ(row(7), sp(8) + "║  " + "3. Quit." + sp(14) + "║ █" + sp(4) + "╚" + rep("═", 32) + "╝ █");
    EXPECT_EQ(row(8), sp(8) + "╚" + rep("═", 24) + "╝ █" + sp(4) + rep("▀", 36));
    EXPECT_EQ(row(9), sp(8) + rep("▀", 28));
    EXPECT_EQ(row(11), sp(2) + "╔" + rep("═", 73) + "╗ ▄");
    EXPECT_EQ(text_at(12, 5, 60), (author_line(1) + sp(60)).substr(0, 60));
    EXPECT_EQ(text_at(23, 5, 60), (author_line(12) + sp(60)).substr(0, 60));
    EXPECT_EQ(row(24), sp(2) + "╚" + rep("═", 73) + "╝ █");
    EXPECT_EQ(row(25), sp(2) + rep("▀", 77));

    EXPECT_EQ(attr_at(1, 1), 0x70);
    EXPECT_EQ(attr_at(3, 12), 0x5F);
    EXPECT_EQ(attr_at(2, 36), 0x78);
    EXPECT_EQ(attr_at(4, 46), 0x4F);
    EXPECT_EQ(attr_at(12, 5), 0x1F);
    EXPECT_EQ(attr_at(12, 2), 0x18);
}

TEST_F(ExitMenuTest, InBlackAndWhiteFramesWithoutPanels) {
    state.color_display = 0;
    show();
    EXPECT_EQ(row(2), sp(8) + "╔" + rep("═", 24) + "╗");
    // In black and white the right box keeps its column: its "╔" is still at column 41. The two
    // shadow cells between the boxes become blanks.
    EXPECT_EQ(row(3), sp(8) + "║  " + "   Choose......" + sp(7) + "║" + sp(6) + "╔" + rep("═", 32) + "╗");
    EXPECT_EQ(row(7), sp(8) + "║  " + "3. Quit." + sp(14) + "║" + sp(6) + "╚" + rep("═", 32) + "╝");
    EXPECT_EQ(row(8), sp(8) + "╚" + rep("═", 24) + "╝");
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(24), sp(2) + "╚" + rep("═", 73) + "╝");
    EXPECT_EQ(row(25), "");
    expect_all_rows_grey_on_black();
}

// ---- goodbye ----

// A front end that keeps the screen as it is when the program pauses.
class PauseCapture : public HeadlessFrontEnd {
public:
    explicit PauseCapture(double start) : HeadlessFrontEnd(start) {}
    // Only the first pause is captured, because rows is empty only then. That is the moment the
    // goodbye box is up, and later pauses cannot overwrite it. The base class then does the actual
    // waiting.
    void pause(Machine& machine, double seconds) override {
        if (rows.empty()) {
            for (int r = 1; r <= 25; ++r) {
                rows.push_back(visible_row_utf8(machine, r));
                attrs.push_back(visible_row_attrs(machine, r));
            }
        }
        HeadlessFrontEnd::pause(machine, seconds);
    }
    std::vector<std::string> rows, attrs;
};

// The screen while the goodbye box is up, the screen and cursor after the exit, the time spent,
// and the exit status. The status stays empty if no ProgramExit was thrown.
struct GoodbyeRun {
    std::vector<std::string> rows, attrs;  // while the box is up
    std::vector<std::string> after;        // at the end
    int end_row = 0, end_col = 0;
    double seconds = 0;
    std::optional<int> status;
};

// Builds its own machine on the capturing front end, with the clock set to start seconds.
// quit_program leaves through ProgramExit, which is caught so its status can be recorded. seconds
// is the capture clock's advance from start.
GoodbyeRun run_goodbye(const std::string& dir, int16_t colour, double start = 43200) {
    PauseCapture capture(start);
    Machine goodbye_machine(capture, dir);
    SharedState shared;
    shared.color_display = colour;
    GoodbyeRun result;
    try {
        quit_program(shared);
    } catch (const ProgramExit& exit) {
        result.status = exit.status;
    }
    result.rows = capture.rows;
    result.attrs = capture.attrs;
    for (int r = 1; r <= 25; ++r) result.after.push_back(visible_row_utf8(goodbye_machine, r));
    result.end_row = goodbye_machine.page(0).cursor_row;
    result.end_col = goodbye_machine.page(0).cursor_col;
    result.seconds = capture.clock() - start;
    return result;
}

TEST_F(ShellScreensTest, GoodbyeInColourForTwoSecondsThenTheEnd) {
    GoodbyeRun run = run_goodbye(dir().string(), 1);
    ASSERT_EQ(run.rows.size(), 25u);
    // The vectors are 0-based, so rows[9] is screen row 10. The box runs from row 10 to row 14,
    // with its shadow strip on row 15.
    EXPECT_EQ(run.rows[9], sp(20) + "╔" + rep("═", 36) + "╗ ▄");
    EXPECT_EQ(run.rows[11], sp(20) + "║" + sp(14) + "Goodbye." + sp(14) + "║ █");
    EXPECT_EQ(run.rows[13], sp(20) + "╚" + rep("═", 36) + "╝ █");
    EXPECT_EQ(run.rows[14], sp(20) + rep("▀", 40));
    EXPECT_EQ(run.attrs[0].substr(0, 2), "7F");
    // Each cell takes two hex digits, so substr(2 * 35, 2) is column 36 of row 12, inside the box.
    // 2 * 19 is column 20, just left of the frame.
    EXPECT_EQ(run.attrs[11].substr(2 * 35, 2), "4F");
    EXPECT_EQ(run.attrs[11].substr(2 * 19, 2), "48");

    ASSERT_TRUE(run.status.has_value());
    EXPECT_EQ(*run.status, 0);
    for (const std::string& line : run.after) EXPECT_EQ(line, "");
    // After the pause the screen is cleared and the cursor is left at row 22, column 1 on page 0.
    EXPECT_EQ(run.end_row, 22);
    EXPECT_EQ(run.end_col, 1);
    EXPECT_GE(run.seconds, 2.0);
    EXPECT_LT(run.seconds, 2.1);
}

TEST_F(ShellScreensTest, GoodbyeInBlackAndWhite) {
    GoodbyeRun run = run_goodbye(dir().string(), 0);
    ASSERT_EQ(run.rows.size(), 25u);
    EXPECT_EQ(run.rows[9], sp(20) + "╔" + rep("═", 36) + "╗");
    EXPECT_EQ(run.rows[11], sp(20) + "║" + sp(14) + "Goodbye." + sp(14) + "║");
    EXPECT_EQ(run.rows[14], "");
    for (const std::string& line : run.attrs) EXPECT_EQ(line, rep("07", 80));
}

TEST_F(ShellScreensTest, GoodbyeAcrossMidnightStillLastsTwoSeconds) {
    // The clock starts half a second before 86400 seconds, the end of a day. The wait must still
    // last at least 2 seconds and stay under 2.1 seconds after the clock passes the day boundary.
    GoodbyeRun run = run_goodbye(dir().string(), 1, 86399.5);
    EXPECT_GE(run.seconds, 2.0);
    EXPECT_LT(run.seconds, 2.1);
}

}  // namespace
}  // namespace lm
