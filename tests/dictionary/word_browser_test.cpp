// Browsing both word files in one order, the suggestions by consonant key, and the sort.
#include "dictionary/word_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "word_fixtures.h"

namespace lm {
namespace {

using test::words10_bytes;
using test::words20_bytes;

// The eight lines of a window, trimmed.
std::vector<std::string> lines(const BrowseWindow& window) {
    // Collects one string per list line, 1 through LIST_LINES, with the trailing blanks removed,
    // so a test can compare a whole window against plain words and empty strings.
    std::vector<std::string> out;
    for (int k = 1; k <= LIST_LINES; ++k) {
        std::string line = window.line(k);
        // On a line of only blanks, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // whole line is erased and compares as "".
        line.erase(line.find_last_not_of(' ') + 1);
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> trimmed(std::vector<std::string> words) {
    // Suggestions are compared after the same trim, so that padded records compare equal to plain
    // words.
    for (std::string& word : words) word.erase(word.find_last_not_of(' ') + 1);
    return words;
}

// The key keeps at most five consonants. STRENGTH has the consonants S T R N G T H, and its key is
// the first five: STRNG.
TEST(ConsonantKey, VowelsAndBlanksGoAndFiveCharactersStay) {
    EXPECT_EQ(consonant_key("STRENGTH"), "STRNG");
    EXPECT_EQ(consonant_key("CAT       "), "CT");
    EXPECT_EQ(consonant_key("AYE"), "");
    // The apostrophe is no vowel and stays in the key: D N ' T.
    EXPECT_EQ(consonant_key("DON'T"), "DN'T");
    // A clue word longer than any record keeps its consonants whatever its length.
    EXPECT_EQ(consonant_key("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB"), "B");
    // Blanks anywhere in the word are dropped, not only the trailing ones.
    EXPECT_EQ(consonant_key(" A B   C D E F G"), "BCDFG");
}

TEST(SortTextArray, OrdersTheFirstCountElements) {
    const struct {
        std::vector<std::string> in;
        int count;
        std::vector<std::string> out;
    } cases[] = {
        {{"B", "C", "A"}, 3, {"A", "B", "C"}},
        {{"B", "A"}, 2, {"A", "B"}},
        {{"C", "D", "A", "B"}, 4, {"A", "B", "C", "D"}},
        {{"B", "A"}, 1, {"B", "A"}},
        {{"J", "I", "H", "G", "F", "E", "D", "C", "B", "A", "Z"}, 10, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "Z"}},
        {{"CATS", "CAT       ", "CAT", "\x80", "A"}, 5, {"A", "CAT", "CAT       ", "CATS", "\x80"}},
    };
    // Each case is taken by value because cases is const and sort_text_array sorts its argument in
    // place.
    for (auto c : cases) {
        // Only the first count elements are ordered: with a count of 1 the pair stays B, A, and
        // with 10 the trailing Z is left where it is. The last case follows text_less: CAT before
        // its blank-padded form before CATS, and byte 0x80 after every letter.
        sort_text_array(c.in, c.count);
        EXPECT_EQ(c.in, c.out);
    }
}

// files() builds both record sources from word lists, and a BrowseWindow over them. Each call
// replaces all three members.
class BrowseTest : public ::testing::Test {
protected:
    void files(const std::vector<std::string>& w10, const std::vector<std::string>& w20) {
        // words10_bytes puts the version record before the words; words20_bytes has no version
        // record.
        words10 = std::make_unique<BytesRecordSource>(words10_bytes(w10), 10);
        words20 = std::make_unique<BytesRecordSource>(words20_bytes(w20), 20);
        window = std::make_unique<BrowseWindow>(*words10, *words20);
    }
    std::unique_ptr<BytesRecordSource> words10, words20;
    std::unique_ptr<BrowseWindow> window;
};

TEST_F(BrowseTest, OpensAtTheWordAndMergesBothFiles) {
    files({"CASTLE", "CAT", "CATCH"}, {"CATASTROPHES"});
    window->start("CAT");
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"CAT", "CATASTROPHES", "CATCH", "", "", "", "", ""}));
    EXPECT_FALSE(window->can_scroll_down());
    ASSERT_TRUE(window->can_scroll_up());
    window->scroll_up();
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"CASTLE", "CAT", "CATASTROPHES", "CATCH", "", "", "", ""}));
    EXPECT_FALSE(window->can_scroll_up());  // the version record is never a line
    EXPECT_FALSE(window->can_scroll_down());
}

