/*
 * Tests prepare_hidden_words and sort_entries, which turn the typed word list into puzzle entries
 * and put them in order. Preparation skips lines without a word, trims each word and cleans it to
 * letters in the puzzle case, picks the clue, records the source line and fills placement_order
 * with the longest word first. sort_entries reorders an index list in maker by sort_mode over the
 * first sort_count slots. The fixture starts every test with hidden-words-only off and upper case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "maker/word_preparation.h"

namespace lm {
namespace {

class WordPreparationTest : public ::testing::Test {
protected:
    WordPreparationTest() {
        state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY] = "   NO";
        state.puzzle_options[OPTION_PUZZLE_CASE] = "UPPER";
    }
    void line(int n, const std::string& word, const std::string& clue = "") {
        state.word_list[static_cast<size_t>(n)] = {word, clue};
    }
    // The index lists are 1-based, so slot 0 is skipped and word_count slots are copied.
    std::vector<int> placement_order() const {
        return {maker.placement_order.begin() + 1, maker.placement_order.begin() + 1 + maker.word_count};
    }
    const PuzzleEntry& entry(int e) const { return maker.puzzle_entries[static_cast<size_t>(e)]; }

    ProgramState state;
    MakerState maker;
};

TEST_F(WordPreparationTest, SkipsBlankLinesAndTrimsTheWord) {
    line(1, "     ", "a clue without a word");
    line(3, " cat ");
    prepare_hidden_words(state, maker);
    ASSERT_EQ(maker.word_count, 1);
    EXPECT_EQ(entry(1).entry_word, "CAT");
    // With no clue typed, the clue is the word as typed, trimmed but neither cleaned nor
    // upper-cased.
    EXPECT_EQ(entry(1).entry_clue, "cat");
    EXPECT_EQ(entry(1).entry_line, 3);
}

TEST_F(WordPreparationTest, ClueIsTheTypedClueOnlyWhenOneIsTypedAndWanted) {
    line(1, "Ice-cream");
    line(2, " dog ", "  a pet  ");
    prepare_hidden_words(state, maker);
    // Cleaning drops the hyphen and upper-cases the word, while the clue keeps it as typed.
    EXPECT_EQ(entry(1).entry_word, "ICECREAM");
    EXPECT_EQ(entry(1).entry_clue, "Ice-cream");
    EXPECT_EQ(entry(2).entry_clue, "a pet");

    // With hidden words only, the typed clue is ignored and the trimmed word takes its place;
    // preparing again rebuilds the entries from the list.
    state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY] = "  YES";
    prepare_hidden_words(state, maker);
    EXPECT_EQ(entry(2).entry_clue, "dog");
}

TEST_F(WordPreparationTest, CleaningKeepsOnlyLettersInThePuzzleCase) {
    struct Case {
        std::string typed;
        bool lower;
        std::string cleaned;
    };
    // Only the letters A to Z and a to z survive: bytes above 127, digits, spaces and punctuation
    // all go, so "1999" cleans to an empty word.
    const std::vector<Case> cases = {
        {"New York", true, "newyork"},   {"New York", false, "NEWYORK"},
        {"caf\x82", false, "CAF"},       {"1999", false, ""},
        {"rock'n-roll 2", false, "ROCKNROLL"}, {"\x80\x9a\xe1Zz", true, "zz"},
    };
    for (const Case& c : cases) EXPECT_EQ(clean_hidden_word(c.typed, c.lower), c.cleaned) << c.typed;

    // Any case value other than "LOWER" gives capitals.
    state.puzzle_options[OPTION_PUZZLE_CASE] = "lower";
    line(1, "New York");
    prepare_hidden_words(state, maker);
    EXPECT_EQ(entry(1).entry_word, "NEWYORK");
}

TEST_F(WordPreparationTest, WordWithoutLettersCountsAndSortsLast) {
    line(1, "1999");
    line(2, "ox");
    prepare_hidden_words(state, maker);
    EXPECT_EQ(maker.word_count, 2);
    EXPECT_EQ(placement_order(), (std::vector<int>{2, 1}));
}

TEST_F(WordPreparationTest, PlacementOrderIsLongestFirstInTheSortsOwnOrderOfEqualWords) {
    struct Case {
        std::vector<std::string> words;
        std::vector<int> order;
    };
    // In the twelve-word case the long word comes first and the equal words end as 1, 2, 4, 5, 3,
    // 7 to 11, 6, so equal lengths need not keep list order; the five equal words do keep it.
    const std::vector<Case> cases = {
        {{"abc", "abcde", "abc", "abcde"}, {2, 4, 1, 3}},
        {{"aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "aaa", "abcdefghi"},
         {12, 1, 2, 4, 5, 3, 7, 8, 9, 10, 11, 6}},
        {{"abcd", "abcd", "abcd", "abcd", "abcd"}, {1, 2, 3, 4, 5}},
        {{"solo"}, {1}},
    };
    for (const Case& c : cases) {
        // Clearing the list between cases keeps lines from a longer earlier case out of the next
        // one.
        state.word_list = {};
        for (size_t i = 0; i < c.words.size(); ++i) line(static_cast<int>(i) + 1, c.words[i]);
        prepare_hidden_words(state, maker);
        EXPECT_EQ(placement_order(), c.order) << c.words.size() << " words";
    }
}

// Upper and lower case compare equal, so "Apple" (2) and "apple" (4) tie and keep their order,
// which gives 2, 4, 1, 3.
TEST_F(WordPreparationTest, ClueSortIsAlphabeticalIgnoringCaseAndKeepsEqualCluesInOrder) {
    const std::vector<std::string> clues = {"banana", "Apple", "cherry", "apple"};
    for (size_t i = 0; i < clues.size(); ++i) {
        maker.puzzle_entries[i + 1].entry_clue = clues[i];
        maker.clue_order[i + 1] = static_cast<int16_t>(i + 1);
    }
    // sort_count sets how many slots, from slot 1, are sorted; clue_order is filled by hand
    // because only sort_entries runs here.
    maker.sort_count = 4;
    maker.sort_mode = SORT_BY_CLUE;
    sort_entries(maker);
    EXPECT_EQ(std::vector<int>(maker.clue_order.begin() + 1, maker.clue_order.begin() + 5),
              (std::vector<int>{2, 4, 1, 3}));
}

// Counts of zero and one return at once, and slot 2 lies outside either count, so both slots keep
// 7 and 3.
TEST_F(WordPreparationTest, CountsOfZeroAndOneLeaveTheListAlone) {
    maker.placement_order[1] = 7;
    maker.placement_order[2] = 3;
    for (int count : {0, 1}) {
        maker.sort_count = static_cast<int16_t>(count);
        maker.sort_mode = SORT_BY_LENGTH;
        sort_entries(maker);
        EXPECT_EQ(maker.placement_order[1], 7);
        EXPECT_EQ(maker.placement_order[2], 3);
    }
}

TEST_F(WordPreparationTest, SixtyWordsEndFullyOrdered) {
    // Since 7 and 20 share no factor, (n * 7) % 20 + 1 takes every length from 1 to 20 in a
    // scrambled order and repeats every 20 lines.
    for (int n = 1; n <= MAX_WORDS; ++n) line(n, std::string(static_cast<size_t>((n * 7) % 20 + 1), 'q'));
    prepare_hidden_words(state, maker);
    // Only neighbouring pairs are compared; if no length ever rises from one slot to the next, the
    // whole list is ordered.
    for (int p = 1; p < MAX_WORDS; ++p)
        EXPECT_GE(entry(maker.placement_order[static_cast<size_t>(p)]).entry_word.size(),
                  entry(maker.placement_order[static_cast<size_t>(p + 1)]).entry_word.size());
}

}  // namespace
}  // namespace lm
