// The instructions editor: its screen on page 1, typing and ESC, F1 and F2, loading and saving the
// six sets, the formatted view, and the way back into the options menu's sample.
#include "options/instructions_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "options_test_support.h"
#include "puzzle/puzzle_file_io.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Instruction text is kept as a 350-character field; padded builds an expected value by filling
// with blanks, or cutting, to the width.
std::string padded(const std::string& text, size_t width = 350) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// Every test starts with sets 1 to 6 holding "Saved set N." padded, so loads and saves can be told
// apart.
class InstructionsEditorTest : public test::OptionsScreenTest {
protected:
    InstructionsEditorTest() {
        for (int i = 1; i <= 6; ++i) state.instruction_sets[static_cast<size_t>(i)] = padded("Saved set " + std::to_string(i) + ".");
    }

    // In these tests a script ending in ESC makes run return true, while one that stops mid-edit
    // gives false and leaves the editor's screen showing.
    bool run_editor(const std::string& script) {
        keys(script);
        return run([&] { edit_instructions(state, state.instruction_sets); });
    }

    // The set the editor works on; the tests read it as the editor's result.
    std::string& current() { return state.instruction_sets[CURRENT_INSTRUCTION_SET]; }
};

// Row text and a few attribute bytes are pinned. The editor draws on page 1, and page 0, which
// holds the options screen, must stay untouched.
TEST_F(InstructionsEditorTest, ScreenShowsTitleTextBoxAndKeyLegendOnPageOne) {
    ASSERT_FALSE(run_editor(""));
    EXPECT_EQ(machine.visible_page(), 1);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), sp(2) + " Instructions printed at the top of the puzzle. ▄");
    EXPECT_EQ(row(3), sp(3) + "╔" + rep("═", 70) + "╗ ▄");
    EXPECT_EQ(row(4), sp(3) + "║" + sp(70) + "║ █");
    EXPECT_EQ(row(9), sp(3) + "╚" + rep("═", 70) + "╝ █");
    EXPECT_EQ(row(10), sp(3) + rep("▀", 74));
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(row(12), sp(77) + "▄");
    EXPECT_EQ(row(13), sp(8) + "Arrow keys move cursor.         │         FUNCTION KEYS" + sp(14) + "█");
    EXPECT_EQ(row(14), sp(2) + "ENTER/RETURN = Change field.          │ESC = Return." + sp(23) + "█");
    EXPECT_EQ(row(15), sp(8) + "CTRL/→ = Next word.             │" + sp(36) + "█");
    EXPECT_EQ(row(16), sp(8) + "CTRL/← = Previous word.         │" + sp(36) + "█");
    EXPECT_EQ(row(18), sp(11) + "END = End of text.           ├" + rep("─", 36) + "█");
    EXPECT_EQ(row(21), sp(8) + "INSERT = Enter new text at      │F3 = Load instructions from disk." + sp(3) + "█");
    EXPECT_EQ(row(24), sp(17) + "again or arrow keys.   │" + sp(36) + "█");
    EXPECT_EQ(row(25), sp(3) + rep("▀", 75));
    EXPECT_EQ(attr_at(1, 1), 0x7F);
    EXPECT_EQ(attr_at(2, 4), 0x4F);
    EXPECT_EQ(attr_at(3, 4), 0x1F);
    EXPECT_EQ(attr_at(4, 5), 0x1F);
    EXPECT_EQ(attr_at(13, 9), 0x5F);
    EXPECT_EQ(machine.cell(0, 2, 4).ch, ' ');  // the options screen on page 0 stays as it was
}

