// The composition of the pages (clue lines and columns, title, budget) and the edge cases of the
// grid rows, clue rows, answer key and grading key, read back from the written text file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/grading_key.h"
#include "maker/page_composition.h"
#include "output_fixture.h"

namespace lm {
namespace {

using test::blanks;
using test::laid_out;
using test::repeated;

// Adds a direct call to the composition stage and a route through the written text file; each test
// builds a grid and entries with the fixture's helpers, sets options, then reads either the
// PageComposition, the rewritten entries or the file's lines.
class PageCompositionTest : public test::OutputTest {
protected:
    PageComposition compose() {
        // The page budget is computed from the margins in maker, so the option's printer setup
        // must be parsed first, just as send does.
        parse_printer_setup(state.puzzle_options[OPTION_PRINTER_SETUP], maker.top_margin, maker.printed_lines,
                            maker.bottom_margin);
        PageComposition page;
        EXPECT_TRUE(run([&] { compose_pages(state, maker, page); }));
        return page;
    }

    // After compose_pages, entry_clue no longer holds the bare clue; it holds the full printed
    // clue line, number field and answer blank included.
    const std::string& clue_line(int entry) const { return maker.puzzle_entries[static_cast<size_t>(entry)].entry_clue; }

    // The text file of the puzzle, written as " DISK" output.
    std::vector<std::string> written() {
        // With html_kind 0 and the default name, send writes PUZ.TXT, the file read back here.
        EXPECT_EQ(send(" DISK"), OutputOutcome::Written);
        return file_lines("PUZ.TXT");
    }