TEST_F(BrowseTest, AWordNotStoredOpensAtTheNextWord) {
    files({"CAT", "CATS", "DOG"}, {});
    // CATZ sorts after CATS and before DOG, so DOG is the first line.
    window->start("CATZ");
    EXPECT_EQ(lines(*window)[0], "DOG");
}

TEST_F(BrowseTest, GoingBackReachesTheFirstWordOfTheLongFile) {
    // Going up from ZEBRA walks back through the long file's words, which all sort before it.
    files({"ZEBRA"}, {"AARDVARKISH", "ABBREVIATED"});
    window->start("ZEBRA");
    EXPECT_EQ(lines(*window)[0], "ZEBRA");
    window->scroll_up();
    EXPECT_EQ(lines(*window)[0], "ABBREVIATED");
    ASSERT_TRUE(window->can_scroll_up());
    window->scroll_up();
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"AARDVARKISH", "ABBREVIATED", "ZEBRA", "", "", "", "", ""}));
    EXPECT_FALSE(window->can_scroll_up());
}

TEST_F(BrowseTest, UpAndDownAndPagesComeBackToTheSameLines) {
    // For each letter from B to Y, the merged order is xAB, xONGERWORDS, xOX, because AB < ONG <
    // OX.
    std::vector<std::string> w10, w20;
    for (char a = 'B'; a <= 'Y'; ++a) {
        w10.push_back(std::string(1, a) + "AB");
        w10.push_back(std::string(1, a) + "OX");
        w20.push_back(std::string(1, a) + "ONGERWORDS");
    }
    files(w10, w20);
    window->start("MAB");
    const auto opened = lines(*window);
    EXPECT_EQ(opened[0], "MAB");
    EXPECT_EQ(opened[1], "MONGERWORDS");
    EXPECT_EQ(opened[2], "MOX");
    window->scroll_up();
    window->scroll_down();
    EXPECT_EQ(lines(*window), opened);
    ASSERT_TRUE(window->can_page_up());
    // Eight steps back from MAB pass LOX, LONGERWORDS, LAB, KOX, KONGERWORDS, KAB, JOX and
    // JONGERWORDS.
    for (int i = 0; i < LIST_LINES; ++i) window->scroll_up();
    EXPECT_EQ(lines(*window)[0], "JONGERWORDS");
    ASSERT_TRUE(window->can_page_down());
    for (int i = 0; i < LIST_LINES; ++i) window->scroll_down();
    EXPECT_EQ(lines(*window), opened);
}

TEST_F(BrowseTest, DownStopsWithTheLastWordOnTheBottomLineAndUpAtTheFirst) {
    // There are nine words in all. From BEE onward, eight words exactly fill the window, so Down
    // is refused at once.
    files({"ANT", "BEE", "CAT", "DOG", "EEL", "FOX", "GNU"}, {"HIPPOPOTAMUS", "RHINOCEROSES"});
    window->start("BEE");
    while (window->can_scroll_down()) window->scroll_down();
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"BEE", "CAT", "DOG", "EEL", "FOX", "GNU", "HIPPOPOTAMUS",
                                                         "RHINOCEROSES"}));
    while (window->can_scroll_up()) window->scroll_up();
    EXPECT_EQ(lines(*window)[0], "ANT");
}

TEST_F(BrowseTest, NearTheEndNoRecordPastAFileIsShown) {
    files({"ANT", "BEE"}, {"HIPPOPOTAMUS"});
    window->start("BEE");
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"BEE", "HIPPOPOTAMUS", "", "", "", "", "", ""}));
    // Records past the end of either file would read as NUL bytes. No line may contain one.
    for (int k = 1; k <= LIST_LINES; ++k) EXPECT_EQ(window->line(k).find('\0'), std::string::npos);
}

