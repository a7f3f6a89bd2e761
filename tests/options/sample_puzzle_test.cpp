// The live sample puzzle: the grade previews, the clue layouts and order, the case, the grid map
// and the instructions line, each following the options as TAB changes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options_test_support.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Each test sets options in state, runs the options menu on a key script through run_menu, and
// reads the sample puzzle panel off the headless console: rows 5 to 19, the 40 columns from column
// 26. The scripts move the cursor to one option and press TAB to step its value. The menu writes
// the new value back into state.puzzle_options, so a test can check the option and the panel
// together. ASSERT_FALSE means the keys ran out while the menu was still waiting, so the screen
// shows the panel after the last key.
class SamplePuzzleTest : public test::OptionsScreenTest {
protected:
    // The panel's 40 columns of a row.
    std::string panel(int r) const { return text_at(r, 26, 40); }
    // Five rows of three characters each give 15 characters, either all blank or " 1  2  3  4  5
    // ". Column 35 is offset 9 of the panel, where panel(9) shows " 1 ".
    std::string row_numbers() const {
        std::string numbers;
        for (int r = 9; r <= 13; ++r) numbers += text_at(r, 35, 3);
        return numbers;
    }
    // Fifteen entries, each a row's panel text followed by the whole row's attributes, so
    // comparing two snapshots catches a change in either letters or colors.
    std::vector<std::string> panel_cells() const {
        std::vector<std::string> cells;
        for (int r = 5; r <= 19; ++r) cells.push_back(panel(r) + attrs(r));
        return cells;
    }
};

// Two DOWNs from where the menu starts reach the grade option. There, each TAB steps "   NO" to "
// WORD" to "POSIT" and back to "   NO".
constexpr const char* TO_GRADE = "DOWN DOWN";

// The answer sheet is set to YES, but with grade NO the panel shows none of the grading aids and
// keeps two plain clue columns, 1 to 5 and 6 to 10.
TEST_F(SamplePuzzleTest, GradeNoLeavesTheGradingAidsOutAndShowsTwoPlainClueColumns) {
    state.puzzle_options[OPTION_ANSWER_SHEET] = "  YES";
    ASSERT_FALSE(run_menu(TO_GRADE));
    EXPECT_EQ(panel(5), sp(40));
    EXPECT_EQ(panel(7), sp(40));
    EXPECT_EQ(panel(14), sp(40));
    EXPECT_EQ(row_numbers(), sp(15));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
    EXPECT_EQ(panel(19), sp(4) + "  5. Joined" + sp(6) + " 10. Gem" + sp(11));
}

TEST_F(SamplePuzzleTest, GradeWordShowsTheNameLineAndOneColumnOfAnswerLines) {
    ASSERT_FALSE(run_menu(std::string(TO_GRADE) + " TAB"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], " WORD");
    EXPECT_EQ(panel(5), sp(4) + "Name__________ Date ____ Class____" + sp(2));
    EXPECT_EQ(panel(7), sp(40));
    EXPECT_EQ(row_numbers(), sp(15));
    EXPECT_EQ(panel(14), sp(8) + "Print WORD on answer line." + sp(6));
    EXPECT_EQ(panel(15), sp(6) + rep("_", 17) + "  1. Effigy" + sp(6));
    EXPECT_EQ(panel(19), sp(6) + rep("_", 17) + "  5. Joined" + sp(6));
    // attrs gives two hex digits per cell, so offset 50 is column 26 and 80 digits span the
    // panel's 40 columns.
    for (int r = 5; r <= 19; ++r) EXPECT_EQ(attrs(r).substr(50, 80), rep("1F", 40)) << "row " << r;
}

TEST_F(SamplePuzzleTest, GradeWordWithAnAnswerSheetPointsToTheSheetAndKeepsPlainClues) {
    state.puzzle_options[OPTION_ANSWER_SHEET] = "  YES";
    ASSERT_FALSE(run_menu(std::string(TO_GRADE) + " TAB"));
    EXPECT_EQ(panel(5), sp(4) + "  Print answers on answer sheet.  " + sp(2));
    EXPECT_EQ(panel(14), sp(8) + "Print WORD on answer line." + sp(6));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
}

