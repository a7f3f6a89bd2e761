// The puzzle on the console printer (copies, continuation pages) and on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "output_fixture.h"

namespace lm {
namespace {

using test::blanks;
using test::repeated;

std::string trimmed(const std::string& line) {
    const size_t last = line.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

class PrinterOutputTest : public test::OutputTest {
protected:
    // 60 clues of one column each, graded by word: with no answer sheet every clue takes two
    // lines, so they go on continuation pages of 28 clues (60 lines less the 4 of the header).
    void long_clue_list() {
        set_uniform_grid(10, 'K');
        for (int i = 1; i <= 60; ++i) add_word("WORD", "Clue for word " + std::to_string(100 + i), "A1");
        set_option(OPTION_GRADE, " WORD");
        // One printed page is exactly one page of the console printer.
        set_option(OPTION_PRINTER_SETUP, "0 60 0");
    }

    // The clue number in the first clue row of a continuation page.
    static std::string first_clue_row(const std::vector<std::string>& page) { return trimmed(page.at(5)); }
};

TEST_F(PrinterOutputTest, CopiesRepeatThePuzzlePagesAndTheKeyFollowsOnce) {
    long_clue_list();
    set_option(OPTION_COPIES, "    2");
    const std::string key = predicted_key_code(rnd_seed());

    ASSERT_EQ(send("PRINT"), OutputOutcome::Written);
    printer_flush();

    // Per copy: the grid page and continuation pages with clues 1-28, 29-56 and 57-60; then the key
    // page, which holds the grading key too (42 + 16 lines).
    const auto& pages = front.pages();
    ASSERT_EQ(pages.size(), 9u);
    const std::string clue_gap = blanks(18);  // the gap is (80 - 42) div 2: clues start in column 19
    const std::string blank = repeated('_', 20);
    for (int copy = 0; copy < 2; ++copy) {
        const auto& first = pages[static_cast<size_t>(copy * 4)];
        EXPECT_EQ(trimmed(first[0]), "NAME" + repeated('_', 49) + " DATE" + repeated('_', 7) + " CLASS" + repeated('_', 6));
        EXPECT_EQ(trimmed(first[2]), blanks(36) + key);
        EXPECT_EQ(trimmed(first[4 + 21]), blanks(30) + " K K K K K K K K K K") << "grid after 21 spare lines";
        for (const std::string& line : first) EXPECT_EQ(line.find("Clue for"), std::string::npos);
        const auto& continued = pages[static_cast<size_t>(copy * 4 + 1)];
        EXPECT_EQ(trimmed(continued[0]), trimmed(first[0]));
        EXPECT_EQ(trimmed(continued[2]), trimmed(first[2]));
        EXPECT_EQ(trimmed(continued[4]), "");
        EXPECT_EQ(first_clue_row(continued), clue_gap + blank + "  1. Clue for word 101");
        EXPECT_EQ(trimmed(continued[59]), clue_gap + blank + " 28. Clue for word 128");
        EXPECT_EQ(first_clue_row(pages[static_cast<size_t>(copy * 4 + 2)]), clue_gap + blank + " 29. Clue for word 129");
        const auto& last = pages[static_cast<size_t>(copy * 4 + 3)];
        EXPECT_EQ(first_clue_row(last), clue_gap + blank + " 57. Clue for word 157");
        EXPECT_EQ(trimmed(last[11]), clue_gap + blank + " 60. Clue for word 160");
        EXPECT_EQ(trimmed(last[12]), "");
    }
    EXPECT_EQ(trimmed(pages[8][0]), blanks(36) + key);
    EXPECT_EQ(pages[8][2], test::laid_out(80, {{9, "  1. WORD"}, {35, " 21. WORD"}, {61, " 41. WORD"}}));
    EXPECT_EQ(trimmed(pages[8][43]), blanks(8) + "Grading key. Count number of clues answered incorrectly.");
    EXPECT_EQ(trimmed(pages[8][44]), blanks(20) + " 60  Questions each worth 1.66  points");
    EXPECT_TRUE(std::filesystem::is_empty(dir())) << "the printer opens no file";
}

TEST_F(PrinterOutputTest, NoCopiesPrintsOnlyTheKey) {
    long_clue_list();
    set_option(OPTION_COPIES, "    0");

    ASSERT_EQ(send("PRINT"), OutputOutcome::Written);
    printer_flush();

    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_NE(front.pages()[0][2].find(" 1. WORD"), std::string::npos);
}

TEST_F(PrinterOutputTest, CluesThatFitStayOnTheFirstPageWithMarginsAroundIt) {
    set_uniform_grid(5, 'M');
    add_word("ONE", "", "A1");
    add_word("TWO", "", "A2");
    set_option(OPTION_PRINTER_SETUP, "3 54 3");
    set_option(OPTION_COPIES, "    3");

    ASSERT_EQ(send("PRINT"), OutputOutcome::Written);
    printer_flush();

    // Three pages of 60 lines printed one after another: 180 lines on 3 pages of the printer.
    const auto& pages = front.pages();
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) {
        EXPECT_EQ(trimmed(page[0]), "");
        EXPECT_EQ(trimmed(page[3]), "") << "an ungraded page without names has a blank title";
        EXPECT_EQ(trimmed(page[4]), blanks(3) + repeated('-', 72));
        // 14 spare lines after the rule and after the grid block: (54 - 10) div 3.
        EXPECT_EQ(trimmed(page[19]), blanks(35) + " M M M M M");
        EXPECT_EQ(trimmed(page[24]), "");
        EXPECT_EQ(trimmed(page[39]), "  1. ONE   2. TWO");
    }
}

// The new file's setup, 3 + 60 + 3 lines a page on sheets of 60: what runs over from the last page
// is its filling and bottom margin, which make no sheet of their own.
TEST_F(PrinterOutputTest, TheDefaultSetupEndsAJobWithoutABlankSheet) {
    struct Case {
        std::string grade, answer_sheet;
        size_t sheets;  // 66, 132 and 198 lines
    };
    for (const Case& c : {Case{"   NO", "   NO", 1}, Case{"POSIT", "   NO", 2}, Case{" WORD", "  YES", 3}}) {
        SCOPED_TRACE(c.grade + c.answer_sheet);
        maker = MakerState{};
        const size_t pages_before = front.pages().size();
        set_uniform_grid(5, 'M');
        add_word("ONE", "", "A1");
        add_word("TWO", "", "A2");
        set_option(OPTION_GRADE, c.grade);
        set_option(OPTION_ANSWER_SHEET, c.answer_sheet);
        set_option(OPTION_PRINTER_SETUP, "3 60 3");

        ASSERT_EQ(send("PRINT"), OutputOutcome::Written);
        printer_flush();

        ASSERT_EQ(front.pages().size() - pages_before, c.sheets);
        for (size_t p = pages_before; p < front.pages().size(); ++p) {
            const auto& page = front.pages()[p];
            EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const std::string& l) { return !trimmed(l).empty(); }))
                << "sheet " << p + 1 - pages_before << " is blank";
        }
    }
}

