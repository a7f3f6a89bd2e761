// Word-list printing: the confirmation and the printer-setup box, the pages with their margins,
// header and entries, and a printer that cannot take a page.
#include "options/word_list_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options_test_support.h"

namespace lm {
namespace {

using test::sp;

std::string trimmed(const std::string& line) {
    const size_t last = line.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

class WordListPrintingTest : public test::OptionsScreenTest {
protected:
    WordListPrintingTest() { course = "Biology"; puzzle = "Cells"; }

    void fill_entries(int count) {
        for (int n = 1; n <= count; ++n)
            state.word_list[static_cast<size_t>(n)] = {"WORD" + std::to_string(n), "Clue " + std::to_string(n)};
    }

    bool run_printing(const std::string& script) {
        keys(script);
        return run([&] { print_word_list(state, state.word_list, course, puzzle, setup); });
    }

    // Every printed line in order, trailing blanks removed, across the console printer's pages.
    std::vector<std::string> printed_lines() const {
        std::vector<std::string> lines;
        for (const auto& page : front.pages())
            for (const auto& line : page) lines.push_back(trimmed(line));
        return lines;
    }

    static std::string entry(int n) {
        std::string number = n < 10 ? " " + std::to_string(n) : std::to_string(n);
        std::string word = "WORD" + std::to_string(n);
        word.resize(20, ' ');
        return number + ". " + word + " Clue " + std::to_string(n);
    }

    // One word-list page as printed: margins of one blank, the header, an empty line, the entries
    // from `first` to `last` and blank lines up to `printed_lines` - 2 of them.
    static std::vector<std::string> page(int top, int printed, int bottom, const std::string& header, int first,
                                         int last) {
        std::vector<std::string> lines(static_cast<size_t>(top), "");
        lines.push_back(header);
        lines.push_back("");
        for (int i = 0; i < printed - 2; ++i) lines.push_back(first + i <= last ? entry(first + i) : "");
        lines.insert(lines.end(), static_cast<size_t>(bottom), "");
        return lines;
    }

    std::string course;
    std::string puzzle;
    std::string setup = "3 51 3";
};

const std::string HEADER = sp(25) + "Biology" + sp(15) + "Cells";

TEST_F(WordListPrintingTest, AsksBesideTheBoxAndEscPrintsNothing) {
    ASSERT_FALSE(run_printing(""));
    EXPECT_EQ(machine.visible_page(), 3);
    EXPECT_EQ(text_at(23, 25, 54), "║51 Printed lines      51-66 ║ Press [TAB] to print. ║");

    fill_entries(3);
    ASSERT_TRUE(run_printing("ESC"));
    EXPECT_TRUE(front.pages().empty());
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(text_at(21, 2, 22), test::rep("═", 22));
    EXPECT_EQ(text_at(22, 2, 22), "You are about to print");
    EXPECT_EQ(text_at(23, 2, 22), "your word/clue list on");
    EXPECT_EQ(text_at(24, 2, 22), "your printer.         ");
    EXPECT_EQ(attr_at(22, 2), 0x2F);
    EXPECT_EQ(setup, "3 51 3");
}

TEST_F(WordListPrintingTest, SixtyEntriesOnPagesOfFiftyOnePrintedLines) {
    fill_entries(60);
    size_t seen = front.log().size();
    ASSERT_TRUE(run_printing("TAB"));
    EXPECT_EQ(alerts_since(seen), 1);

    std::vector<std::string> expected = page(3, 51, 3, HEADER, 1, 49);
    const std::vector<std::string> second = page(3, 51, 3, HEADER, 50, 60);
    expected.insert(expected.end(), second.begin(), second.end());
    ASSERT_EQ(expected.size(), 114u);
    const std::vector<std::string> lines = printed_lines();
    ASSERT_EQ(lines.size(), 120u);  // two console pages; the second is sent at once, not later
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 114), expected);
    // The message area is cleared after printing.
    EXPECT_EQ(text_at(22, 2, 22), sp(22));
}

TEST_F(WordListPrintingTest, AnEmptyListPrintsOnePageWithTheHeader) {
    ASSERT_TRUE(run_printing("TAB"));
    const std::vector<std::string> expected = page(3, 51, 3, HEADER, 1, 0);
    const std::vector<std::string> lines = printed_lines();
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 57), expected);

    // With no names either, the header is blank too (an empty header starts at column 40), and a
    // sheet with nothing on it is never sent.
    course = "";
    puzzle = "";
    ASSERT_TRUE(run_printing("TAB"));
    EXPECT_EQ(front.pages().size(), 1u);
}

TEST_F(WordListPrintingTest, ZeroMarginsAndSixtySixLinesHoldAllSixtyEntries) {
    fill_entries(60);
    setup = "0 66 0";
    ASSERT_TRUE(run_printing("TAB"));
    const std::vector<std::string> lines = printed_lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 66), page(0, 66, 0, HEADER, 1, 60));
}

TEST_F(WordListPrintingTest, EntriesAreNumberedUpToTheLastNonBlankOne) {
    state.word_list[2] = {"", "A clue with no hidden word"};
    state.word_list[4] = {"CELL", std::string(53, 'x') + "y"};
    ASSERT_TRUE(run_printing("TAB"));
    const std::vector<std::string> lines = printed_lines();
    EXPECT_EQ(lines[5], " 1.");
    EXPECT_EQ(lines[6], " 2." + sp(22) + "A clue with no hidden word");
    EXPECT_EQ(lines[7], " 3.");
    EXPECT_EQ(lines[8], " 4. CELL" + sp(17) + std::string(53, 'x'));
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(front.pages()[0][9], std::string(80, ' '));
}

TEST_F(WordListPrintingTest, LinesChangedInTheBoxApplyToThisPrintingAndTheNamesAreTrimmed) {
    fill_entries(60);
    course = "Biology   ";
    puzzle = "Cells  ";
    ASSERT_TRUE(run_printing("DOWN \"55\" TAB"));
    EXPECT_EQ(setup, "3 55 3");
    EXPECT_EQ(course, "Biology");
    EXPECT_EQ(puzzle, "Cells");
    const std::vector<std::string> lines = printed_lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 61), page(3, 55, 3, HEADER, 1, 53));
}

TEST_F(WordListPrintingTest, CourseWithoutPuzzleNameKeepsItsGapInTheCentring) {
    puzzle = "";
    fill_entries(1);
    ASSERT_TRUE(run_printing("TAB"));
    // "Biology" and 15 blanks, 22 characters: it starts at column 28 (57 / 2 rounded to even).
    EXPECT_EQ(printed_lines()[3], sp(27) + "Biology");
}

TEST_F(WordListPrintingTest, APageThePrinterCannotTakeIsReported) {
    fill_entries(5);
    front.printer = [](const std::vector<std::string>&) { return false; };
    ASSERT_FALSE(run_printing("TAB"));
    EXPECT_NE(screen().find("Error 25: Device fault"), std::string::npos);
    EXPECT_EQ(front.log().back(), "beep");
}

}  // namespace
}  // namespace lm