TEST_F(BrowseTest, AWordAfterTheLastOpensAtTheLastWordsAndHangsNot) {
    files({"ANT", "BEE"}, {"HIPPOPOTAMUS"});
    // "~" (0x7E) sorts after every upper-case letter, so it lies past every stored word. The
    // window shows BEE and what follows, not ANT.
    window->start("~");
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"BEE", "HIPPOPOTAMUS", "", "", "", "", "", ""}));
}

// The real files end so: the last short word (ZYUGANOV) sorts after the last long one
// (ZUBENESCHAMALI), with short words between them. The window is one stretch of the merged order.
TEST_F(BrowseTest, AWordAfterEveryWordOpensOnOneStretchEndingWithTheLastWords) {
    // ZABAGLIONES, the last long word, sorts before the short words ZEBRA, ZIP and ZOO. A word
    // past all of them opens at ZABAGLIONES, so the window is one stretch of the merged order.
    files({"ANT", "ZEBRA", "ZIP", "ZOO"}, {"ABSOLUTENESS", "ZABAGLIONES"});
    for (const std::string word : {"ZZZ", "ZOOS", "~"}) {
        window->start(word);
        EXPECT_EQ(lines(*window), (std::vector<std::string>{"ZABAGLIONES", "ZEBRA", "ZIP", "ZOO", "", "", "", ""}))
            << word;
        ASSERT_TRUE(window->can_scroll_up());
        window->scroll_up();
        EXPECT_EQ(lines(*window), (std::vector<std::string>{"ANT", "ZABAGLIONES", "ZEBRA", "ZIP", "ZOO", "", "", ""}))
            << word;
    }
    // Past only the last long word: at the next short word, as before.
    window->start("ZACK");
    // ZACK sorts after ZABAGLIONES but before ZEBRA, so the long file contributes nothing here.
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"ZEBRA", "ZIP", "ZOO", "", "", "", "", ""}));
    // Only one file with words.
    files({"ANT", "BEE"}, {});
    window->start("ZZZ");
    EXPECT_EQ(lines(*window), (std::vector<std::string>{"BEE", "", "", "", "", "", "", ""}));
}

TEST_F(BrowseTest, EmptyOrMissingFilesShowWhatExists) {
    files({}, {});
    window->start("CAT");
    // With two empty files, every line is empty, and neither Up nor Down is allowed.
    EXPECT_EQ(lines(*window), std::vector<std::string>(8, ""));
    EXPECT_FALSE(window->can_scroll_up());
    EXPECT_FALSE(window->can_scroll_down());

    // This is an empty short file, with no version record at all. The window is rebuilt over the
    // new sources two lines below.
    words10 = std::make_unique<BytesRecordSource>("", 10);  // not even a version record
    words20 = std::make_unique<BytesRecordSource>(words20_bytes({"CATASTROPHES"}), 20);
    window = std::make_unique<BrowseWindow>(*words10, *words20);
    window->start("CAT");
    EXPECT_EQ(lines(*window)[0], "CATASTROPHES");
    EXPECT_FALSE(window->can_scroll_up());
}

// ---- files padded after their words, or longer than the look-up reaches ----

// A whole look-up (the look-up, the browse start, the suggestions) reads a few records for each
// halving over a file's reach, whatever the file's size: far below the reach itself.
constexpr int64_t LOOK_UP_READS_MAX = 4 * (WORDS10_PROBES + 1) + 4 * (WORDS20_PROBES + 1) + 4 * LIST_LINES;

// The words of a padded file: AB, AC, ... ZY, ZZ (two letters, 650 of them), sorted.
std::vector<std::string> two_letter_words() {
    std::vector<std::string> words;
    // The second letter runs from B to Z: 25 words for each first letter, 650 in all. They are
    // generated already in byte order.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'B'; b <= 'Z'; ++b) words.push_back(std::string{a, b});
    return words;
}