TEST_F(SamplePuzzleTest, GradePositAddsColumnLettersRowNumbersAndLocationLines) {
    ASSERT_FALSE(run_menu(std::string(TO_GRADE) + " TAB TAB"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], "POSIT");
    EXPECT_EQ(panel(5), sp(4) + "Name__________ Date ____ Class____" + sp(2));
    EXPECT_EQ(panel(7), sp(14) + "A  B  C  D  E" + sp(13));
    EXPECT_EQ(panel(9), sp(9) + " 1 " + sp(2) + "A  D  F  T  B" + sp(4) + "↑" + sp(8));
    EXPECT_EQ(row_numbers(), " 1  2  3  4  5 ");
    EXPECT_EQ(panel(14), sp(6) + "Print LOCATION on answer line." + sp(4));
    // In POSIT the four leading blanks of each clue column become a "____" location line.
    EXPECT_EQ(panel(15), "____  1. Effigy" + sp(6) + "____  6. Diameter" + sp(2));
    EXPECT_EQ(panel(17), "____  3. Anomaly" + sp(5) + "____  8. Fallow" + sp(4));
}

TEST_F(SamplePuzzleTest, GradePositWithAnAnswerSheetKeepsTheAidsAndPlainClues) {
    state.puzzle_options[OPTION_ANSWER_SHEET] = "  YES";
    ASSERT_FALSE(run_menu(std::string(TO_GRADE) + " TAB TAB"));
    EXPECT_EQ(panel(5), sp(4) + "  Print answers on answer sheet.  " + sp(2));
    EXPECT_EQ(row_numbers(), " 1  2  3  4  5 ");
    EXPECT_EQ(panel(14), sp(6) + "Print LOCATION on answer line." + sp(4));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
}

TEST_F(SamplePuzzleTest, GradeBackToNoBlanksEveryGradingAid) {
    ASSERT_FALSE(run_menu(std::string(TO_GRADE) + " TAB TAB TAB"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], "   NO");
    EXPECT_EQ(panel(5), sp(40));
    EXPECT_EQ(panel(7), sp(40));
    EXPECT_EQ(row_numbers(), sp(15));
    EXPECT_EQ(panel(14), sp(40));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
}

TEST_F(SamplePuzzleTest, AnswerSheetTabRedrawsTheHeadLineAndClues) {
    state.puzzle_options[OPTION_GRADE] = " WORD";
    ASSERT_FALSE(run_menu("DOWN DOWN DOWN TAB"));
    EXPECT_EQ(panel(5), sp(4) + "  Print answers on answer sheet.  " + sp(2));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
}

TEST_F(SamplePuzzleTest, AlphabetizedCluesRunFromAnomalyToJoined) {
    // Three UPs reach the clue-order option. After TAB the ten clues are sorted, with Anomaly
    // first in the left column and Joined tenth in the right.
    ASSERT_FALSE(run_menu("UP UP UP TAB"));
    EXPECT_EQ(panel(15), sp(4) + "  1. Anomaly" + sp(5) + "  6. Fallow" + sp(8));
    EXPECT_EQ(panel(19), sp(4) + "  5. Effigy" + sp(6) + " 10. Joined" + sp(8));
}

TEST_F(SamplePuzzleTest, LowerCaseChangesOnlyTheGridLetters) {
    // One UP reaches the case option, and TAB turns UPPER into LOWER. Only the grid letters
    // change; the clues stay as written.
    ASSERT_FALSE(run_menu("UP TAB"));
    EXPECT_EQ(panel(9), sp(14) + "a  d  f  t  b" + sp(4) + "↑" + sp(8));
    EXPECT_EQ(panel(11), sp(14) + "t  w  g  h  j   10" + sp(8));
    EXPECT_EQ(panel(15), sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6));
}

