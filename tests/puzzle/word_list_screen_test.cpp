// The word-list screen: frame, names, the page of lines and both key legends, in colour and in
// black and white.
#include "puzzle/word_list_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/word_list_editor.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// One attribute over the 80 cells of a row, as attrs() shows it.
std::string whole_row(const std::string& attribute) {
    // Two hex digits per cell, so a whole row is 160 characters.
    std::string row;
    for (int i = 0; i < 80; ++i) row += attribute;
    return row;
}

class WordListScreenTest : public test::ConsoleTest {
protected:
    WordListScreenTest() {
        // Colour on, so plain cells take 1F; the black-and-white test turns it off for 07.
        state.color_display = 1;
        // Index 0 stays unused; 1 to 3 are drawn in the 18-character slots of row 1 at columns 2,
        // 22 and 42.
        state.header_names = {"", "CLASS", "Biology 101", "Animals"};
        state.word_list[1] = {"CAT", "A small pet"};
        state.word_list[15] = {"ZEBRA", "Striped horse"};
        state.word_list[16] = {"OWL", "Night bird"};
        state.word_list[60] = {"LAST", "The end"};
    }

    // The screen as the editor shows it when it starts: frame, function-key legend, first page.
    void draw_editor_screen() {
        // toggle_legend draws the legend it switches to, and from the fixture's state that is the
        // function-key legend; page 0 is the first page.
        draw_word_list_screen(state, state.header_names);
        toggle_legend(state);
        show_word_page(state, 0, state.word_list);
    }

    // Compares rows first, first+1 and so on against the given texts, naming the row on a failure.
    void expect_rows(int first, const std::vector<std::string>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(row(first + static_cast<int>(i)), rows[i]) << "row " << first + i;
    }

    ProgramState state;
};

TEST_F(WordListScreenTest, FirstPageWithTheFunctionKeyLegendAndAPickedWord) {
    // The picked word shows in the bottom border as typed after F11 and upper-cased after F12.
    state.picked_word = "dog";
    draw_editor_screen();
    expect_rows(1, {
        "        CLASS            Biology 101           Animals          Page 1 of 4",
        "╔═══════════════════════╤══════════════════════════════════════════════════════╗",
        "║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║",
        "╟──┬────────────────────┼──────────────────────────────────────────────────────╢",
        "║ 1│CAT                 │A small pet                                           ║",
        "║ 2│                    │                                                      ║",
        "║ 3│                    │                                                      ║",
        "║ 4│                    │                                                      ║",
        "║ 5│                    │                                                      ║",
        "║ 6│                    │                                                      ║",
        "║ 7│                    │                                                      ║",
        "║ 8│                    │                                                      ║",
        "║ 9│                    │                                                      ║",
        "║10│                    │                                                      ║",
        "║11│                    │                                                      ║",
        "║12│                    │                                                      ║",
        "║13│                    │                                                      ║",
        "║14│                    │                                                      ║",
        "║15│ZEBRA               │Striped horse                                         ║",
        "╠══╧════════════════════╧══╤══════════════════════════╤════════════════════════╣",
        "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║",
        "║[F2] = Spell check / Dict.│[F6] = Print word list    │[F10] = Restore entry   ║",
        "║[F3] = Swap Hidden / Clues│[F7] = Enter course name  │[TAB] = Show WP keys    ║",
        "║[F4] = Load new puzzle    │[F8] = Enter puzzle name  │[ESC] = New file / Quit ║",
        "╚════════════╡[F11] = dog╞═╧═════════════════════════╡[F12] = DOG╞═════════════╝",
    });
    // Names and page label in the field colours, everything else white on blue.
    EXPECT_EQ(attrs(1),
              "1F3030303030303030303030303030303030301F1F3030303030303030303030303030303030301F"
              "1F3030303030303030303030303030303030301F1F3030303030303030303030303030303030301F");
    for (int r : {2, 5, 19, 20, 21, 25}) EXPECT_EQ(attrs(r), whole_row("1F")) << "row " << r;
}

