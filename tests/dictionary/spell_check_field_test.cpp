// The spell check of one entry: word by word, capitals kept, the rest of the entry unchanged, the
// box above or below the entry, and ESC leaving the entry as it was.
#include "dictionary/open_dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "dictionary_fixture.h"

namespace lm {
namespace {

// Each check prints the entry on the blue screen at row 5, column 26 unless told otherwise, then
// spell-checks it, so screen positions in the tests count from there.
class SpellCheckFieldTest : public test::DictionaryTest {
protected:
    // Outcome starts at -1 so a run whose keys ran out before the check ended leaves it visibly
    // unset; the return is false in that case.
    bool check(const std::string& script, const std::string& entry, int col = 26, int row = 5) {
        keys(script);
        text = entry;
        outcome = -1;
        return run([&] {
            blue_screen();
            print_at_entry(entry, col, row);
            spell_check_field(state, text, state.known_words, state.words10_field, state.words20_field, col, row,
                              outcome);
        });
    }
    // The entry is printed at its own place first, so the highlight of an unknown word lands on
    // its characters: "dgo" in "The dgo sat." from column 26 sits at column 30.
    static void print_at_entry(const std::string& entry, int col, int row) {
        screen_locate(row, col);
        screen_print(entry);
    }
    std::string text;
    int16_t outcome = -1;
};

// A finished check leaves one trailing space: "THE CAT SAT." comes back as "THE CAT SAT. " and an
// entry of three spaces as " ".
TEST_F(SpellCheckFieldTest, KnownAndFoundWordsOpenNoBox) {
    ASSERT_TRUE(check("", "THE CAT SAT."));
    EXPECT_EQ(text, "THE CAT SAT. ");
    EXPECT_EQ(outcome, 0);
    ASSERT_TRUE(check("", "   "));
    EXPECT_EQ(text, " ");
    EXPECT_EQ(outcome, 0);
    ASSERT_TRUE(check("", "1999 can't 'dog' x"));
    EXPECT_EQ(outcome, 0);
}

TEST_F(SpellCheckFieldTest, AnUnknownWordIsHighlightedAndTheBoxOpensBelow) {
    EXPECT_FALSE(check("", "The dgo sat."));
    EXPECT_EQ(text_at(5, 30, 3), "dgo");
    EXPECT_EQ(attr_at(5, 30), 0x6F);  // white on brown
    EXPECT_EQ(attr_at(5, 29), 0x1F);
    EXPECT_EQ(text_at(15, 6, 22), "╔═══╡Did not find╞═══╗");
    EXPECT_EQ(text_at(16, 7, 5), "DGO  ");
}

// An entry on row 13 gets the box from row 14 down; on row 14 the box would cover it, so it opens
// at row 1 instead.
TEST_F(SpellCheckFieldTest, TheBoxStaysOffTheEntry) {
    EXPECT_FALSE(check("", "dgo", 26, 13));
    EXPECT_EQ(text_at(14, 28, 26), "╡Dictionary / Spell Check╞");
    EXPECT_FALSE(check("", "dgo", 26, 14));
    EXPECT_EQ(text_at(1, 28, 26), "╡Dictionary / Spell Check╞");
}

TEST_F(SpellCheckFieldTest, AReplacementTakesTheCapitalsOfTheWordItReplaces) {
    const struct {
        std::string entry;
        std::string expected;
    } cases[] = {
        {"teh dog", "the dog "},   {"Teh dog", "The dog "},     {"TEH dog", "THE dog "},
        {"tEH dog", "THE dog "},   {"(teh), dog", "(the), dog "},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(check(R"("THE" F4)", c.entry)) << c.entry;
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(outcome, 1);
    }
}

TEST_F(SpellCheckFieldTest, APossessiveIsCheckedWithoutItsSAndPutBackInLowerCase) {
    EXPECT_FALSE(check("", "JOHN'S cat"));
    EXPECT_EQ(text_at(16, 7, 5), "JOHN ");
    ASSERT_TRUE(check(R"("JON " F4)", "JOHN'S cat"));
    EXPECT_EQ(text, "JON's cat ");
    ASSERT_TRUE(check(R"("JON " F4)", "John's cat"));
    EXPECT_EQ(text, "Jon's cat ");
}

TEST_F(SpellCheckFieldTest, ALongerWordMovesTheRestAndTheCheckGoesOnAfterIt) {
    // "kat" becomes "castle"; the next unknown word, "hwose", is then offered and replaced too.
    ASSERT_TRUE(check(R"("CASTLE" F4 "HOUSE" F4)", "A kat, a hwose."));
    EXPECT_EQ(text, "A castle, a house. ");
    // A hidden word is cut at 20 characters.
    ASSERT_TRUE(check(R"("CATASTROPHES" F4 F5)", "CATT ABCDEFGHIJKLMNO", 5, 5));
    EXPECT_EQ(text, "CATASTROPHES ABCDEFG");
}

TEST_F(SpellCheckFieldTest, EscGivesTheEntryBackAsItCameIn) {
    ASSERT_TRUE(check(R"("THE" F4 ESC)", "teh dgo sat"));
    EXPECT_EQ(outcome, DICTIONARY_CANCEL);
    EXPECT_EQ(text, "teh dgo sat");
}

// F3 restores the word, and F4 on a blank edit box then keeps "dgo" with outcome 0, not 1.
TEST_F(SpellCheckFieldTest, AnEmptyReplacementSoundsTheAlertAndKeepsTheWord) {
    ASSERT_TRUE(check(R"(F3 "   " F4)", "dgo cat"));
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(text, "dgo cat ");
}

// Twenty-one letters are too long to be found, so the box opens with only the first 20 in the edit
// box.
TEST_F(SpellCheckFieldTest, SkippingLeavesTheWordAndAWordOfTwentyOneLettersAlwaysAsks) {
    ASSERT_TRUE(check("F5", "dgo"));
    EXPECT_EQ(text, "dgo ");
    EXPECT_EQ(outcome, 0);
    EXPECT_FALSE(check("", "The " + std::string(21, 'a')));
    EXPECT_EQ(text_at(16, 7, 20), std::string(20, 'A'));
}

}  // namespace
}  // namespace lm