TEST(PaddedWordFiles, ALookUpAndItsListsStopAtTheFirstPaddingRecord) {
    // Files of 8 GB: their words, then zeros (a sparse file) or blanks.
    constexpr int64_t EIGHT_GB = int64_t{8} << 30;
    for (const char pad : {'\0', ' '}) {
        const std::vector<std::string> short_words = two_letter_words();
        test::PaddedRecordSource words10(words10_bytes(short_words), 10, record_count(EIGHT_GB, 10), pad);
        test::PaddedRecordSource words20(words20_bytes({"CATASTROPHES", "ZOOLOGICALLY"}), 20,
                                         record_count(EIGHT_GB, 20), pad);
        EXPECT_TRUE(look_up_in_word_files("CB", words10, words20).found) << int{pad};
        EXPECT_TRUE(look_up_in_word_files("ZZ", words10, words20).found) << int{pad};
        EXPECT_TRUE(look_up_in_word_files("ZOOLOGICALLY", words10, words20).found) << int{pad};

        BrowseWindow window(words10, words20);
        // The counters are cleared after the window is built, so only start() and the calls after
        // it are counted.
        words10.reads = words20.reads = 0;
        window.start("CAT");
        // CAT is not stored, and CATASTROPHES is the next word in merged order, ahead of CB.
        EXPECT_EQ(lines(window), (std::vector<std::string>{"CATASTROPHES", "CB", "CC", "CD", "CE", "CF", "CG", "CH"}))
            << int{pad};
        EXPECT_LE(words10.reads + words20.reads, LOOK_UP_READS_MAX) << int{pad};

        // After every word: the last words and nothing of the padding, Down refused.
        words10.reads = words20.reads = 0;
        window.start("ZZZ");
        // As with the real files, a word past everything opens at the last long word, followed by
        // the short words after it.
        EXPECT_EQ(lines(window), (std::vector<std::string>{"ZOOLOGICALLY", "ZP", "ZQ", "ZR", "ZS", "ZT", "ZU", "ZV"}));
        EXPECT_LE(words10.reads + words20.reads, LOOK_UP_READS_MAX) << int{pad};
        while (window.can_scroll_down()) window.scroll_down();
        // Scrolling down ends with ZZ, the last real word, on the bottom line. No padding record
        // becomes a line.
        EXPECT_EQ(lines(window)[LIST_LINES - 1], "ZZ") << int{pad};
        EXPECT_FALSE(window.can_page_down());

        words10.reads = words20.reads = 0;
        EXPECT_EQ(trimmed(find_suggestions("CAT", words10, words20)), (std::vector<std::string>{"CATASTROPHES"}));
        EXPECT_LE(words10.reads + words20.reads, LOOK_UP_READS_MAX) << int{pad};
    }
}

TEST(PaddedWordFiles, NothingBeyondTheLookUpsReachIsRead) {
    // 200,000 five-letter words, sorted: the last 68,930 lie beyond record 131,071.
    std::vector<std::string> words;
    for (int i = 0; i < 200000; ++i) {
        std::string word(5, 'A');
        // Each i is written as five base-26 letters, most significant first: 0 gives AAAAA, and 27
        // (1·26 + 1) gives AAABB. The list is therefore sorted and has no duplicates.
        for (int n = i, k = 4; k >= 0; --k, n /= 26) word[static_cast<size_t>(k)] = static_cast<char>('A' + n % 26);
        words.push_back(word);
    }
    // The count covers the version record plus every word, with nothing padded beyond.
    test::PaddedRecordSource words10(words10_bytes(words), 10, static_cast<int32_t>(words.size() + 1), '\0');
    test::PaddedRecordSource words20("", 20, 0, '\0');
    BrowseWindow window(words10, words20);
    window.start("ZZZZZ");
    // Word i sits at record i + 2, because record 1 is the version record.
    EXPECT_EQ(lines(window)[0], words[WORDS10_MAX_RECORDS - 2]);  // record 131,071, the last within reach
    // Down is refused even though more words follow in the file, because they lie beyond the
    // look-up's reach.
    EXPECT_FALSE(window.can_scroll_down());
    // PaddedRecordSource throws once its reads exceed WORDS10_MAX_RECORDS, but this bound is far
    // lower.
    EXPECT_LE(words10.reads + words20.reads, LOOK_UP_READS_MAX);
}