    // The pointer is into the caller's vector and is only good while that vector is alive and
    // unchanged; it is null when no line holds the text.
    static const std::string* line_containing(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return &line;
        return nullptr;
    }
};

// The grade option decides the answer blank: none for "   NO", 20 underscores for " WORD" and 4
// for "POSIT", unless there is an answer sheet, in which case no blank is printed. The clue width
// is the length of the line, for example 20 + 10 = 30 for " WORD".
TEST_F(PageCompositionTest, ClueLinesCarryTheirAnswerBlankAndNumber) {
    struct Case {
        std::string grade, answer_sheet, line;
    };
    for (const Case& c : {Case{"   NO", "   NO", "  1. A pet"}, Case{" WORD", "   NO", repeated('_', 20) + "  1. A pet"},
                          Case{"POSIT", "   NO", "____  1. A pet"}, Case{"POSIT", "  YES", "  1. A pet"}}) {
        // add_word increments word_count, so without this reset each case would number its entry
        // 2, 3, 4 and clue_line(1) would keep the first case's line.
        maker = MakerState{};
        set_uniform_grid(5);
        add_word("CAT", "A pet", "A1");
        set_option(OPTION_GRADE, c.grade);
        set_option(OPTION_ANSWER_SHEET, c.answer_sheet);
        const PageComposition page = compose();
        EXPECT_EQ(clue_line(1), c.line) << c.grade << c.answer_sheet;
        EXPECT_EQ(page.clue_width, static_cast<int16_t>(c.line.size()));
    }
}

// Sorted, the clues run Apple, mango, zebra, so the numbers follow that order rather than the
// order of entry; clue_order[k] gives the entry that stands at place k.
TEST_F(PageCompositionTest, AlphabetisedCluesAreNumberedByTheirUpperCasedText) {
    set_uniform_grid(5);
    add_word("ZEBRA", "zebra", "A1");
    add_word("APPLE", "Apple", "A2");
    add_word("MANGO", "mango", "A3");
    set_option(OPTION_ALPHABETIZE_CLUES, "  YES");
    compose();
    EXPECT_EQ(clue_line(1), "  3. zebra");
    EXPECT_EQ(clue_line(2), "  1. Apple");
    EXPECT_EQ(clue_line(3), "  2. mango");
    EXPECT_EQ(maker.clue_order[1], 2);
    EXPECT_EQ(maker.clue_order[2], 3);
    EXPECT_EQ(maker.clue_order[3], 1);
}

// Each pair marks a boundary: widths 7 and 8 give 8 columns and 9 gives 7. The rows are the
// ceiling of 10 over the columns, so width 12 gives 5 columns of 2 rows and width 39 gives 1
// column of 10 rows.
TEST_F(PageCompositionTest, ClueColumnsFollowTheLongestClueLine) {
    // Clue line width (5 for the number field plus the clue) and the columns it gives.
    const std::vector<std::pair<int, int>> cases = {{6, 10}, {7, 8},  {8, 8},  {9, 7},  {10, 6}, {11, 6},
                                                    {12, 5}, {14, 5}, {15, 4}, {18, 4}, {19, 3}, {24, 3},
                                                    {25, 2}, {38, 2}, {39, 1}, {59, 1}};
    for (const auto& [width, columns] : cases) {
        maker = MakerState{};
        set_uniform_grid(5);
        // The default grade is "   NO", so a clue line is just the 5-character number field plus
        // the clue, and width - 5 letters make it exactly width long.
        for (int i = 0; i < 10; ++i) add_word("WORD", repeated('c', width - 5), "A1");
        const PageComposition page = compose();
        EXPECT_EQ(page.clue_columns, columns) << "width " << width;
        EXPECT_EQ(page.clue_rows, (10 + columns - 1) / columns) << "width " << width;
    }
}

TEST_F(PageCompositionTest, TitleCentresTrimmedNamesAndKeyCode) {
    set_uniform_grid(5);
    state.header_names[HEADER_COURSE_NAME] = "COURSE7" + blanks(11);
    state.header_names[HEADER_PUZZLE_NAME] = "PUZZL" + blanks(13);
    set_option(OPTION_GRADE, "POSIT");
    // compose_pages draws three values from the generator for the key code, so the seed has to be
    // read before the call, or the prediction would start from a seed that has already moved on.
    const std::string key = predicted_key_code(rnd_seed());
    const PageComposition page = compose();
    EXPECT_EQ(page.answer_key_code, key);
    // Trailing blanks are trimmed from both names, and the trimmed values are written back into
    // state, as the next two checks show.
    EXPECT_EQ(page.title_line, blanks(15) + "COURSE7" + blanks(15) + "PUZZL" + blanks(15) + key);
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "COURSE7");
    EXPECT_EQ(state.header_names[HEADER_PUZZLE_NAME], "PUZZL");
    EXPECT_EQ(page.header_line_count, 4);
}

TEST_F(PageCompositionTest, UngradedPuzzleWithoutNamesHasABlankTitleAndNoHead) {
    set_uniform_grid(5);
    set_option(OPTION_PRINT_INSTRUCTIONS, "  YES");
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = blanks(20);
    // The ungraded title holds no names and no key code, only 39 blanks; the header is 2 lines,
    // against 4 for the graded title above.
    const PageComposition page = compose();
    EXPECT_EQ(page.title_line, blanks(39));
    EXPECT_EQ(page.answer_key_code, "");
    EXPECT_EQ(page.head_line, "");
    EXPECT_EQ(page.header_line_count, 2);
    EXPECT_EQ(page.instruction_block_lines, 0) << "blank instructions are not printed";
}

TEST_F(PageCompositionTest, CluesStayOnThePageWhenTheBudgetIsExactlyThePrintedLines) {
    // 10 by 10 ungraded: 2 + 11 + 1 = 14 lines and one line per clue row (clues of 1 column).
    for (const auto& [clues, overflow] : std::vector<std::pair<int, int>>{{37, 0}, {38, 1}}) {
        maker = MakerState{};
        set_uniform_grid(10);
        for (int i = 0; i < clues; ++i) add_word("WORD", repeated('c', 40), "A1");
        // Each clue line is 45 characters, which the column table puts in 1 column, so every clue
        // takes one line: 14 + 37 = 51 fits exactly. With 38 clues they overflow, and page_total
        // then counts only the 14 lines of the grid page.
        set_option(OPTION_PRINTER_SETUP, "3 51 3");
        const PageComposition page = compose();
        EXPECT_EQ(page.clues_overflow, overflow) << clues << " clues";
        EXPECT_EQ(page.page_total, overflow ? 14.0f : 51.0f) << clues << " clues";
    }
}

TEST_F(PageCompositionTest, UnusablePrinterSetupFallsBackToThreeSixtyThree) {
    // maker is not reset between these setups, so each parse has to overwrite all three fields;
    // every setup in the list comes back as 3, 60 and 3.
    for (const std::string setup : {"9 60 3", "3 99 3", "3 50 3", "3 60 7", "      "}) {
        set_option(OPTION_PRINTER_SETUP, setup);
        parse_printer_setup(setup, maker.top_margin, maker.printed_lines, maker.bottom_margin);
        use_sound_page_setup(maker);
        EXPECT_EQ(maker.top_margin, 3) << setup;
        EXPECT_EQ(maker.printed_lines, 60) << setup;
        EXPECT_EQ(maker.bottom_margin, 3) << setup;
    }
    // This setup is kept as parsed, unlike the ones in the loop above.
    parse_printer_setup("0 66 1", maker.top_margin, maker.printed_lines, maker.bottom_margin);
    use_sound_page_setup(maker);
    EXPECT_EQ(maker.printed_lines, 66);
    EXPECT_EQ(maker.bottom_margin, 1);
}

TEST_F(PageCompositionTest, WidestGridByLocationHasLabelsRightBeforeItsCellsAndLowerCaseLetters) {
    // The 39 columns are labelled A to Z, then a to m (26 + 13). Each row is a 2-character label,
    // then G, then 38 copies of " G": 2 + 1 + 76 = 79 characters.
    set_uniform_grid(39, 'G');
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    std::string letters = "  A";
    for (char c = 'B'; c <= 'Z'; ++c) letters += std::string(" ") + c;
    for (char c = 'a'; c <= 'm'; ++c) letters += std::string(" ") + c;
    // Header 4 lines, then (60 - 49) div 3 = 3 spare lines, the letters and a blank.
    EXPECT_EQ(lines[7], letters);
    std::string cells = "G";
    for (int c = 2; c <= 39; ++c) cells += " G";
    EXPECT_EQ(lines[9], " 1" + cells);
    EXPECT_EQ(lines[9 + 38], "39" + cells);
    EXPECT_EQ(lines[9].size(), 79u);
}

TEST_F(PageCompositionTest, GridOf34ByLocationHasItsLabelInColumnsOneAndTwo) {
    set_uniform_grid(34, 'H');
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // Header 4 lines, then (60 - 44) div 3 = 5 spare lines, the letters and a blank.
    EXPECT_EQ(lines[9].substr(0, 8), blanks(7) + "A");
    EXPECT_EQ(lines[11 + 11].substr(0, 9), "12" + blanks(5) + "H ");
}

TEST_F(PageCompositionTest, ShapedGridPutsBlanksForBlockedCellsAndItsLabelByTheSquaresSize) {
    set_grid({"AB-", "-CD"});
    // The size is set after set_grid, so only the indent and the label position follow the 39
    // square; the cells printed are still those of the 2 by 3 rows, and each '-' cell prints as a
    // blank.
    maker.grid_size = 39;  // a map cut a 39 square down to 2 rows of 3
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // Indent 37; with a square over 34 the label stands right before the first cell's separator.
    // Header 4 lines, then (60 - 12) div 3 = 16 spare lines, the letters and a blank.
    EXPECT_EQ(lines[20], blanks(37) + " A B C");
    EXPECT_EQ(lines[22], blanks(35) + " 1 A B  ");
    EXPECT_EQ(lines[23], blanks(35) + " 2   C D");
}

TEST_F(PageCompositionTest, LongestClueLineKeepsItsFirstCharacter) {
    set_uniform_grid(5);
    // With a " WORD" grade the line is 20 underscores, the 5-character number field and 54
    // letters, 79 characters in all, and it has to appear whole.
    add_word("CAT", repeated('c', 54), "A1");
    set_option(OPTION_GRADE, " WORD");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    const std::string expected = repeated('_', 20) + "  1. " + repeated('c', 54);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

TEST_F(PageCompositionTest, ClueBlockRunsDownTheColumns) {
    set_uniform_grid(5);
    // Lines of 20 characters give 3 columns, so the 7 clues make ceil(7 / 3) = 3 rows: clues 1 to
    // 3 run down the first column, 4 to 6 down the second, and 7 heads the third.
    for (int i = 1; i <= 7; ++i) add_word("WORD", repeated('c', 15), "A1");  // lines of 20: 3 columns
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // The number field is the one each clue line starts with, for example "  1. " for clue 1.
    const auto clue = [](int n) { return clue_number_field(n) + repeated('c', 15); };
    // Gap (80 - 60) div 4 = 5: columns start at 5, 30 and 55.
    const std::vector<std::string> rows = {laid_out(79, {{5, clue(1)}, {30, clue(4)}, {55, clue(7)}}),
                                           laid_out(79, {{5, clue(2)}, {30, clue(5)}}),
                                           laid_out(79, {{5, clue(3)}, {30, clue(6)}})};
    const auto first = std::find(lines.begin(), lines.end(), rows[0]);
    // Only the first row is found by exact match; the other two have to follow it directly, and
    // the assert keeps the iterator from being dereferenced at end.
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(first[1], rows[1]);
    EXPECT_EQ(first[2], rows[2]);
}

TEST_F(PageCompositionTest, AnswerKeyNeverCutsAnAnswer) {
    set_uniform_grid(5);
    // Answer i is 19 W's followed by 'A' + i % 26, so answer 1 ends in B, answer 21 in V and
    // answer 41 in P (41 % 26 = 15). Each key entry is 5 + 20 = 25 characters.
    for (int i = 1; i <= 60; ++i) add_word(std::string(19, 'W') + static_cast<char>('A' + i % 26), "", "A1");
    set_option(OPTION_GRADE, " WORD");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // Row 1 of the key holds clues 1, 21 and 41; the columns move left by 6 so the third fits.
    const auto key_row = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(" 21. ") != std::string::npos && line.find(" 41. ") != std::string::npos;
    });
    ASSERT_NE(key_row, lines.end());
    const std::string* row = &*key_row;
    const std::string word_41 = std::string(19, 'W') + static_cast<char>('A' + 41 % 26);
    // Short answers start their columns at 9, 35 and 61, but 61 + 25 - 1 = 85 would pass column
    // 79; at 3, 29 and 55 the third column ends exactly at 79.
    EXPECT_EQ(*row, laid_out(79, {{3, "  1. " + std::string(19, 'W') + "B"},
                                  {29, " 21. " + std::string(19, 'W') + "V"},
                                  {55, " 41. " + word_41}}));
}

