// The word files made from a plain word list, and the files the build made from Debian's list.
#include "dictionary/word_list_build.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dictionary/word_lookup.h"
#include "word_fixtures.h"

namespace lm {
namespace {

// Letters are turned upper case. An apostrophe is kept only inside a word, and a trailing 's is
// refused. Non-ASCII bytes, hyphens, digits and inner spaces refuse the line, while surrounding
// blanks, tabs and CR are trimmed.
TEST(WordListLine, AsciiLettersWithInnerApostrophesAndNoPossessives) {
    const struct {
        std::string line;
        std::string word;
    } cases[] = {
        {"cat", "CAT"},         {"Aaron", "AARON"},   {"o'clock", "O'CLOCK"}, {"don't\r", "DON'T"},
        {"cat's", ""},          {"CAT'S", ""},        {"'tis", ""},           {"dogs'", ""},
        {"caf\xC3\xA9", ""},    {"e-mail", ""},       {"two words", ""},      {"", ""},
        {"x", "X"},             {"R2D2", ""},         {"  dog  ", "DOG"},     {"\tcat\r", "CAT"},
        {"  ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(word_of_list_line(c.line), c.word) << c.line;
}

TEST(WordFilesBuild, SortedUniqueUpperCaseSplitByLength) {
    // cat/Cat and abc/Abc merge into one word each, and cat's is dropped. UNBELIEVABLY (12
    // letters) goes to the long file. INCOMPREHENSIBILITIES (21 letters) fits neither file and is
    // left out.
    const BuiltWordFiles files =
        build_word_files("zebra\ncat\nCat\ncat's\nunbelievably\nabc\nincomprehensibilities\nAbc\nb\n", 6);
    ASSERT_FALSE(files.refused);
    // The second argument, 6, becomes the version record.
    EXPECT_EQ(files.words10, test::words10_bytes({"ABC", "B", "CAT", "ZEBRA"}, "6"));
    EXPECT_EQ(files.words20, test::words20_bytes({"UNBELIEVABLY"}));
    EXPECT_EQ(files.word_count10, 4);
    EXPECT_EQ(files.word_count20, 1);
}

TEST(WordFilesBuild, RefusesAListBeyondTheLookUpsReach) {
    // 131,071 words of five letters: one more than "WORDS10.DAT" can reach after its version record.
    std::string list;
    for (int i = 0; i < WORDS10_MAX_RECORDS; ++i) {
        std::string word;
        // Digits are written least significant first, so the list is unsorted. The words are still
        // distinct, since 26^5 is far above the count.
        for (int n = i, k = 0; k < 5; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
        list += word + "\n";
    }
    const BuiltWordFiles files = build_word_files(list);
    EXPECT_TRUE(files.refused);
    // The refusal names both the word count and the file it would overflow.
    EXPECT_NE(files.refusal.find("131071"), std::string::npos) << files.refusal;
    EXPECT_NE(files.refusal.find("WORDS10.DAT"), std::string::npos);
    // One word fewer fits.
    EXPECT_FALSE(build_word_files(list.substr(list.find('\n') + 1)).refused);
}

std::string read_bytes(const std::filesystem::path& path) {
    // The file is read in binary so that every byte, blanks and NULs included, is compared as
    // stored.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every record of a file holds an upper-case word of its lengths, after the one before it.
void expect_ordered_words(const std::string& bytes, int length, size_t min_letters, size_t first) {
    std::string before;
    // first is 1 for WORDS10, which skips its version record, and 0 for WORDS20.
    for (size_t at = first * static_cast<size_t>(length); at < bytes.size(); at += static_cast<size_t>(length)) {
        const std::string record = bytes.substr(at, static_cast<size_t>(length));
        // The word is the record up to its first blank. The next check demands that only blanks
        // follow it.
        const std::string word = record.substr(0, record.find(' '));
        ASSERT_GE(word.size(), min_letters) << record;
        ASSERT_EQ(record.find_first_not_of(' ', word.size()), std::string::npos) << record;
        ASSERT_EQ(word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ'"), std::string::npos) << record;
        // The comparison is strict, so a duplicate record fails, as does one out of order.
        ASSERT_TRUE(before.empty() || text_less(before, record)) << before << " / " << record;
        before = record;
    }
}

TEST(BuiltWordFiles, TheFilesOfTheBuildAreOrderedWithinReachAndEveryWordIsFound) {
    // The build directory comes from the environment; without it the test stops here.
    const char* build_dir = std::getenv("LETTERMAZE_BUILD_DIR");
    ASSERT_NE(build_dir, nullptr);
    const std::filesystem::path dir = std::filesystem::path(build_dir) / "word_files";
    const std::string bytes10 = read_bytes(dir / "WORDS10.DAT");
    const std::string bytes20 = read_bytes(dir / "WORDS20.DAT");
    ASSERT_EQ(bytes10.size() % 10, 0u);
    ASSERT_EQ(bytes20.size() % 20, 0u);
    // These minimum counts make sure that a missing or empty file fails the test.
    ASSERT_GT(bytes10.size() / 10, 10000u);
    ASSERT_GT(bytes20.size() / 20, 1000u);
    EXPECT_EQ(word_list_version(bytes10.substr(0, 10)), BUILT_WORD_LIST_VERSION);
    expect_ordered_words(bytes10, 10, 1, 1);
    expect_ordered_words(bytes20, 20, 11, 0);

    BytesRecordSource words10(bytes10, 10);
    BytesRecordSource words20(bytes20, 20);
    EXPECT_LE(words10.count(), WORDS10_MAX_RECORDS);
    EXPECT_LE(words20.count(), WORDS20_MAX_RECORDS);
    // The loop starts at record 2 to skip WORDS10's version record. Every stored word, trimmed of
    // its padding, must be found by the real look-up.
    for (int32_t r = 2; r <= words10.count(); ++r) {
        std::string word = words10.record(r);
        word.erase(word.find_last_not_of(' ') + 1);
        ASSERT_TRUE(look_up_in_word_files(word, words10, words20).found) << word;
    }
    for (int32_t r = 1; r <= words20.count(); ++r) {
        std::string word = words20.record(r);
        word.erase(word.find_last_not_of(' ') + 1);
        ASSERT_TRUE(look_up_in_word_files(word, words10, words20).found) << word;
    }
}

}  // namespace
}  // namespace lm
