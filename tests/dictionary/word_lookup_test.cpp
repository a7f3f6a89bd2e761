// The word files' look-up: the fixed-probe binary search, the known-word test, the record count
// and the version record.
#include "dictionary/word_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "word_fixtures.h"

namespace lm {
namespace {

using test::words10_bytes;
using test::words20_bytes;

TEST(TextOrder, BytesAreUnsignedAndABeginningSortsFirst) {
    // A word sorts before any longer text it begins, and trailing blanks count as bytes. So "CAT"
    // < "CAT       " < "CATS", since a blank (0x20) is below S.
    EXPECT_TRUE(text_less("CAT", "CATS"));
    EXPECT_TRUE(text_less("CAT", "CAT       "));
    EXPECT_TRUE(text_less("CAT       ", "CATS"));
    // Bytes compare as unsigned, so 0x80 sorts above Z rather than below it.
    EXPECT_TRUE(text_less("Z", "\x80"));  // 128 is above every letter
    EXPECT_TRUE(text_less("", "A"));
    EXPECT_FALSE(text_less("", ""));
    EXPECT_FALSE(text_less("B", "A"));
}

TEST(RecordCount, RoundsHalfToEven) {
    EXPECT_EQ(record_count(0, 10), 0);
    // bytes/length is rounded half to even: 25/10 = 2.5 gives 2, and 35/10 = 3.5 gives 4. Any
    // other fraction rounds to the nearest whole number: 3.4 gives 3 and 3.6 gives 4.
    EXPECT_EQ(record_count(25, 10), 2);
    EXPECT_EQ(record_count(35, 10), 4);
    EXPECT_EQ(record_count(34, 10), 3);
    EXPECT_EQ(record_count(36, 10), 4);
    EXPECT_EQ(record_count(40, 20), 2);
}

TEST(LookUp, FindsStoredWordsOnlyAsStored) {
    BytesRecordSource words10(words10_bytes({"AN", "AT", "CAT", "DOG", "ZEBRA"}), 10);
    BytesRecordSource words20(words20_bytes({"CATASTROPHES", "ELEPHANTINE"}), 20);
    EXPECT_TRUE(look_up_in_word_files("CAT", words10, words20).found);
    // Matching is exact: a trailing blank or lower case misses.
    EXPECT_FALSE(look_up_in_word_files("CAT ", words10, words20).found);
    EXPECT_FALSE(look_up_in_word_files("cat", words10, words20).found);
    // First and last word record of each file.
    EXPECT_TRUE(look_up_in_word_files("AN", words10, words20).found);
    EXPECT_TRUE(look_up_in_word_files("ZEBRA", words10, words20).found);
    EXPECT_TRUE(look_up_in_word_files("CATASTROPHES", words10, words20).found);
    EXPECT_TRUE(look_up_in_word_files("ELEPHANTINE", words10, words20).found);
    EXPECT_FALSE(look_up_in_word_files("CATASTROPHESX", words10, words20).found);
    // At 21 letters, this word is longer than a WORDS20 record.
    EXPECT_FALSE(look_up_in_word_files("CATASTROPHESCATASTROP", words10, words20).found);
}

TEST(LookUp, ChoosesTheFileByLength) {
    // A ten-letter word stored only in WORDS20 is not found there.
    BytesRecordSource words10(words10_bytes({"ZZ"}), 10);
    BytesRecordSource words20(words20_bytes({"ABCDEFGHIJ", "ABCDEFGHIJK"}), 20);
    // A ten-letter word is looked up only in WORDS10, so the copy stored in WORDS20 is never seen.
    EXPECT_FALSE(look_up_in_word_files("ABCDEFGHIJ", words10, words20).found);
    EXPECT_TRUE(look_up_in_word_files("ABCDEFGHIJK", words10, words20).found);
}

TEST(LookUp, AMissEndsBesideTheWordsPlace) {
    BytesRecordSource words10(words10_bytes({"AN", "AT"}), 10);
    // Record 1 holds the version, AN is record 2 and AT is record 3. The miss for AS ends at 3,
    // the record where AS would go.
    const LookUp as = search_word_file("AS", words10, WORDS10_PROBES);
    EXPECT_FALSE(as.found);
    EXPECT_EQ(as.position, 3);
    const LookUp at = search_word_file("AT", words10, WORDS10_PROBES);
    EXPECT_TRUE(at.found);
    EXPECT_EQ(at.position, 3);
    const LookUp empty = search_word_file("", words10, WORDS10_PROBES);
    EXPECT_FALSE(empty.found);
    // The empty word sorts before every record, so the search ends at record 1.
    EXPECT_EQ(empty.position, 1);
}

TEST(LookUp, AnEmptyFileFindsNothingAndEndsAtRecordOne) {
    BytesRecordSource empty("", 10);
    const LookUp result = search_word_file("CAT", empty, WORDS10_PROBES);
    EXPECT_FALSE(result.found);
    // Even with no records, the position is 1 and no record is found.
    EXPECT_EQ(result.position, 1);
}

TEST(LookUp, ReachesRecordsUpToItsLimitOnly) {
    // WORDS20 with 16,384 words: the last lies beyond the look-up's reach.
    std::vector<std::string> words;
    for (int i = 0; i < WORDS20_MAX_RECORDS + 1; ++i) {
        std::string word = "WORDNUMBER";
        // Each four-bit digit of i becomes a letter from A to P, highest digit first. Word order
        // therefore follows i, and the list is sorted.
        for (int shift = 12; shift >= 0; shift -= 4) word += static_cast<char>('A' + ((i >> shift) & 15));
        words.push_back(word);
    }
    BytesRecordSource words20(words20_bytes(words), 20);
    EXPECT_TRUE(search_word_file(words[WORDS20_MAX_RECORDS - 1], words20, WORDS20_PROBES).found);
    // words[WORDS20_MAX_RECORDS] is the last record of the file, one past what the probes reach.
    EXPECT_FALSE(search_word_file(words[WORDS20_MAX_RECORDS], words20, WORDS20_PROBES).found);
    EXPECT_TRUE(search_word_file(words[0], words20, WORDS20_PROBES).found);
}

TEST(KnownWords, DotsAroundTheWordOrOneCharacter) {
    const std::string known = ".ALL.AND.";
    EXPECT_TRUE(is_known_word("AND", known));
    EXPECT_FALSE(is_known_word("AN", known));
    EXPECT_FALSE(is_known_word("and", known));
    // Any one-character word counts as known, even one absent from the list, such as X or the
    // apostrophe.
    EXPECT_TRUE(is_known_word("X", known));
    EXPECT_TRUE(is_known_word("'", known));
    EXPECT_FALSE(is_known_word("", known));
    // The empty word is found only where two dots are adjacent, since it must sit between dots.
    EXPECT_TRUE(is_known_word("", ".ALL..AND."));
}

TEST(Version, ReadsALeadingNumberFromAnyBytes) {
    const struct {
        std::string record;
        int64_t version;
        std::string caption;
    } cases[] = {
        {"6         ", 6, "Word list Version 6"},
        {"  12      ", 12, "Word list Version 12"},
        {"-3        ", -3, "Word list Version-3"},
        {"9E99999999", 9, "Word list Version 9"},  // no exponent: it could overflow
        {"ABC       ", 0, "Word list Version 0"},
        {std::string(10, '\0'), 0, "Word list Version 0"},
        {"9999999999", 9999999999, "Word list Version 9999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(word_list_version(c.record), c.version) << c.record;
        EXPECT_EQ(version_caption_text(c.record), c.caption) << c.record;
    }
}

}  // namespace
}  // namespace lm