TEST_F(PageCompositionTest, AnswerKeyOfShortAnswersKeepsItsColumns) {
    set_uniform_grid(5);
    // The locations B1 to B4 differ per word, so the key lines below show that a "POSIT" key lists
    // each entry's location rather than its word.
    for (int i = 1; i <= 4; ++i) add_word("WORD", "", "B" + std::to_string(i));
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_ANSWER_SHEET, "  YES");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // Page 1 is the puzzle, page 2 the answer sheet, page 3 the key: 2 rows, columns 1 and 2.
    ASSERT_GE(lines.size(), 180u);
    // On the answer sheet each entry is its number field followed by a 20-underscore blank, in two
    // columns starting at 1 and 27, with one line between the rows.
    EXPECT_EQ(lines[60 + 5], laid_out(79, {{1, "  1. " + repeated('_', 20)}, {27, "  3. " + repeated('_', 20)}}));
    EXPECT_EQ(lines[60 + 7], laid_out(79, {{1, "  2. " + repeated('_', 20)}, {27, "  4. " + repeated('_', 20)}}));
    EXPECT_EQ(lines[120 + 2], laid_out(79, {{9, "  1. B1"}, {35, "  3. B3"}}));
    EXPECT_EQ(lines[120 + 4], laid_out(79, {{9, "  2. B2"}, {35, "  4. B4"}}));
}

