// The puzzle chooser over the word-list screen.
#include "files/puzzle_chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "files/new_file_dialog.h"
#include "files_fixture.h"
#include "kit/key_codes.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

using test::framed;
using test::sp;

// The separator byte the chooser prints after each number and after the 20-column name.
const std::string BAR = "\xB3";

class PuzzleChooserTest : public test::FilesTest {
protected:
    // A file of `count` puzzles named "Puzzle n", each padded to 18 characters.
    void file_of(int count) {
        // Fills names 1 to MAX_PUZZLES. Names up to count read "Puzzle n" and the rest are blank,
        // each padded to 18, so "Puzzle 7" gets 10 blanks.
        puzzle_count = static_cast<int16_t>(count);
        for (int n = 1; n <= MAX_PUZZLES; ++n) {
            std::string name = n <= count ? "Puzzle " + std::to_string(n) : "";
            names[n] = name + sp(18 - static_cast<int>(name.size()));
        }
    }

    // Sets the start position, queues the script, draws the word-list screen under a fixed header
    // and runs the chooser on the fixture's names, position and count, which the tests then read
    // back.
    bool choose(int16_t start, const std::string& script) {
        current = start;
        keys(script);
        return run([&] {
            draw_word_list_screen(state, HeaderNames{"", "FILE1", "Course", "Old"});
            choose_puzzle(state, names, current, puzzle_count);
        });
    }

    // A line of the list as the chooser prints it: number, name in 20 columns, 54 blanks.
    static std::string line(int number, const std::string& name) {
        std::string num = std::to_string(number);
        // The number is right-aligned in two columns and the name is padded, then cut to 20. For
        // example, line(1, "Puzzle 1") gives " 1", the bar, "Puzzle 1" and 12 blanks, then the
        // bar.
        return std::string(2 - num.size(), ' ') + num + BAR + (name + sp(20)).substr(0, 20) + BAR;
    }

    // Indexed by puzzle number from 1. The chooser writes into it, as the new-entry text the tests
    // find there shows.
    PuzzleNames names{};
    int16_t current = 0;
    int16_t puzzle_count = 0;
};

TEST_F(PuzzleChooserTest, AnEmptyFileOffersOnlyTheNewPuzzle) {
    // With no puzzles the only entry is number 1, which the chooser names "**Start new puzzle**",
    // so no key moves the highlight.
    file_of(0);
    EXPECT_FALSE(choose(1, "DOWN PGDN PGUP UP"));

    EXPECT_EQ(names[1], "**Start new puzzle**");
    EXPECT_EQ(row(3), framed({{6, " Puzzle names   "}, {25, BAR}}));
    EXPECT_EQ(row(5), framed({{2, line(1, "**Start new puzzle**")}}));
    EXPECT_EQ(row(6), framed({{2, line(2, "")}}));
    EXPECT_EQ(row(9), framed({{2, line(5, "")}, {40, "Note; you cannot go past"}}));
    EXPECT_EQ(row(10), framed({{2, line(6, "")}, {40, "  **Start new puzzle**"}}));
    EXPECT_EQ(row(12), framed({{2, line(8, "")}, {47, "F1 = Help."}}));
    EXPECT_EQ(row(22), framed({{30, "--> CHOOSE PUZZLE <--"}}));
    EXPECT_EQ(row(23), framed({{13, "  Use arrow keys and PAGE UP/PAGE DOWN, then press ENTER."}}));
    EXPECT_EQ(text_at(1, 65, 6), "Page 1");
    EXPECT_EQ(attr_at(5, 5), 0x30);   // the highlight
    // The highlight spans name columns 5 to 24 and ends at column 25.
    EXPECT_EQ(attr_at(5, 24), 0x30);
    EXPECT_EQ(attr_at(5, 25), 0x1F);
    EXPECT_EQ(attr_at(6, 5), 0x1F);
}

