#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/file/numbered.h"
#include "console/machine.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

using test::ConsoleTest;

class ScreenTest : public ConsoleTest {};

TEST_F(ScreenTest, CursorMovingBytesMoveWithoutPrinting) {
    screen_locate(5, 10);
    screen_print("A\x1c" "B\x1f" "C\x1d\x1d" "D\x1e" "E");
    EXPECT_EQ(row(5), "         A BE");
    EXPECT_EQ(row(6), "           DC");
    EXPECT_EQ(screen_cursor_row(), 5);
    EXPECT_EQ(screen_cursor_col(), 14);
}

TEST_F(ScreenTest, Column80WrapsOnlyWhenMoreBytesFollow) {
    // A character in column 80 followed by byte 29: column 1 of the next row, then back to
    // column 80 of the row above, where the next character overwrites it.
    screen_locate(3, 79);
    screen_print("ab\x1d" "c");
    EXPECT_EQ(text_at(3, 79, 2), "ac");
    EXPECT_EQ(row(4), "");
    // A print that ends in column 80 leaves the cursor at the start of the next row.
    screen_locate(7, 80);
    screen_print("x");
    EXPECT_EQ(screen_cursor_row(), 8);
    EXPECT_EQ(screen_cursor_col(), 1);
}

TEST_F(ScreenTest, PrintEndingInBottomRightCellDoesNotScroll) {
    screen_locate(1, 1);
    screen_print("top");
    screen_locate(25, 79);
    screen_print("yz");
    EXPECT_EQ(row(1), "top");
    EXPECT_EQ(text_at(25, 79, 2), "yz");
    // The next character wraps and scrolls.
    screen_print("!");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(text_at(24, 79, 2), "yz");
    EXPECT_EQ(row(25), "!");
}

TEST_F(ScreenTest, ViewPrintScrollsAndClearsOnlyItsRegion) {
    screen_locate(1, 1);
    screen_print("header");
    screen_locate(25, 1);
    screen_print("footer");
    screen_view_print(5, 7);
    screen_print("one", true);
    screen_print("two", true);
    screen_print("three", true);
    screen_print("four", true);
    EXPECT_EQ(row(5), "three");
    EXPECT_EQ(row(6), "four");
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(1), "header");
    screen_cls();
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(25), "footer");
    EXPECT_EQ(screen_cursor_row(), 5);
    screen_view_print();
    screen_locate(25, 1);
    screen_print("x", true);
    EXPECT_EQ(row(1), "");  // the whole screen scrolls again
}

TEST_F(ScreenTest, PagesKeepTheirOwnCursorAndColours) {
    screen_color(14, 1);
    screen_locate(3, 4);
    screen_mode(1, 0);
    screen_color(0, 7);
    screen_locate(10, 20);
    screen_print("on page 1");
    screen_mode(0, 0);
    EXPECT_EQ(screen_cursor_row(), 3);
    EXPECT_EQ(screen_cursor_col(), 4);
    screen_print("P");
    EXPECT_EQ(screen_char_at(3, 4, true), 14 + 16 * 1);
    EXPECT_EQ(row(10), "");  // page 0 is shown, page 1 drew unseen
    screen_pcopy(1, 0);
    EXPECT_EQ(row(10), "                   on page 1");
}

TEST_F(ScreenTest, CharAtGivesCodeOrAttributeWithBlink) {
    struct Case {
        int fg, bg, attr;
    } cases[] = {{7, 0, 0x07}, {15, 1, 0x1F}, {0, 3, 0x30}, {31, 1, 0x9F}, {23, 0, 0x87}, {15, 9, 0x9F}};
    for (auto c : cases) {
        screen_color(c.fg, c.bg);
        screen_locate(2, 2);
        screen_print("\xcd");
        EXPECT_EQ(screen_char_at(2, 2), 205);
        EXPECT_EQ(screen_char_at(2, 2, true), c.attr) << c.fg << " on " << c.bg;
    }
    screen_color(std::nullopt, 4);  // background alone keeps the text colour
    screen_print("x");
    EXPECT_EQ(screen_char_at(2, 3, true), 0x4F);
}