TEST_F(PageCompositionTest, GradingKeyGoesOnAPageOfItsOwnWhenTheKeyPageIsFull) {
    for (const auto& [words, own_page] : std::vector<std::pair<int, bool>>{{51, false}, {52, true}}) {
        maker = MakerState{};
        // The file is removed so a case whose send wrote nothing cannot read the previous case's
        // file.
        std::filesystem::remove(dir() / "PUZ.TXT");
        set_uniform_grid(5);
        for (int i = 0; i < words; ++i) add_word("WORD", "", "A1");
        set_option(OPTION_GRADE, " WORD");
        set_option(OPTION_PRINTER_SETUP, "0 51 0");
        const std::vector<std::string> lines = written();
        // The puzzle takes 3 pages of 51 (its clues overflow onto 2 continuation pages), the key 1
        // (2 + 2 x 17 = 36 lines with 51 words, 38 with 52), and the grading key of 14 lines fits
        // under the first key only.
        EXPECT_EQ(lines.size() % 51, 0u);
        EXPECT_EQ(lines.size() / 51, own_page ? 5u : 4u) << words << " words";
        const std::string* caption = line_containing(lines, "Grading key.");
        ASSERT_NE(caption, nullptr);
        if (own_page)
            EXPECT_EQ(lines[4 * 51 + 3], *caption);
        else
            EXPECT_EQ(lines[3 * 51 + 36 + 1], *caption);
    }
}

