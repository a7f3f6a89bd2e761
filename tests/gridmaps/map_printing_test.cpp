// Printing a grid map: the lines of the printout, and the print dialog with its own page layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "grid_map_fixture.h"
#include "gridmaps/map_printing.h"

namespace lm {
namespace {

using test::sp;

// Builds a map with every cell on, so each test sets off only the cells it checks.
GridMapColumns all_on() {
    GridMapColumns map;
    set_all_map_cells(map, true);
    return map;
}

TEST(GridMapPrintout, MarginsTheDotLineTheGridAndBlankLinesToThePrintedLines) {
    GridMapColumns map = all_on();
    set_map_cell(map, 2, 1, false);
    // Arguments after the map are the map size, the top margin, the printed-text lines and the
    // bottom margin, the same three values the dialog offers.
    const std::vector<std::string> lines = grid_map_printout(map, 5, 3, 60, 3);
    // 3 top-margin lines, 60 text lines, one more line, then 3 bottom-margin lines: 67 in all.
    ASSERT_EQ(lines.size(), 3u + 60u + 1u + 3u);
    for (int i : {0, 1, 2, 66}) EXPECT_EQ(lines[static_cast<size_t>(i)], " ") << i;
    EXPECT_EQ(lines[3], ".");
    // Each cell takes two characters, so the cell set off at (2, 1) shows as the blank pair after
    // the first letter.
    EXPECT_EQ(lines[4], "c   a b c ");
    EXPECT_EQ(lines[5], "b C B C b ");
    EXPECT_EQ(lines[8], "c b a b c ");
    EXPECT_EQ(lines[9], " ");
    EXPECT_EQ(lines[63], " ");
}

TEST(GridMapPrintout, SizeThirtyNineFillsSixtySevenLinesAndNegativeMarginsGiveNone) {
    const GridMapColumns map = all_on();
    const std::vector<std::string> lines = grid_map_printout(map, 39, 3, 60, 3);
    EXPECT_EQ(lines.size(), 67u);
    // 39 cells at two characters each give 78.
    EXPECT_EQ(lines[4].size(), 78u);
    EXPECT_EQ(lines[4].substr(0, 5), "t s r");
    // With no margins, only the 51 text lines and the extra line remain.
    EXPECT_EQ(grid_map_printout(map, 39, 0, 51, 0).size(), 52u);
    // Negative margins print like zero margins, giving the same 52 lines.
    EXPECT_EQ(grid_map_printout(map, 39, -1, 51, -3).size(), 52u);
}

class MapPrintDialogTest : public test::GridMapTest {
protected:
    // The pages printed so far, the printer's last page sent first.
    const std::vector<std::vector<std::string>>& printed() {
        // Flushing inside run sends any page still held by the printer before the pages are read.
        run([] { printer_flush(); });
        return front.pages();
    }
};

TEST_F(MapPrintDialogTest, TheDialogShowsThePrinterSetupOfThePuzzle) {
    ASSERT_FALSE(run_editor("ENTER F12"));
    const std::vector<std::string> expected = {
        "                       ", "   Print gridmap on    ", "       printer.        ", "                       ",
        "═══════════════════════", "     PRINTER SETUP     ", "                       ", "  3 Top margin     0-3 ",
        " 60 Printed text  51-66", "  3 Bottom margin  0-3 ", "═══════════════════════", "                       ",
        "[TAB] = Begin printing.", "[ESC] = Cancel.        ", "                       ", "                       ",
        "                       "};
    // The dialog fills rows 4 to 20, 23 columns wide from column 54.
    for (int r = 4; r <= 20; ++r) EXPECT_EQ(text_at(r, 54, 23), expected[static_cast<size_t>(r - 4)]) << r;
    // 0x30 marks the top-margin field that takes typing, unlike the plain 0x0F and 0x1F cells
    // beside it.
    EXPECT_EQ(attr_at(11, 55), 0x30);  // the field being edited
    EXPECT_EQ(attr_at(12, 55), 0x0F);
    EXPECT_EQ(attr_at(12, 58), 0x1F);
}

TEST_F(MapPrintDialogTest, TabPrintsTheMapWithTheSetupForThisPrintOnly) {
    size = 5;
    set_off(2, 1);
    ASSERT_FALSE(run_editor("ENTER RIGHT DOWN CTRL+F2 \"0\" DOWN \"51\" DOWN \"0\" TAB"));
    EXPECT_EQ(state.edit_col, 2);
    EXPECT_EQ(state.edit_row, 2);
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
    // The typed 0, 51 and 0 were used for this print only; the stored setup still reads 3 60 3.
    EXPECT_EQ(printer_setup, "3 60 3");
    const auto pages = printed();
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string>& page = pages[0];
    // With a zero top margin, the dot line is the page's first line.
    EXPECT_EQ(page[0].substr(0, 1), ".");
    EXPECT_EQ(page[1].substr(0, 10), "c   a b c ");
    EXPECT_EQ(page[5].substr(0, 10), "c b a b c ");
    size_t beeps = 0;
    for (const std::string& entry : front.log()) beeps += entry == "beep" ? 1 : 0;
    // A finished print gives exactly one beep in the front's log.
    EXPECT_EQ(beeps, 1u);

    // The next print starts again from the puzzle's setup: three blank lines first.
    ASSERT_FALSE(run_editor("ENTER F12 TAB"));
    const auto again = printed();
    ASSERT_EQ(again.size(), 2u);  // 52 lines, then 67 lines: the second sheet would hold only blanks
    EXPECT_EQ(again[1][3].substr(0, 1), ".");
}

TEST_F(MapPrintDialogTest, ValuesOutOfRangeAreRefusedWithThreeAlertsAndEscPrintsNothing) {
    // Each string types one value outside the ranges the dialog shows, 0-3 for margins and 51-66
    // for text.
    for (const char* fields : {"\"4\"", "DOWN \"67\"", "DOWN \"50\"", "UP \"9\""}) {
        size_t seen = front.log().size();
        ASSERT_FALSE(run_editor(std::string("ENTER F12 ") + fields + " TAB")) << fields;
        EXPECT_EQ(text_at(10, 56, 19), "TOO LARGE OR SMALL!") << fields;
        // Each refused value raises three alerts, counted from the log size before that run.
        EXPECT_EQ(alerts_since(seen), 3) << fields;
    }
    // ESC leaves the dialog without printing, even after fields were confirmed with ENTER.
    ASSERT_FALSE(run_editor("ENTER F12 UP \"-1\" ENTER ENTER ESC"));
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
    EXPECT_TRUE(printed().empty());
    // A margin typed as a negative number passes.
    ASSERT_FALSE(run_editor("ENTER F12 \"-1\" TAB"));
    const auto pages = printed();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages[0][0].substr(0, 1), ".");
}

TEST_F(MapPrintDialogTest, APrinterThatDoesNotTakeTheMapIsToldInTheKeyPanel) {
    // A printer function returning false refuses every page it is given.
    front.printer = [](const std::vector<std::string>&) { return false; };
    // Counting from zero takes in every alert of this test, and only one is expected.
    size_t seen = 0;
    ASSERT_FALSE(run_editor("ENTER F12 TAB"));
    EXPECT_EQ(text_at(8, 54, 19), "The printer did not");
    EXPECT_EQ(text_at(9, 54, 13), "take the map.");
    EXPECT_EQ(alerts_since(seen), 1);
    // SPACE dismisses the printer message and brings the key legend back.
    ASSERT_FALSE(run_editor("ENTER F12 TAB SPACE"));
    EXPECT_EQ(text_at(4, 54, 17), "      [F1] = Help");
}

}  // namespace
}  // namespace lm