TEST_F(ScreenTest, FortyThreeRowsWhenTheFrontEndCanShowThem) {
    screen_width(43);
    EXPECT_EQ(screen_rows(), 43);
    screen_width(25);
    front.refuse_43_rows = true;
    Machine::current().set_error_dispatcher([](int) {});
    error_hook_arm(5);
    screen_width(43);
    error_hook_disarm();
    EXPECT_EQ(screen_rows(), 25);
}

TEST_F(ConsoleTest, RandomNumbersStartFromTheFixedSeedAndReseedFromTheClock) {
    EXPECT_FLOAT_EQ(rnd_next(), 0.7055475f);
    EXPECT_FLOAT_EQ(rnd_next(), 0.5334240f);
    EXPECT_FLOAT_EQ(rnd_next(), 0.5795186f);
    screen_reset();
    EXPECT_EQ(rnd_seed(), 327680u);
    rnd_randomize(43200.0);
    EXPECT_EQ(rnd_seed(), 5825792u);  // (0x40E51800: (h ^ h >> 16) mod 65536) * 256 + 0
}

TEST_F(ConsoleTest, KeyQueueHoldsFifteenKeys) {
    for (int i = 0; i < 20; ++i) machine.push_key(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(machine.pending_keys(), 15u);
    std::string typed;
    for (int i = 0; i < 15; ++i) typed += key_inkey();
    EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST_F(ConsoleTest, ClockAdvancesWhileTheProgramPollsAndPauses) {
    double start = clock_timer();
    clock_pause(2.0);
    EXPECT_NEAR(clock_elapsed_since(start), 2.0, 0.1);
    front.set_clock(86399.5);
    double late = clock_timer();
    clock_pause(1.0);
    EXPECT_NEAR(clock_elapsed_since(late), 1.0, 0.1);  // across midnight
}

TEST_F(ConsoleTest, ScriptKeysComeOnlyOnceTheProgramWaits) {
    keys("\"ab\" F1 CTRL+F5");
    // A loop that drains the queue a few times sees nothing yet, and neither does busy work that
    // polls for ESC between random draws, however long it runs without drawing on screen.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(key_inkey(), "");
    for (int i = 0; i < 1000; ++i) {
        rnd_next();
        ASSERT_EQ(key_inkey(), "") << "a key came during busy work, poll " << i;
    }
    EXPECT_EQ(key_wait(), "a");
    EXPECT_EQ(key_wait(), "b");
    EXPECT_EQ(key_wait(), std::string("\0;", 2));
    EXPECT_EQ(key_wait(), std::string("\0b", 2));
    EXPECT_FALSE(run([] { key_wait(); }));
}

TEST_F(ConsoleTest, ErrorHookRunsTheHandlerAndGoesOnWithTheNextStep) {
    std::vector<std::string> steps;
    machine.set_error_dispatcher([&](int handler) {
        steps.push_back("handler " + std::to_string(handler) + " error " + std::to_string(error_last()));
    });
    error_hook_arm(4);
    steps.push_back("step 1");
    raise_error(ERR_FILE_NOT_FOUND);
    steps.push_back("step 3");
    error_hook_disarm();
    EXPECT_EQ(steps, (std::vector<std::string>{"step 1", "handler 4 error 53", "step 3"}));
    EXPECT_EQ(error_last(), 0);
}

TEST_F(ConsoleTest, ErrorHandlerScopePutsBackWhatWasArmedBefore) {
    // Nested stretches: the inner one's end gives the outer handler back, the outer one's end none.
    {
        ErrorHandlerScope outer(4);
        {
            ErrorHandlerScope inner(9);
            EXPECT_EQ(error_hook_armed(), 9);
        }
        EXPECT_EQ(error_hook_armed(), 4);
        // restore() ends the stretch early; the end of the scope then changes nothing more.
        ErrorHandlerScope early(6);
        early.restore();
        EXPECT_EQ(error_hook_armed(), 4);
        error_hook_arm(2);
    }
    EXPECT_EQ(error_hook_armed(), 0);
}

TEST_F(ConsoleTest, UnhandledErrorAsksWhetherToGoOn) {
    screen_print("kept");
    keys("\"y\"");
    ASSERT_TRUE(run([] { raise_error(ERR_DISK_FULL); }));
    EXPECT_EQ(row(1), "kept");  // the dialog put the page back
    keys("\"n\"");
    ASSERT_TRUE(run([] { raise_error(ERR_DISK_FULL); }));
    EXPECT_EQ(exit_status(), 1);
}

// The files left open are closed as the run ends. A close that fails there is shown, but the end is
// decided: no handler runs any more, the box asks nothing (its N used to end the run anew, with
// status 1 and no note), and the status and the note stay those asked for.
TEST_F(ConsoleTest, AFailureAsTheRunEndsOnlyTellsAndKeepsTheEnd) {
    const struct {
        const char* name;
        std::function<void()> end;
        const char* keys;  // N at the box, then what the end itself waits for
    } ends[] = {
        {"at once", [] { program_system(74, "kept nothing"); }, "\"n\""},
        {"after a key", [] { program_end(74, "kept nothing"); }, "\"n\" SPACE"},
    };
    for (const auto& way : ends) {
        SCOPED_TRACE(way.name);
        int handled = 0;
        machine.set_error_dispatcher([&handled](int) { ++handled; });
        error_hook_arm(1);
        write_file("WORDS.DAT", "CAT");
        ASSERT_TRUE(file_open("WORDS.DAT", FileMode::Input, 4));
        machine.files().faults().plan(FileOperation::Close, 1, ERR_DEVICE_IO, true);
        std::string box;
        front.on_waiting = [&] {
            if (box.empty()) box = screen();
        };
        const long dialogs_before = machine.error_dialogs();
        keys(way.keys);
        std::optional<ProgramExit> ended;
        try {
            way.end();
        } catch (const ProgramExit& exit) {
            ended = exit;
        }
        machine.files().faults().clear();
        front.on_waiting = {};  // it looks at this pass's `box`, gone with the pass
        ASSERT_TRUE(ended.has_value());
        EXPECT_EQ(ended->status, 74);
        EXPECT_EQ(ended->note, "kept nothing");
        EXPECT_EQ(handled, 0);
        EXPECT_EQ(machine.error_dialogs(), dialogs_before + 1);
        EXPECT_NE(box.find("Error 57: Device I/O error"), std::string::npos) << box;
        EXPECT_NE(box.find("The program ends.  Press any key."), std::string::npos) << box;
        EXPECT_EQ(box.find("Continue?"), std::string::npos) << box;
    }
    // Past the end the box asks again, and N ends the run as before.
    keys("\"n\"");
    ASSERT_TRUE(run([] { raise_error(ERR_DEVICE_IO); }));
    EXPECT_EQ(exit_status(), 1);
}

TEST_F(ConsoleTest, ProgramEndAsksForAKey) {
    keys("SPACE");
    EXPECT_TRUE(run([] { program_end(); }));
    EXPECT_EQ(row(25), "Press any key to continue");
    EXPECT_EQ(exit_status(), 0);
}

// The close answer runs inside whatever screen polled. When the user goes back, that screen is as
// it was - its pages, which page is shown and written, the view region, the cursor - even where the
// answer drew over the very page the screen shows, as a question box over a screen on its own page
// does.
TEST_F(ConsoleTest, CloseAnswerThatGoesBackLeavesTheScreenAsItWas) {
    screen_mode(3, 3);
    screen_color(14, 1);
    screen_print_at(2, 1, "A screen on page 3.");
    screen_view_print(5, 7);
    screen_locate(6, 9, true);
    const std::string before = screen(), colours_before = attrs(2);
    machine.set_close_answer([] {
        screen_view_print();
        screen_color(15, 4);
        screen_locate(2, 1, false);
        screen_print("Leave without saving?  Y = leave,   N = back");
        screen_mode(1, 1);
        key_wait();
    });
    keys("CLOSE \"n\" \"a\"");
    std::string key;
    ASSERT_TRUE(run([&] { key = key_wait(); }));
    EXPECT_EQ(key, "a");
    EXPECT_EQ(screen(), before);  // the page shown, its text and its cursor
    EXPECT_EQ(attrs(2), colours_before);
    EXPECT_EQ(machine.active_page(), 3);
    EXPECT_EQ(machine.view_top(), 5);
    EXPECT_EQ(machine.view_bottom(), 7);
    screen_print("x");
    EXPECT_EQ(attr_at(6, 9), 0x1E);  // the page's own colours
}

}  // namespace
}  // namespace lm