TEST_F(PageCompositionTest, GradedPuzzleWithoutWordsHasNoGradingKey) {
    set_uniform_grid(5);
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_PRINTER_SETUP, "0 60 0");
    const std::vector<std::string> lines = written();
    // With no words grading_height is 0, so the key page holds no grading table and the file is
    // two pages of 60 lines.
    EXPECT_EQ(lines.size(), 120u) << "the puzzle page and the key page";
    EXPECT_EQ(line_containing(lines, "Grading key."), nullptr);
}

TEST(GradingKey, PercentagesRoundHalvesUpInWholeNumbers) {
    // The result is the share of answers right, in whole percent with halves rounded up: 9 of 24
    // is 37.5 and gives 38, 1 of 8 is 12.5 and gives 13.
    EXPECT_EQ(grading_percent(24, 15), 38);  // 37.5
    const std::vector<int> eighths = {100, 88, 75, 63, 50, 38, 25, 13, 0};
    for (int wrong = 0; wrong <= 8; ++wrong) EXPECT_EQ(grading_percent(8, wrong), eighths[static_cast<size_t>(wrong)]);
    EXPECT_EQ(grading_percent(1, 1), 0);
    EXPECT_EQ(grading_percent(60, 0), 100);
    EXPECT_EQ(grading_height(0), 0);
    EXPECT_EQ(grading_height(60), 16);
}

TEST_F(PageCompositionTest, GradingTableRunsDownFiveColumns) {
    struct Case {
        int words;
        std::vector<std::string> rows;
        std::string points;
    };
    // An entry is the count, right-aligned in 4 characters, then " =", the percent right-aligned
    // in 3, "%" and 5 blanks; for 2 wrong out of 5 that is "  -2 = 60%     ".
    const auto entry = [](int wrong, int percent) {
        std::string count = wrong == 0 ? "0" : "-" + std::to_string(wrong);
        std::string pct = std::to_string(percent);
        return blanks(4 - static_cast<int>(count.size())) + count + " =" + blanks(3 - static_cast<int>(pct.size())) +
               pct + "%     ";
    };
    // A table has one entry per count from 0 to words, running down the columns: 2 entries fit one
    // row, 6 make 2 rows of 3 and 8 make 2 rows of 4. The points are 100 / words cut to two
    // decimals, 14.28 for 7 words, not rounded.
    const std::vector<Case> cases = {
        {1, {"   " + entry(0, 100) + entry(1, 0)}, " 1  Questions each worth 100  points"},
        {5, {"   " + entry(0, 100) + entry(2, 60) + entry(4, 20), "   " + entry(1, 80) + entry(3, 40) + entry(5, 0)},
         " 5  Questions each worth 20  points"},
        {7, {"   " + entry(0, 100) + entry(2, 71) + entry(4, 43) + entry(6, 14),
             "   " + entry(1, 86) + entry(3, 57) + entry(5, 29) + entry(7, 0)},
         " 7  Questions each worth 14.28  points"}};
    for (const Case& c : cases) {
        maker = MakerState{};
        std::filesystem::remove(dir() / "PUZ.TXT");
        set_uniform_grid(5);
        for (int i = 0; i < c.words; ++i) add_word("WORD", "", "A1");
        set_option(OPTION_GRADE, " WORD");
        set_option(OPTION_PRINTER_SETUP, "0 60 0");
        const std::vector<std::string> lines = written();
        const auto caption = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.find("Grading key.") != std::string::npos; });
        ASSERT_NE(caption, lines.end());
        EXPECT_EQ(caption[1], blanks(20) + c.points) << c.words << " words";
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(caption[2 + static_cast<long>(r)], c.rows[r]) << c.words;
        // The row after the table's last row must be empty, so the table ends where the expected
        // rows end.
        EXPECT_EQ(caption[2 + static_cast<long>(c.rows.size())], "") << c.words;
    }
}

}  // namespace
}  // namespace lm