// ---- suggestions ----

TEST(Suggestions, MatchTheConsonantKeyNearThePrefixSorted) {
    BytesRecordSource words10(words10_bytes({"STRAND", "STREET", "STRING", "STRONG", "STRUNG", "TABLE"}), 10);
    BytesRecordSource words20(words20_bytes({"STRANGLEHOLD", "STRENGTHENING"}), 20);
    // The key of STRENGTH is STRNG, which is also the key of STRANGLEHOLD, STRENGTHENING, STRING,
    // STRONG and STRUNG. STRAND (STRND) and STREET (STRT) are left out, and the result comes back
    // sorted.
    EXPECT_EQ(trimmed(find_suggestions("STRENGTH", words10, words20)),
              (std::vector<std::string>{"STRANGLEHOLD", "STRENGTHENING", "STRING", "STRONG", "STRUNG"}));
    EXPECT_EQ(trimmed(find_suggestions("STRAND", words10, words20)),
              (std::vector<std::string>{"STRAND"}));
}

TEST(Suggestions, AnEmptyKeyTakesEveryRecordExaminedButNeverTheVersionOrNuls) {
    // AYE's prefix look-up ends at record 1 (the version); past the end of both files lie NUL records.
    BytesRecordSource words10(words10_bytes({"AYE", "AYES"}), 10);
    BytesRecordSource words20(words20_bytes({}), 20);
    // AYE has an empty key. The version record "6" and NUL records past the files' ends must still
    // not appear among the results.
    const auto found = find_suggestions("AYE", words10, words20);
    EXPECT_EQ(trimmed(found), (std::vector<std::string>{"AYE", "AYES"}));
    for (const std::string& word : found) EXPECT_EQ(word.find('\0'), std::string::npos);
}

TEST(Suggestions, FiftyFromTheShortFileThenOneRecordOfTheLongOne) {
    std::vector<std::string> w10, w20;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'C'; ++b) w10.push_back(std::string("BAB") + a + b);
    w20 = {"BABBLEMENTS", "BABBLINGNESS"};
    BytesRecordSource words10(words10_bytes(w10), 10);
    BytesRecordSource words20(words20_bytes(w20), 20);
    std::vector<int> counts_seen;
    // The callback runs once per suggestion; its third argument is recorded.
    const auto found = find_suggestions("BAB", words10, words20,
                                        [&](const std::vector<std::string>&, int, int before) { counts_seen.push_back(before); });
    // There are 78 candidates of the form BAB + letter + A..C. Fifty come from the short file,
    // then one record of the long file, for 51 in all; BABBLINGNESS is not reached.
    ASSERT_EQ(found.size(), 51u);
    EXPECT_EQ(counts_seen.size(), 51u);
    EXPECT_EQ(counts_seen.back(), 50);
    EXPECT_EQ(trimmed(found)[0], "BABAA");
    // BABBLEMENTS is the one word the long file adds; it sorts among the others.
    EXPECT_EQ(trimmed(found)[5], "BABBC");
    // In sorted order: BABAA, BABAB, BABAC, BABBA, BABBB, BABBC, then BABBLEMENTS at index 6.
    EXPECT_EQ(trimmed(found)[6], "BABBLEMENTS");
}

TEST(Suggestions, AnEmptyWordOrEmptyFilesFindNothingToShow) {
    BytesRecordSource words10("", 10);
    BytesRecordSource words20("", 20);
    EXPECT_TRUE(find_suggestions("CAT", words10, words20).empty());
    // An empty word with empty files also yields nothing.
    EXPECT_TRUE(find_suggestions("", words10, words20).empty());
}

}  // namespace
}  // namespace lm