TEST_F(PrinterOutputTest, ScreenListingShowsOneCopyWithDotsAndPageBreaksAndWaitsForAKey) {
    set_uniform_grid(5, 'S');
    add_word("ONE", "", "A1");
    set_option(OPTION_COPIES, "    4");
    set_option(OPTION_PRINTER_SETUP, "0 51 0");
    keys("ENTER");

    ASSERT_EQ(send("VIDEO"), OutputOutcome::Written);

    const std::string rule = cp437_to_utf8(std::string(34, static_cast<char>(205)) + " Page Break " +
                                           std::string(34, static_cast<char>(205)));
    EXPECT_EQ(row(23), rule);
    EXPECT_EQ(row(22), ".");
    EXPECT_EQ(text_at(24, 34, 14), "Press any key.");
    EXPECT_EQ(attr_at(22, 1), 0x6F);
    EXPECT_TRUE(front.pages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir()));
    EXPECT_EQ(screen_rows(), 25);
}

TEST_F(PrinterOutputTest, ScreenListingWaitsUntilAKeyComes) {
    set_uniform_grid(5, 'S');
    add_word("ONE", "", "A1");
    set_option(OPTION_SEND_TO, "VIDEO");
    maker.html_kind = 0;
    parse_printer_setup("0 51 0", maker.top_margin, maker.printed_lines, maker.bottom_margin);

    EXPECT_FALSE(run([&] { write_puzzle_to_destination(state, maker); }));
    EXPECT_EQ(text_at(24, 34, 14), "Press any key.");
}

}  // namespace
}  // namespace lm
