// The user word list: reading the line of "USERWORD.DAT", taking known_words apart, the line
// written back, and what F1 may add.
#include "dictionary/user_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lm {
namespace {

const std::string COMMON =
    ".ALL.AND.ANY.ARE.AS.AT.BE.BEEN.BUT.BY.CAN.CAN'T.DO.EVEN.FOR.FROM.HAS.HAVE.IF.IN.INTO.IS.IT.MAKE.MR.NO.NOT.OF."
    "ON.ONLY.OR.SET.SO.TELL.THAT.THE.THEN.THEY.THIS.TO.WAS.WHAT.WHEN.WILL.WITH.YOU.YOUR.";

// Every line, whole: a comma or a double quote, as a hand-edited file may hold, ends nothing; a
// piece without its dot at the end of a line is no word and does not run into the next line.
TEST(UserWordFile, TheWordsOfEveryLine) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"APPLE.ZEBRA.\r\n", "APPLE.ZEBRA."},
        {"", ""},
        {"\r\n", ""},
        {"   APPLE.\r\nOTHER.\r\n", "APPLE.OTHER."},
        {"APPLE.\r\nBANANA.\r\nCHERRY.\r\n", "APPLE.BANANA.CHERRY."},
        {"APPLE.ZEB\nBANANA.\rCHERRY.   \r\n", "APPLE.BANANA.CHERRY."},
        {"APPLE\r\nBANANA.\r\n", "BANANA."},
        {"\r\n\r\n  \r\n  APPLE.\r\n\r\nZEBRA.", "APPLE.ZEBRA."},
        {"AAQ.BBQ,CCQ.DDQ.\r\n", "AAQ.BBQ,CCQ.DDQ."},
        {"APPLE.,ZEBRA.\r\n", "APPLE.,ZEBRA."},
        {"\"APPLE,PIE.\"ZEBRA.\r\n", "\"APPLE,PIE.\"ZEBRA."},
        {"\"APPLE.", "\"APPLE."},
        {"APPLE.ZEBRA.", "APPLE.ZEBRA."},
        {"APPLE.   \n", "APPLE."},
    };
    for (const auto& c : cases) EXPECT_EQ(user_word_text_of_file(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(parse_user_words(COMMON + user_word_text_of_file("AAQ.BBQ,CCQ.DDQ.\r\n")).words,
              (std::vector<std::string>{"AAQ", "BBQ,CCQ", "DDQ"}));
}

TEST(UserWordFile, ALineOfAnyLengthIsTakenWhole) {
    std::string line;
    for (int i = 0; i < 5000; ++i) line += "WORD" + std::to_string(i) + ".";
    EXPECT_EQ(user_word_text_of_file(line + "\r\n"), line);
    const UserWordList list = parse_user_words(COMMON + line);
    EXPECT_EQ(list.words.size(), 5000u);
    EXPECT_EQ(list.words.back(), "WORD4999");
}

// A file longer than the program holds is read only in part: the whole words of its beginning,
// and a mark that it is not whole.
TEST(UserWordFile, LongerThanTheProgramHolds) {
    // Words of 11 bytes with their dots ("W100000000."): the limit falls inside a word.
    const auto word = [](size_t i) { return "W" + std::to_string(100000000 + i); };
    std::string bytes;
    for (size_t i = 0; bytes.size() < USER_WORD_FILE_READ_MAX; ++i) bytes += word(i) + ".";
    const size_t whole_words = USER_WORD_FILE_HOLD_MAX / 11;
    ASSERT_NE(USER_WORD_FILE_HOLD_MAX % 11, 0u);

    const struct {
        size_t size;
        bool whole;
    } cases[] = {{0, true}, {USER_WORD_FILE_HOLD_MAX, true}, {USER_WORD_FILE_READ_MAX, false}};
    for (const auto& c : cases)
        EXPECT_EQ(user_word_file_held_whole(std::string_view(bytes).substr(0, c.size)), c.whole) << c.size;

    const UserWordList list = parse_user_words(COMMON + user_word_text_of_file(bytes));
    ASSERT_EQ(list.words.size(), whole_words);
    EXPECT_EQ(list.words.back(), word(whole_words - 1));
}

TEST(UserWordList, ParsedAfterTheFortySeventhWord) {
    UserWordList list = parse_user_words(COMMON + "APPLE.HOUSE.ZEBRA.   ");
    EXPECT_EQ(list.common_part, COMMON);
    EXPECT_EQ(list.words, (std::vector<std::string>{"APPLE", "HOUSE", "ZEBRA"}));
    EXPECT_TRUE(parse_user_words(COMMON).words.empty());
    // A last piece without its dot is no word, nor two dots at the end.
    EXPECT_EQ(parse_user_words(COMMON + "APPLE.ZEB").words, (std::vector<std::string>{"APPLE"}));
    EXPECT_EQ(parse_user_words(COMMON + "APPLE..").words, (std::vector<std::string>{"APPLE"}));
}

// Pieces of a damaged line that the file could not give back are no words: saved and read again,
// the list is the same list.
TEST(UserWordList, ADamagedLineGivesOnlyWordsTheFileGivesBack) {
    const struct {
        std::string bytes;
        std::vector<std::string> words;
    } cases[] = {
        {std::string("\0\"APPLE.PIE.\",ZEBRA.\r\n", 22), {std::string("\0\"APPLE", 7), "PIE", "\",ZEBRA"}},
        {"\"APPLE,PIE.ZEBRA.\"\r\n", {"\"APPLE,PIE", "ZEBRA"}},
        {"APPLE...ZEBRA.\r\n", {"APPLE", "ZEBRA"}},
        {".APPLE.\r\n", {"APPLE"}},
        {"\". APPLE.ZEBRA.\"\r\n", {"\"", "ZEBRA"}},
        {"A\"B.C.\r\n", {"A\"B", "C"}},
    };
    for (const auto& c : cases) {
        const UserWordList list = parse_user_words(COMMON + user_word_text_of_file(c.bytes));
        EXPECT_EQ(list.common_part, COMMON) << c.bytes;
        EXPECT_EQ(list.words, c.words) << c.bytes;
        EXPECT_EQ(parse_user_words(COMMON + user_word_text_of_file(user_word_file_bytes(list.words))).words, list.words)
            << c.bytes;
    }
}

TEST(UserWordList, WrittenAsOneLineEachWordFollowedByADot) {
    EXPECT_EQ(user_word_file_bytes({"APPLE", "HOUSE", "ZEBRA"}), "APPLE.HOUSE.ZEBRA.\r\n");
    EXPECT_EQ(user_word_file_bytes({}), "\r\n");
}

TEST(UserWordList, WhatF1MayAdd) {
    const std::string known = COMMON + "APPLE.ZEBRA.";
    const UserWordList list = parse_user_words(known);
    const struct {
        std::string word;
        NewUserWord verdict;
    } cases[] = {
        {"HOUSE", NewUserWord::Accepted}, {"APPLE", NewUserWord::Refused}, {"THE", NewUserWord::Refused},
        {"", NewUserWord::Refused},       {"ST.", NewUserWord::Refused},   {"A,B", NewUserWord::Refused},
        {"\"HI", NewUserWord::Refused},   {"ZEBRAS", NewUserWord::Accepted},
    };
    for (const auto& c : cases) EXPECT_EQ(check_new_user_word(c.word, known, list), c.verdict) << c.word;
}

TEST(UserWordList, FullAtThreeHundredWordsOrFourThousandCharacters) {
    UserWordList list;
    for (int i = 0; i < USER_WORDS_MAX; ++i) list.words.push_back("W" + std::to_string(i));
    EXPECT_EQ(check_new_user_word("NEW", COMMON, list), NewUserWord::Full);
    list.words.pop_back();
    EXPECT_EQ(check_new_user_word("NEW", COMMON, list), NewUserWord::Accepted);

    // 199 words of 19 letters and their dots: 3,980 characters; a word of 20 letters would pass 4,000.
    UserWordList long_list;
    for (int i = 0; i < 199; ++i) long_list.words.push_back(std::string(15, 'A') + std::to_string(1000 + i));
    ASSERT_EQ(user_word_line(long_list.words).size(), 3980u);
    EXPECT_EQ(check_new_user_word("ABCDEFGHIJKLMNOPQRST", COMMON, long_list), NewUserWord::Full);
    EXPECT_EQ(check_new_user_word("ABCDEFGHIJKLMNOPQRS", COMMON, long_list), NewUserWord::Accepted);
}

// A change is made to the list the file holds at the save, which another copy of the program may
// have changed: this copy's deletions and its word added, nothing of the list it read before.
TEST(UserWordList, AChangeIsMadeToTheListAsTheFileHoldsIt) {
    using Words = std::vector<std::string>;
    const struct {
        const char* what;
        Words now;
        UserWordChange change;
        Words words;
    } cases[] = {
        {"a word added, in order", {"APPLE", "ZEBUQ"}, {"BBQ", {}}, {"APPLE", "BBQ", "ZEBUQ"}},
        {"a word added to no list", {}, {"BBQ", {}}, {"BBQ"}},
        {"a word another copy added already", {"BBQ", "ZEBUQ"}, {"BBQ", {}}, {"BBQ", "ZEBUQ"}},
        {"a common word", {"ZEBUQ"}, {"THE", {}}, {"ZEBUQ"}},
        {"words deleted", {"APPLE", "GNU", "KIWI", "ZEBU"}, {"", {"GNU", "ZEBU"}}, {"APPLE", "KIWI"}},
        {"a word another copy deleted already", {"APPLE", "KIWI"}, {"", {"GNU"}}, {"APPLE", "KIWI"}},
        {"one entry of a word twice in a hand-made list", {"GNU", "APPLE", "GNU"}, {"", {"GNU"}}, {"APPLE", "GNU"}},
        {"a hand-made order kept by a deletion", {"ZEBU", "APPLE", "GNU"}, {"", {"APPLE"}}, {"ZEBU", "GNU"}},
    };
    for (const auto& c : cases) {
        const ChangedUserWords changed = change_user_words({COMMON, c.now}, c.change);
        EXPECT_EQ(changed.words, c.words) << c.what;
        EXPECT_FALSE(changed.full) << c.what;
    }
}

// Another copy may have filled the list since this one read it: the word added does not fit then,
// unless this change deletes a word too.
TEST(UserWordList, AWordAddedToAListAnotherCopyFilledDoesNotFit) {
    std::vector<std::string> full_list;
    for (int i = 0; i < USER_WORDS_MAX; ++i) full_list.push_back("W" + std::to_string(1000 + i));
    const ChangedUserWords refused = change_user_words({COMMON, full_list}, {"NEW", {}});
    EXPECT_TRUE(refused.full);
    EXPECT_EQ(refused.words, full_list);

    const ChangedUserWords made_room = change_user_words({COMMON, full_list}, {"NEW", {"W1000"}});
    EXPECT_FALSE(made_room.full);
    ASSERT_EQ(made_room.words.size(), full_list.size());
    EXPECT_EQ(made_room.words.front(), "NEW");
    EXPECT_EQ(made_room.words.back(), "W1299");
    EXPECT_EQ(std::count(made_room.words.begin(), made_room.words.end(), "W1000"), 0);
}

}  // namespace
}  // namespace lm