TEST_F(WordListScreenTest, EditingKeyLegendWithoutPickedWordInBlackAndWhite) {
    state.color_display = 0;
    draw_word_list_screen(state, state.header_names);
    // With legend_shown at 1 the toggle switches to 0, the editing-key legend, as the check on
    // legend_shown confirms.
    state.legend_shown = 1;
    toggle_legend(state);
    show_word_page(state, 0, state.word_list);
    EXPECT_EQ(state.legend_shown, 0);
    expect_rows(20, {
        "╠══╧════════════════════╧═╤═════════════════════════╤══════════════════════════╣",
        "║PG UP  Previous page     │ENTER      Change column │TAB  Display function keys║",
        "║PG DN  Next page         │DELETE     Remove letter │ALT/F1  Clear whole puzzle║",
        "║HOME   Beginning of text │BACKSPACE  Remove letter │F1   Help                 ║",
        "║END    End of text       │INSERT     Add text      │ESC  New file / Quit      ║",
        "╚═════════════════════════╧═════════════════════════╧══════════════════════════╝",
    });
    // In black and white the name fields take 70 and the rest 07, the same layout as the colour
    // test's 30 and 1F.
    EXPECT_EQ(attrs(1),
              "07707070707070707070707070707070707070070770707070707070707070707070707070707007"
              "07707070707070707070707070707070707070070770707070707070707070707070707070707007");
    for (int r : {2, 5, 21, 25}) EXPECT_EQ(attrs(r), whole_row("07")) << "row " << r;
}

TEST_F(WordListScreenTest, LastPageRewritesEveryLineAndNamesItsPage) {
    draw_editor_screen();
    show_word_page(state, 3, state.word_list);
    EXPECT_EQ(text_at(1, 65, 11), "Page 4 of 4");
    EXPECT_EQ(row(5), "║46│                    │                                                      ║");
    EXPECT_EQ(row(19), "║60│LAST                │The end                                               ║");
    show_word_page(state, 1, state.word_list);
    EXPECT_EQ(text_at(1, 65, 11), "Page 2 of 4");
    EXPECT_EQ(row(5), "║16│OWL                 │Night bird                                            ║");
    EXPECT_EQ(row(19), "║30│                    │                                                      ║");
}

TEST_F(WordListScreenTest, NamesAreCentredInTheirSlots) {
    // An 18-character name fills its slot; a shorter one is centred with the odd blank on the
    // left, so X gets 9 blanks before and 8 after, and an empty name leaves 18 blanks.
    state.header_names = {"", "ABCDEFGHIJKLMNOPQR", "X", ""};
    draw_word_list_screen(state, state.header_names);
    EXPECT_EQ(text_at(1, 2, 18), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(text_at(1, 22, 18), "         X        ");
    EXPECT_EQ(text_at(1, 42, 18), std::string(18, ' '));
    // Leading and trailing blanks of a name do not count.
    state.header_names = {"", "  CLASS  ", "", ""};
    draw_word_list_screen(state, state.header_names);
    // After trimming, CLASS is 5 characters: 13 blanks split as 7 before and 6 after.
    EXPECT_EQ(text_at(1, 2, 18), "       CLASS      ");
}

TEST_F(WordListScreenTest, LongestPickedWordStartsAtColumnsFiveAndFortyFive) {
    // Each label is 30 characters, the 9 of "╡[F11] = " plus 20 plus "╞", so a 20-character word
    // ends the labels at columns 34 and 74.
    state.picked_word = "abcdefghijklmnopqrst";
    draw_editor_screen();
    EXPECT_EQ(text_at(25, 5, 30), "╡[F11] = abcdefghijklmnopqrst╞");
    EXPECT_EQ(text_at(25, 45, 30), "╡[F12] = ABCDEFGHIJKLMNOPQRST╞");
}

TEST_F(WordListScreenTest, ColumnHeadingsRepaintRowThree) {
    draw_editor_screen();
    // What the options menu leaves on row 3.
    screen_locate(3, 8);
    screen_print("INSTRUCTIONS     ");
    screen_locate(3, 40);
    screen_print("SAMPLE PUZZLE");
    // show_column_headings must rewrite all of row 3, not only the heading texts, for the menu's
    // leftovers at columns 8 and 40 to go.
    show_column_headings();
    EXPECT_EQ(row(3), "║       Hidden words    │ Clue (If no clue is typed then hidden word is used.) ║");
}

}  // namespace
}  // namespace lm