TEST_F(PuzzleChooserTest, ChoosingTheNewPuzzleAsksForItsNameFirst) {
    file_of(0);
    // ENTER on the new entry opens the name entry with a default name, padded to 18, at row 22,
    // column 12.
    EXPECT_FALSE(choose(1, "ENTER"));
    EXPECT_EQ(text_at(22, 12, 18), "Puzzle no. 1" + sp(6));
    EXPECT_EQ(row(21), framed({{40, "F1 = Finished, use this name."}}));

    // F1 keeps the default name. The title on row 1 is centred in 18 columns: 3 blanks, the
    // 12-character name, then 3 blanks.
    ASSERT_TRUE(choose(1, "ENTER F1"));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(names[1], "Puzzle no. 1" + sp(6));
    EXPECT_EQ(text_at(1, 42, 18), sp(3) + "Puzzle no. 1" + sp(3));
    EXPECT_EQ(attr_at(1, 42), 0x30);
    EXPECT_EQ(row(3), framed({{6, "   Hidden words    " + BAR + " Clue (If no clue is typed then hidden word is used.)"}}));
    EXPECT_EQ(row(22), framed({}));  // the message area is cleared after the name entry
}

TEST_F(PuzzleChooserTest, PageKeysMoveByFifteenWithinTheList) {
    file_of(20);
    // From 18, PGDN would reach 33, but the list ends at 21 (the count plus the new entry). Page 2
    // therefore starts at 16, with 21 highlighted.
    EXPECT_FALSE(choose(18, "PGDN"));
    EXPECT_EQ(text_at(1, 65, 6), "Page 2");
    EXPECT_EQ(row(5), framed({{2, line(16, "Puzzle 16")}}));
    EXPECT_EQ(row(10), framed({{2, line(21, "**Start new puzzle**")}, {40, "  **Start new puzzle**"}}));
    EXPECT_EQ(row(11), framed({{2, line(22, "")}}));
    EXPECT_EQ(attr_at(10, 5), 0x30);  // 21, the new entry: count + 1 caps the move

    // PGUP from 21 goes to 6. Choosing an existing puzzle leaves the new-entry text in names[21].
    ASSERT_TRUE(choose(18, "PGDN PGUP ENTER"));
    EXPECT_EQ(current, 6);
    EXPECT_EQ(text_at(1, 65, 6), "Page 1");
    EXPECT_EQ(text_at(1, 42, 18), sp(5) + "Puzzle 6" + sp(5));
    EXPECT_EQ(names[21], "**Start new puzzle**");
}

TEST_F(PuzzleChooserTest, UpAndDownCrossPages) {
    file_of(20);
    // Entry 16 heads page 2, so UP shows page 1 with 15 on its last row, 19; DOWN then returns to
    // page 2.
    EXPECT_FALSE(choose(16, "UP"));
    EXPECT_EQ(text_at(1, 65, 6), "Page 1");
    EXPECT_EQ(attr_at(19, 5), 0x30);
    EXPECT_EQ(row(19), framed({{2, line(15, "Puzzle 15")}}));

    EXPECT_FALSE(choose(16, "UP DOWN"));
    EXPECT_EQ(text_at(1, 65, 6), "Page 2");
    EXPECT_EQ(attr_at(5, 5), 0x30);
    EXPECT_EQ(attr_at(19, 5), 0x1F);
}

TEST_F(PuzzleChooserTest, AFullFileHasNoNewEntry) {
    file_of(60);
    // A full file of 60 has no new entry, so DOWN stops at 60.
    ASSERT_TRUE(choose(58, "DOWN DOWN DOWN DOWN ENTER"));
    EXPECT_EQ(current, 60);

    // From 44, PGDN reaches 59; from 45, the test expects the highlight to stay on 45.
    ASSERT_TRUE(choose(44, "PGDN ENTER"));
    EXPECT_EQ(current, 59);
    ASSERT_TRUE(choose(45, "PGDN ENTER"));
    EXPECT_EQ(current, 45);
    for (int n = 1; n <= 60; ++n) EXPECT_NE(names[n], "**Start new puzzle**");
}

TEST_F(PuzzleChooserTest, EscInTheNameEntryGoesBackToTheList) {
    file_of(3);
    // ESC in the name entry returns to the list with entry 4 still highlighted.
    EXPECT_FALSE(choose(1, "DOWN DOWN DOWN ENTER ESC"));
    EXPECT_EQ(text_at(1, 42, 18), sp(3) + "Puzzle no. 4" + sp(3));
    EXPECT_EQ(row(22), framed({{30, "--> CHOOSE PUZZLE <--"}}));
    EXPECT_EQ(attr_at(8, 5), 0x30);

    // Choosing 3 afterward leaves entry 4 with the new-entry text.
    ASSERT_TRUE(choose(1, "DOWN DOWN DOWN ENTER ESC UP ENTER"));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(names[4], "**Start new puzzle**");
}

