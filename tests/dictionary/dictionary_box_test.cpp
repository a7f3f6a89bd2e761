// The dictionary box on the headless console: its layout and colours, the edit box's keys, the
// browse and suggestion lists, and the user word list with "USERWORD.DAT".
#include "dictionary/open_dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary_fixture.h"

namespace lm {
namespace {

class DictionaryBoxTest : public test::DictionaryTest {
protected:
    // Runs the box on the keys; false when they ran out with the box still waiting.
    bool box(const std::string& script, std::string passed, int16_t mode, int row = 14) {
        keys(script);
        word = std::move(passed);
        result = mode;
        return run([&] {
            blue_screen();
            open_dictionary(state, word, row, state.known_words, state.words10_field, state.words20_field, result);
        });
    }
    std::string word;
    int16_t result = 0;
};

TEST_F(DictionaryBoxTest, LookUpModeDrawsTheWholeBox) {
    EXPECT_FALSE(box("", "", 1));
    const char* rows[] = {
        "  ╔════════════════════════╡Dictionary / Spell Check╞════════════════════════╗",
        "  ║  ╔═══╡Look up word╞═══╗  ╔══╡Scan all words╞══╗  ╔════╡Suggested╞═════╗  ║",
        "  ║  ║                    ║  ║                    ║  ║                    ║  ║",
        "  ║  ╚════════════════════╝  ║                    ║  ║                    ║  ║",
        "  ║ [F1] Add to user list    ║                    ║  ║                    ║  ║",
        "  ║ [F2] Edit user list      ║                    ║  ║                    ║  ║",
        "  ║ [F3] Restore word        ║                    ║  ║                    ║  ║",
        "  ║ [F4] Use highlighted word║                    ║  ║                    ║  ║",
        "  ║ [F5] Skip / No change    ║                    ║  ║                    ║  ║",
        "  ║[ESC] Cancel spell check  ║                    ║  ║                    ║  ║",
        "  ║[↑] [↓] [UP] [DOWN] [TAB] ╚════════════════════╝  ╚════════════════════╝  ║",
        "  ╚══════════════════════════════════════╡Word list Version 6╞═══════════════╝",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(row(14 + i), rows[i]) << "row " << 14 + i;
    EXPECT_EQ(attr_at(14, 1), 0x1F);   // the screen beside the box
    EXPECT_EQ(attr_at(14, 2), 0x6F);   // white on brown
    EXPECT_EQ(attr_at(15, 6), 0x6E);   // the word box has the keys: yellow frame
    EXPECT_EQ(attr_at(15, 30), 0x6F);  // the lists have not
    EXPECT_EQ(attr_at(16, 7), 0x3F);   // the edit box: white on cyan
    EXPECT_EQ(attr_at(24, 24), 0xEF);  // [TAB] blinks the first time
    EXPECT_EQ(screen_cursor_row(), 16);
    EXPECT_EQ(screen_cursor_col(), 7);
}

TEST_F(DictionaryBoxTest, SpellCheckModeReturnsAtOnceForAKnownOrFoundWord) {
    for (const std::string known : {"THE", "X", "'", "CAT", "CATASTROPHES"}) {
        ASSERT_TRUE(box("", known, 0)) << known;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(word, known);
        EXPECT_EQ(row(14), "") << known;
    }
}

TEST_F(DictionaryBoxTest, AnUnknownWordOpensTheBoxAndTheEditKeysAnswer) {
    EXPECT_FALSE(box("", "HOUSX", 0));
    EXPECT_EQ(cols(15, 6, 22), "╔═══╡Did not find╞═══╗");
    EXPECT_EQ(cols(16, 7, 20), "HOUSX               ");

    ASSERT_TRUE(box(R"("HOUSE" F4)", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "house");
    ASSERT_TRUE(box(R"("ABC" F3 F4)", "HOUSX", 0));
    EXPECT_EQ(word, "housx");
    ASSERT_TRUE(box("F5", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_SKIP);
    ASSERT_TRUE(box("ESC", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_CANCEL);
    ASSERT_TRUE(box("UP DOWN F4", "HOUSX", 0));  // Up and Down change nothing
    EXPECT_EQ(word, "housx");
}

TEST_F(DictionaryBoxTest, ALongClueWordFitsTheBox) {
    const std::string long_word(30, 'Q');
    EXPECT_FALSE(box("", long_word, 0, 1));
    EXPECT_EQ(cols(3, 6, 22), "║" + std::string(20, 'Q') + "║");
    ASSERT_TRUE(box("TAB TAB F4", long_word, 0, 1));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "");  // no suggestion starts like it
}

TEST_F(DictionaryBoxTest, BrowsingOpensAtTheWordAndScrollsBothFiles) {
    EXPECT_FALSE(box(R"("CAT" TAB)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "CAT                 ");
    EXPECT_EQ(cols(17, 31, 20), "CATASTROPHES        ");
    EXPECT_EQ(cols(18, 31, 20), "CATCH               ");
    EXPECT_EQ(cols(23, 31, 20), "STREET              ");
    EXPECT_EQ(attr_at(16, 31), 0x3F);  // the top line is highlighted
    EXPECT_EQ(attr_at(17, 31), 0x6F);
    EXPECT_EQ(attr_at(15, 30), 0x6E);  // the browse frame has the keys
    EXPECT_EQ(attr_at(15, 6), 0x6F);   // the word box has not
    EXPECT_EQ(attr_at(24, 24), 0x6F);  // [TAB] steady after the first legend
    EXPECT_EQ(attr_at(18, 4), 0x67);   // F1 line dimmed while a list has the keys

    EXPECT_FALSE(box(R"("CAT" TAB UP)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "CASTLE              ");
    EXPECT_FALSE(box(R"("CAT" TAB UP UP)", "", 1));  // refused: CASTLE is the first word
    EXPECT_EQ(cols(16, 31, 20), "CASTLE              ");
    EXPECT_FALSE(box(R"("CAT" TAB DOWN DOWN DOWN)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "DOG                 ");
    EXPECT_EQ(cols(23, 31, 20), "STRONG              ");
    ASSERT_TRUE(box(R"("CAT" TAB DOWN F4)", "", 1));
    EXPECT_EQ(word, "catastrophes");
}

TEST_F(DictionaryBoxTest, SuggestionsAreShownSortedAndTakenWithF4) {
    EXPECT_FALSE(box(R"("STRENGTH" TAB TAB)", "", 1));
    EXPECT_EQ(cols(16, 55, 21), "STRENGTHENING       █");
    EXPECT_EQ(cols(17, 55, 21), "STRING              ░");
    EXPECT_EQ(cols(18, 55, 21), "STRONG              ░");
    EXPECT_EQ(cols(19, 55, 21), "                    ░");
    EXPECT_EQ(attr_at(16, 55), 0x3F);
    EXPECT_EQ(attr_at(15, 54), 0x6E);  // the suggestion frame has the keys
    EXPECT_EQ(attr_at(15, 30), 0x6F);
    EXPECT_EQ(attr_at(16, 31), 0x6F);  // the browse list lost its highlight

    ASSERT_TRUE(box(R"("STRENGTH" TAB TAB DOWN F4)", "", 1));
    EXPECT_EQ(word, "string");
    // Back to the edit box and round again: both lists as they were left.
    EXPECT_FALSE(box(R"("STRENGTH" TAB TAB DOWN TAB TAB TAB)", "", 1));
    EXPECT_EQ(cols(16, 55, 20), "STRING              ");
}

TEST_F(DictionaryBoxTest, F1AddsTheWordToTheUserListAndTheFile) {
    state.known_words = test::COMMON_WORDS + "APPLE.ZEBRA.";
    EXPECT_FALSE(box(R"("HOUSE" F1)", "", 1));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.HOUSE.ZEBRA.\r\n");
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.HOUSE.ZEBRA.");
    EXPECT_EQ(cols(16, 7, 20), "HOUSE               ");  // the edit box goes on with its word

    // Refused without a word: known, common, with a dot, comma or quote, or empty.
    for (const char* refused : {R"("HOUSE" F1)", R"("THE" F1)", R"("ST." F1)", R"("A,B" F1)", "F1"}) {
        EXPECT_FALSE(box(refused, "", 1)) << refused;
        EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.HOUSE.ZEBRA.\r\n") << refused;
    }
}

TEST_F(DictionaryBoxTest, AFullListSaysSoUntilAKey) {
    for (int i = 0; i < 300; ++i) state.known_words += "W" + std::to_string(1000 + i) + ".";
    EXPECT_FALSE(box(R"("HOUSE" F1)", "", 1));
    EXPECT_EQ(cols(16, 7, 20), "***USER LIST FULL***");
    EXPECT_EQ(attr_at(16, 7), 0x1F);
    EXPECT_FALSE(file_exists("USERWORD.DAT"));
    EXPECT_FALSE(box(R"("HOUSE" F1 "x")", "", 1));
    EXPECT_NE(cols(16, 7, 20), "***USER LIST FULL***");
}

TEST_F(DictionaryBoxTest, TheUserListDeletesWithDelAndSavesWithEsc) {
    state.known_words = test::COMMON_WORDS + "APPLE.HOUSE.ZEBRA.";
    EXPECT_FALSE(box(R"("HOUSE" F2)", "", 1));
    EXPECT_EQ(cols(15, 54, 22), "╔════╡User words╞════╗");
    // HOUSE, the second of three words, on the top line; the scroll mark on line 8 * 1 / 3.
    EXPECT_EQ(cols(16, 55, 21), "HOUSE               ░");
    EXPECT_EQ(cols(17, 55, 21), "ZEBRA               ░");
    EXPECT_EQ(cols(18, 55, 21), "                    █");
    EXPECT_EQ(cols(24, 54, 22), "╚═══╡[DEL]  [ESC]╞═══╝");
    EXPECT_EQ(attr_at(16, 55), 0x3F);
    EXPECT_EQ(attr_at(16, 75), 0x6F);

    ASSERT_TRUE(box(R"("HOUSE" F2 DEL ESC F5)", "", 1));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.ZEBRA.\r\n");
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.ZEBRA.");

    // F5 drops the deletion and saves nothing; F4 takes the top word.
    ASSERT_TRUE(box(R"("APPLE" F2 DEL F5)", "", 1));
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.ZEBRA.");
    ASSERT_TRUE(box(R"("ZOO" F2 DOWN F4)", "", 1));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "zebra");
}

TEST_F(DictionaryBoxTest, EmptyWordFilesFindNothingAndShowNothing) {
    write_file("WORDS10.DAT", "");
    write_file("WORDS20.DAT", "");
    open_word_files();
    EXPECT_FALSE(box(R"("CAT" TAB TAB)", "", 1));
    for (int r = 16; r <= 23; ++r) {
        EXPECT_EQ(cols(r, 31, 20), std::string(20, ' '));
        EXPECT_EQ(cols(r, 55, 20), std::string(20, ' '));
    }
    EXPECT_EQ(cols(25, 42, 21), "╡Word list Version 0╞");
}

}  // namespace
}  // namespace lm
