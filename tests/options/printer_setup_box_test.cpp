// The printer-setup box: its drawing over a copy of the screen, the three fields, the refusal of
// values out of range, and TAB and ESC.
#include "options/printer_setup_box.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "options_test_support.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

class PrinterSetupBoxTest : public test::OptionsScreenTest {
protected:
    PrinterSetupBoxTest() {
        setup = "3 60 3";
        cancelled = 1;
    }

    // A screen below the box (row 20 filled with dots), then the box at (21, 14) on the queued keys.
    bool run_box(const std::string& script, const std::string& hint = "to accept.") {
        keys(script);
        return run([&] {
            screen_color(7, 0);
            screen_cls();
            screen_locate(20, 1);
            screen_print(std::string(80, '.'));
            edit_printer_setup(state, 21, 14, setup, cancelled, 5, hint);
        });
    }

    std::string setup;
    int16_t cancelled = 1;
};

TEST_F(PrinterSetupBoxTest, BoxShowsOnPageThreeWithTheValuesOfTheSetup) {
    ASSERT_FALSE(run_box(""));
    EXPECT_EQ(machine.visible_page(), 3);
    EXPECT_EQ(row(20), rep(".", 80));
    EXPECT_EQ(row(21), sp(12) + " ╔" + rep("═", 20) + "╡ Printer setup. ╞" + rep("═", 14) + "╗");
    EXPECT_EQ(row(22), sp(12) + " ║ 3 Top margin lines    0-3  ║                       ║");
    EXPECT_EQ(row(23), sp(12) + " ║60 Printed lines      51-66 ║ Press [TAB] to accept.║");
    EXPECT_EQ(row(24), sp(12) + " ║ 3 Bottom margin lines 0-3  ║ Press [ESC] to cancel.║");
    EXPECT_EQ(row(25), sp(12) + " ╚" + rep("═", 28) + "╩" + rep("═", 23) + "╝");
    // The box one column wider than its frame on each side, white on magenta; the open field black
    // on cyan, the other numbers white on black.
    EXPECT_EQ(attrs(21), rep("07", 12) + rep("5F", 56) + rep("07", 12));
    EXPECT_EQ(attrs(22), rep("07", 12) + "5F5F" + "3030" + rep("5F", 52) + rep("07", 12));
    EXPECT_EQ(attr_at(23, 15), 0x0F);
    EXPECT_EQ(attr_at(24, 16), 0x0F);
    // Page 0 is untouched below it.
    EXPECT_EQ(machine.cell(0, 21, 14).ch, ' ');
}

TEST_F(PrinterSetupBoxTest, TabAcceptsTheValuesAndShowsPageZeroAgain) {
    ASSERT_TRUE(run_box("TAB"));
    EXPECT_EQ(setup, "3 60 3");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(machine.active_page(), 0);

    setup = "3 603";  // the form the puzzle file keeps
    cancelled = 1;
    ASSERT_TRUE(run_box("\"0\" DOWN \"66\" DOWN \"0\" TAB"));
    EXPECT_EQ(setup, "0 66 0");
    EXPECT_EQ(cancelled, 0);
}

TEST_F(PrinterSetupBoxTest, ValuesOutOfRangeAreRefusedAtTheLastBadField) {
    size_t seen = front.log().size();
    ASSERT_FALSE(run_box("\"4\" DOWN \"50\" DOWN \"9\" TAB"));
    EXPECT_EQ(alerts_since(seen), 1);
    EXPECT_EQ(text_at(21, 36, 16), " INVALID AMOUNT ");
    EXPECT_EQ(attr_at(21, 36), 0x0F);
    EXPECT_EQ(state.edit_row, 24);  // the cursor in the bottom-margin field
    EXPECT_EQ(setup, "3 60 3");
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(machine.visible_page(), 3);
}

TEST_F(PrinterSetupBoxTest, PrintedLinesAcceptFiftyOneToSixtySix) {
    struct Case {
        const char* lines;
        bool accepted;
    };
    for (const Case& c : {Case{"66", true}, Case{"51", true}, Case{"67", false}, Case{"50", false}, Case{"-", false}}) {
        SCOPED_TRACE(c.lines);
        setup = "3 60 3";
        cancelled = 1;
        size_t seen = front.log().size();
        EXPECT_EQ(run_box(std::string("DOWN \"") + c.lines + "\" TAB"), c.accepted);
        EXPECT_EQ(alerts_since(seen), c.accepted ? 0 : 1);
        EXPECT_EQ(setup, c.accepted ? std::string("3 ") + c.lines + " 3" : "3 60 3");
        if (!c.accepted) {
            EXPECT_EQ(state.edit_row, 23);
        }
    }
}

TEST_F(PrinterSetupBoxTest, RefusedThenEscKeepsTheOldSetupAndCancelled) {
    ASSERT_TRUE(run_box("\"7\" TAB ESC"));
    EXPECT_EQ(setup, "3 60 3");
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(machine.visible_page(), 0);

    ASSERT_TRUE(run_box("\"1\" ESC"));  // a value typed and then abandoned
    EXPECT_EQ(setup, "3 60 3");
}

TEST_F(PrinterSetupBoxTest, UpAndDownWrapAroundTheThreeFields) {
    ASSERT_FALSE(run_box("UP"));
    EXPECT_EQ(state.edit_row, 24);
    ASSERT_FALSE(run_box("UP DOWN"));
    EXPECT_EQ(state.edit_row, 22);
    ASSERT_FALSE(run_box("DOWN DOWN ENTER"));
    EXPECT_EQ(state.edit_row, 22);
}

TEST_F(PrinterSetupBoxTest, WithoutTheCancelFlagEscDoesNotCloseTheBox) {
    cancelled = 0;
    ASSERT_FALSE(run_box("ESC ESC"));
    EXPECT_EQ(machine.visible_page(), 3);
    ASSERT_TRUE(run_box("ESC \"2\" TAB"));
    EXPECT_EQ(setup, "2 60 3");
}

TEST_F(PrinterSetupBoxTest, HintCompletesTheTabLine) {
    ASSERT_FALSE(run_box("", "to print. "));
    EXPECT_EQ(row(23), sp(12) + " ║60 Printed lines      51-66 ║ Press [TAB] to print. ║");
}

TEST_F(PrinterSetupBoxTest, BlackAndWhiteBoxIsBlackOnGrey) {
    state.color_display = 0;
    ASSERT_FALSE(run_box(""));
    EXPECT_EQ(attrs(21), rep("07", 12) + rep("70", 56) + rep("07", 12));
    EXPECT_EQ(attr_at(22, 15), 0x70);  // the open field
    EXPECT_EQ(attr_at(23, 15), 0x07);
}

}  // namespace
}  // namespace lm