// With color_display 0 the shaded shadow characters are dropped and the key legend gets a double
// frame instead.
TEST_F(InstructionsEditorTest, BlackAndWhiteUsesFramesInsteadOfPanels) {
    state.color_display = 0;
    ASSERT_FALSE(run_editor(""));
    EXPECT_EQ(row(2), sp(2) + " Instructions printed at the top of the puzzle.");
    EXPECT_EQ(row(3), sp(3) + "╔" + rep("═", 70) + "╗");
    EXPECT_EQ(row(12), "╔" + rep("═", 76) + "╗");
    EXPECT_EQ(row(13), "║" + sp(7) + "Arrow keys move cursor.         │         FUNCTION KEYS" + sp(14) + "║");
    EXPECT_EQ(row(25), "╚" + rep("═", 76) + "╝");
    EXPECT_EQ(attr_at(13, 9), 0x07);
    EXPECT_EQ(attr_at(4, 5), 0x70);
}

// ESC stores the typed text filled with blanks to 350 characters and goes back to page 0 for both
// showing and drawing. Even a current set that was emptied comes back as 350 blanks.
TEST_F(InstructionsEditorTest, EscKeepsTheTypedTextPaddedTo350) {
    ASSERT_TRUE(run_editor("\"Find the words.\" ESC"));
    EXPECT_EQ(current(), padded("Find the words."));
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(machine.active_page(), 0);

    current().clear();
    ASSERT_TRUE(run_editor("ESC"));
    EXPECT_EQ(current(), std::string(350, ' '));
}

// F1 restores the text the editor opened with, not the text after a load: the second script
// erases, types, loads set 1, and F1 still brings back "Circle each word."
TEST_F(InstructionsEditorTest, F2ErasesAndF1BringsBackTheTextTheEditorOpenedWith) {
    current() = padded("Circle each word.");
    ASSERT_FALSE(run_editor("F2"));
    EXPECT_EQ(text_at(4, 5, 70), sp(70));
    ASSERT_TRUE(run_editor("F2 \"x\" F3 \"1\" ENTER F1 ESC"));
    EXPECT_EQ(current(), padded("Circle each word."));
}

// A load changes the current set at once, before ESC. Typing afterwards overwrites from the first
// position, so "X" turns "Saved set 5." into "Xaved set 5."
TEST_F(InstructionsEditorTest, LoadingASetMakesItTheCurrentInstructionsAtOnce) {
    ASSERT_FALSE(run_editor("F3 \"3\" ENTER"));
    EXPECT_EQ(current(), padded("Saved set 3."));
    EXPECT_EQ(text_at(4, 5, 12), "Saved set 3.");
    ASSERT_TRUE(run_editor("F3 \"5\" ENTER \"X\" ESC"));
    EXPECT_EQ(current(), padded("Xaved set 5."));
}

// The chooser shows each set as two 72-character lines, so only the first 144 of set 1's 350
// characters appear. After the keys 7 and 4 the prompt shows 4, and the 7 leaves no mark on it.
TEST_F(InstructionsEditorTest, SetChooserListsTheSetsAndTheChosenDigit) {
    state.instruction_sets[1] = std::string(72, 'a') + std::string(72, 'b') + std::string(206, 'c');
    ASSERT_FALSE(run_editor("F3 \"7\" \"4\""));
    EXPECT_EQ(row(11), sp(8) + sp(13) + "Load instruction set 4  ESC = Quit." + sp(15) + "▄");
    EXPECT_EQ(row(13), sp(2) + "1.║" + rep("a", 72) + "█");
    EXPECT_EQ(row(14), sp(4) + "║" + rep("b", 72) + "█");
    EXPECT_EQ(row(15), sp(2) + "2.║Saved set 2." + sp(60) + "█");
    EXPECT_EQ(row(23), sp(2) + "6.║Saved set 6." + sp(60) + "█");
    EXPECT_EQ(attr_at(11, 22), 0x4F);
}