TEST_F(SamplePuzzleTest, AGridMapShowsTheDiamondAndTheLegendSaysOn) {
    // No keys are sent, so this is the panel as the menu opens. The map keeps only a diamond of
    // grid cells: one letter on rows 9 and 13 and the full row 11.
    state.grid_map_in_use = 1;
    state.puzzle_options[OPTION_PUZZLE_CASE] = "LOWER";
    ASSERT_FALSE(run_menu(""));
    EXPECT_EQ(panel(9), sp(14) + "      f      " + sp(4) + "↑" + sp(8));
    EXPECT_EQ(panel(11), sp(14) + "t  w  g  h  j   10" + sp(8));
    EXPECT_EQ(panel(13), sp(14) + "      u      " + sp(4) + "↓" + sp(8));
    EXPECT_EQ(text_at(17, 71, 9), " (NOW ON)");
}

TEST_F(SamplePuzzleTest, PrintInstructionsWithoutInstructionsBlinksTheMessageAndF2) {
    struct Case {
        int color_display;
        int blinking;
        int steady;
    };
    // Each case pairs an attribute with the same attribute plus the blink bit 0x80, for a colour
    // and a black-and-white display. Here the instruction set is all spaces, so no instructions
    // have been entered.
    for (const Case& c : {Case{1, 0x9F, 0x1F}, Case{0, 0x87, 0x07}}) {
        SCOPED_TRACE(c.color_display);
        state.color_display = static_cast<int16_t>(c.color_display);
        state.puzzle_options[OPTION_PRINT_INSTRUCTIONS] = "   NO";
        state.instruction_sets[CURRENT_INSTRUCTION_SET] = std::string(350, ' ');
        ASSERT_FALSE(run_menu("RIGHT DOWN TAB"));
        EXPECT_EQ(panel(6), "         (No instructions entered)      ");
        EXPECT_EQ(attr_at(6, 35), c.blinking);
        EXPECT_EQ(text_at(7, 68, 10), "F2 = ENTER");
        EXPECT_EQ(attr_at(7, 68), c.blinking);
        EXPECT_EQ(attr_at(7, 69), c.blinking);
        EXPECT_EQ(attr_at(7, 70), c.steady);

        // The first run left the option at YES in state, so it is set back to NO. TAB TAB then
        // goes to YES and back to NO, which blanks the message and stops F2 blinking.
        state.puzzle_options[OPTION_PRINT_INSTRUCTIONS] = "   NO";
        ASSERT_FALSE(run_menu("RIGHT DOWN TAB TAB"));
        EXPECT_EQ(panel(6), sp(40));
        EXPECT_EQ(attr_at(7, 68), c.steady);
    }
}

TEST_F(SamplePuzzleTest, PrintInstructionsShowsTheStartOfTheInstructions) {
    state.puzzle_options[OPTION_PRINT_INSTRUCTIONS] = "  YES";
    std::string instructions = "Find the hidden words in the grid.";
    instructions.resize(350, ' ');
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = instructions;
    ASSERT_FALSE(run_menu(""));
    // "INSTRUCTIONS " takes 13 columns and "Find the hidden words in" takes 24; "..." fills the
    // last 3 of the 40.
    EXPECT_EQ(panel(6), "INSTRUCTIONS Find the hidden words in...");
    EXPECT_EQ(attr_at(6, 26), 0x1F);
    EXPECT_EQ(attr_at(7, 68), 0x1F);
}

TEST_F(SamplePuzzleTest, OptionsTheSampleDoesNotShowLeaveItsPanelAlone) {
    ASSERT_FALSE(run_menu(""));
    const std::vector<std::string> before = panel_cells();
    // Each script changes an option the sample does not show, and the panel's text and colors must
    // match the snapshot from a run with no keys.
    for (const char* script : {"DOWN TAB", "RIGHT DOWN DOWN TAB", "UP UP UP UP TAB", "UP UP TAB"}) {
        SCOPED_TRACE(script);
        ASSERT_FALSE(run_menu(script));
        EXPECT_EQ(panel_cells(), before);
    }
}

}  // namespace
}  // namespace lm