TEST_F(PuzzleChooserTest, BlankOrNotValidNamesAreRefused) {
    file_of(3);
    // F3 empties the field, and F1 on a blank name puts the refusal text in the field.
    EXPECT_FALSE(choose(4, "ENTER F3 F1"));
    EXPECT_EQ(text_at(22, 12, 18), "  NOT VALID NAME  ");

    // Typing the refusal text itself is refused too.
    EXPECT_FALSE(choose(4, R"(ENTER F3 "NOT VALID NAME" F1)"));
    EXPECT_EQ(text_at(22, 12, 18), "  NOT VALID NAME  ");

    // After a refusal, F3 and a real name are accepted, padded to 18.
    ASSERT_TRUE(choose(4, R"(ENTER F3 F1 F3 "Spelling" F1)"));
    EXPECT_EQ(current, 4);
    EXPECT_EQ(names[4], "Spelling" + sp(10));
}

TEST_F(PuzzleChooserTest, TheNameOfAnExistingPuzzleMayBeUsedAgain) {
    file_of(1);
    // A copy of an existing puzzle's name is accepted.
    ASSERT_TRUE(choose(2, R"(ENTER F3 "Puzzle 1" F1)"));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(names[2], "Puzzle 1" + sp(10));
}

TEST_F(PuzzleChooserTest, EscIsIgnoredAndNoKeyChangesAName) {
    file_of(2);
    // In the list, ESC and editing keys do nothing, so ENTER picks entry 1 with its name and row
    // unchanged.
    ASSERT_TRUE(choose(1, R"(ESC END BKSP BKSP DEL "x" RIGHT BKSP ESC ENTER)"));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(names[1], "Puzzle 1" + sp(10));
    EXPECT_EQ(row(5), framed({{2, line(1, "Puzzle 1")}}));
}

TEST_F(PuzzleChooserTest, HelpOpensAndTheChooserGoesOn) {
    file_of(2);
    // Leaving help with ESC brings back display page 0, and the chooser goes on.
    ASSERT_TRUE(choose(2, "F1 ESC ENTER"));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(machine.visible_page(), 0);
}

TEST_F(PuzzleChooserTest, CountsAndPositionsOutOfRangeStayInsideTheList) {
    file_of(60);
    // A count of 75 is held to 60 and a start of 200 is kept inside the list, so DOWN and PGDN end
    // on 60.
    puzzle_count = 75;
    ASSERT_TRUE(choose(200, "DOWN PGDN ENTER"));
    EXPECT_EQ(current, 60);

    file_of(0);
    // A negative count reads as an empty file and a start of 0 as entry 1, the new entry, which F1
    // names by default.
    puzzle_count = -4;
    ASSERT_TRUE(choose(0, "UP ENTER F1"));
    EXPECT_EQ(current, 1);
    EXPECT_EQ(names[1], "Puzzle no. 1" + sp(6));
}

TEST_F(PuzzleChooserTest, ANewPuzzleNamedInANewFileGrowsItByOnePuzzle) {
    keys(R"(ENTER F3 "Week 1" F1)");
    ASSERT_TRUE(run([&] {
        state.header_names = {"", "GROW", "", ""};
        ASSERT_EQ(create_puzzle_file(state.header_names), CreateOutcome::Created);
        open_puzzle_file(state);
        draw_word_list_screen(state, state.header_names);
        state.current_puzzle = 1;
        choose_puzzle(state, state.puzzle_names, state.current_puzzle, state.puzzle_count);
        load_puzzle_words(state);
        file_close(1);
    }));
    const std::string bytes = read_file("GROW.PZF");
    // The file holds 3496 bytes (46 records of 76) before the words, plus 4560 bytes for puzzle
    // 1's 60 word records of 76 bytes each.
    EXPECT_EQ(bytes.size(), 3496u + 4560u);
    EXPECT_EQ(bytes.substr(31 * 76, 18), "Week 1" + sp(12));  // the name of puzzle 1
    EXPECT_EQ(bytes[0], 1);                                  // the puzzle count
}

}  // namespace
}  // namespace lm