TEST_F(InstructionsEditorTest, ChooserLeftWithoutAChoiceLoadsAndSavesNothing) {
    const InstructionSets before = state.instruction_sets;
    // Each script ends the chooser with ESC, with ENTER without an accepted digit, or with an
    // answer other than Y, and none of them may change any of the six sets.
    for (const char* script : {"F3 \"3\" ESC ESC", "F4 ENTER ESC", "F4 \"2\" \"0\" ENTER ESC", "F4 \"2\" ESC ESC",
                               "F4 \"2\" ENTER \"x\" \"N\" ESC"}) {
        SCOPED_TRACE(script);
        state.instruction_sets = before;
        ASSERT_TRUE(run_editor(script));
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(state.instruction_sets[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
    }
}

TEST_F(InstructionsEditorTest, SavingAsksFirstAndYesKeepsTheTextInTheSet) {
    // The alert count is taken from this point, so only alerts raised by this script are counted.
    size_t seen = front.log().size();
    ASSERT_FALSE(run_editor("\"Work in pairs.\" F4 \"2\" ENTER"));
    EXPECT_EQ(alerts_since(seen), 4);  // three on entering the chooser, one with the question
    EXPECT_EQ(text_at(11, 10, 61), "This will erase the current instruction 2. Are you sure?  Y-N");
    ASSERT_TRUE(run_editor("\"Work in pairs.\" F4 \"2\" ENTER \"y\" ESC"));
    // Yes copies the current text into set 2 only; set 1 stays as it was and the current text is
    // kept.
    EXPECT_EQ(state.instruction_sets[2], padded("Work in pairs."));
    EXPECT_EQ(state.instruction_sets[1], padded("Saved set 1."));
    EXPECT_EQ(current(), padded("Work in pairs."));
    // The legend is back and the prompt row is cleared.
    EXPECT_EQ(machine.page(1).cells[10 * 80 + 21].ch, ' ');
}

TEST_F(InstructionsEditorTest, EscAtTheSaveQuestionIsNoAnswer) {
    // The question stays up; the Y after it saves.
    ASSERT_FALSE(run_editor("\"Work in pairs.\" F4 \"2\" ENTER ESC"));
    // ESC does not cancel the save; the question is still on screen.
    EXPECT_EQ(text_at(11, 10, 61), "This will erase the current instruction 2. Are you sure?  Y-N");
    ASSERT_TRUE(run_editor("\"Work in pairs.\" F4 \"2\" ENTER ESC \"Y\" ESC"));
    EXPECT_EQ(state.instruction_sets[2], padded("Work in pairs."));
}

TEST_F(InstructionsEditorTest, FormattedViewShowsThePrintedLinesOfTheCurrentText) {
    const std::string words = "Find every hidden word and circle it neatly with a pencil before you "
                              "write it down on the answer line.";
    // F5 shows the text as it will be printed: "INSTRUCTIONS: " first, then the words wrapped into
    // lines of up to 72 characters, each line ending with the blank after its last word.
    ASSERT_FALSE(run_editor("\"" + words + "\" F5"));
    EXPECT_EQ(text_at(15, 4, 72), padded("INSTRUCTIONS: Find every hidden word and circle it neatly with a pencil", 72));
    EXPECT_EQ(text_at(16, 4, 72), padded("before you write it down on the answer line. ", 72));
    EXPECT_EQ(text_at(17, 4, 72), sp(72));
    EXPECT_EQ(text_at(24, 35, 14), "Press any key.");
    EXPECT_EQ(attr_at(4, 5), 0x17);  // the text dimmed above

    // A shorter text in a later view of the same run shows only its own line.
    ASSERT_FALSE(run_editor("\"" + words + "\" F5 \"x\" F2 \"Short.\" F5"));
    EXPECT_EQ(text_at(15, 4, 72), padded("INSTRUCTIONS: Short. ", 72));
    EXPECT_EQ(text_at(16, 4, 72), sp(72));
    // Any key, here "x", closes the view, and the key legend is drawn again.
    ASSERT_FALSE(run_editor("\"Short.\" F5 \"x\""));
    EXPECT_EQ(row(13), sp(8) + "Arrow keys move cursor.         │         FUNCTION KEYS" + sp(14) + "█");
}

TEST_F(InstructionsEditorTest, FormattedViewNeverShowsMoreThanSevenLines) {
    // Words of 37 letters: one a printed line, so 350 characters would need nine lines.
    std::string text;
    while (text.size() + 38 <= 350) text += std::string(37, 'w') + " ";
    ASSERT_FALSE(run_editor("\"" + text + "\" F5"));
    // Rows 15 to 21 hold the first seven lines; the eighth and ninth are dropped, and rows 22 and
    // 23 stay blank above the prompt.
    for (int r = 15; r <= 21; ++r) EXPECT_NE(text_at(r, 4, 72), sp(72)) << "row " << r;
    EXPECT_EQ(text_at(22, 3, 75), sp(75));
    EXPECT_EQ(text_at(23, 3, 75), sp(75));
    EXPECT_EQ(text_at(24, 35, 14), "Press any key.");
}

// TAB and ENTER leave the cursor where it was: after "abc" it stays at position 4, and the next
// character typed goes in after the c.
TEST_F(InstructionsEditorTest, EnterAndTabLeaveTheCursorWhereItWas) {
    ASSERT_FALSE(run_editor("\"abc\" TAB ENTER"));
    EXPECT_EQ(state.field_editor_params[FEP_CURSOR_POS], 4);
    ASSERT_TRUE(run_editor("\"abc\" TAB ENTER \"d\" ESC"));
    EXPECT_EQ(current(), padded("abcd"));
}

// A round trip through the puzzle file: open CLASS, save set 4 through the editor, write the
// settings, close, clear every set, reopen and compare.
TEST_F(InstructionsEditorTest, ASavedSetIsReadBackFromThePuzzleFile) {
    state.header_names[HEADER_FILE_NAME] = "CLASS";
    ASSERT_TRUE(run([&] { open_puzzle_file(state); }));
    state.instruction_sets[3] = padded("Saved set 3.");
    ASSERT_TRUE(run_editor("\"Work quietly.\" F4 \"4\" ENTER \"Y\" ESC"));
    ASSERT_TRUE(run([&] {
        save_settings(state);
        file_close(1);
        state.instruction_sets = {};
        open_puzzle_file(state);
    }));
    const std::string& set = state.instruction_sets[4];
    // A set read back may be longer than 350 characters; everything after the typed 13 characters
    // must be blank.
    ASSERT_GE(set.size(), 350u);
    EXPECT_EQ(set.substr(0, 350), padded("Work quietly."));
    EXPECT_EQ(set.find_first_not_of(' ', 13), std::string::npos);
    // Set 3, which was not saved in this run, also comes back from the file.
    EXPECT_EQ(state.instruction_sets[3].substr(0, 12), "Saved set 3.");
}

// F2 opens the editor from the difficulty option. On ESC the menu is drawn again with the sample
// showing the new instructions, and the same option is still current.
TEST_F(InstructionsEditorTest, F2InTheOptionsMenuEditsTheInstructionsAndTheSampleFollows) {
    state.puzzle_options[OPTION_PRINT_INSTRUCTIONS] = "  YES";
    ASSERT_FALSE(run_menu("DOWN F2 \"Use a pencil.\" ESC"));
    EXPECT_EQ(current(), padded("Use a pencil."));
    EXPECT_EQ(machine.visible_page(), 0);
    // The sample shows the instructions cut to fit its panel, followed by "...".
    EXPECT_EQ(text_at(6, 26, 40), "INSTRUCTIONS Use a pencil.           ...");
    EXPECT_EQ(attr_at(7, 68), 0x1F);
    EXPECT_TRUE(highlighted(OPTION_DIFFICULTY));

    // From the grid-size field the field is stored first and opened again afterwards.
    ASSERT_TRUE(run_menu("\"12\" F2 F4 \"1\" ENTER \"y\" ESC ESC"));
    // Saving still works when the editor was reached from the grid-size field, "12" is stored
    // right-aligned in five characters, and the last ESC ends the menu with 27, the ESC key code.
    EXPECT_EQ(state.instruction_sets[1], padded("Use a pencil."));
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   12");
    EXPECT_EQ(state.menu_exit_key, 27);
}

}  // namespace
}  // namespace lm
