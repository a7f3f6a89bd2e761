// The word-file tool's input, a word list of any bytes: either a refusal that says why, or both
// files of blank-padded upper-case words (apostrophes only inside), each once, in byte order,
// 1 to 10 letters in "WORDS10.DAT" after its version record and 11 to 20 in "WORDS20.DAT",
// holding every word the list's lines give, each one found by the program's look-up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "dictionary/word_list_build.h"
#include "dictionary/word_lookup.h"
#include "fuzz_check.h"

namespace {

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool is_list_word(const std::string& word) {
    if (word.empty() || word.front() == '\'' || word.back() == '\'') return false;
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || c == '\'')) return false;
    return true;
}

// The words of one file's records from `first` on, checked for form, order and length.
std::set<std::string> words_of_file(const std::string& bytes, int length, size_t first, size_t min_letters) {
    FUZZ_CHECK(bytes.size() % static_cast<size_t>(length) == 0);
    std::set<std::string> words;
    std::string previous;
    for (size_t start = first * static_cast<size_t>(length); start < bytes.size(); start += static_cast<size_t>(length)) {
        const std::string record = bytes.substr(start, static_cast<size_t>(length));
        const std::string word = without_trailing_blanks(record);
        FUZZ_CHECK(is_list_word(word) && word.size() >= min_letters);
        FUZZ_CHECK(word.find(' ') == std::string::npos);
        FUZZ_CHECK(previous.empty() || lm::text_less(previous, word));
        previous = word;
        words.insert(word);
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const BuiltWordFiles built = build_word_files(list);
    if (built.refused) {
        FUZZ_CHECK(!built.refusal.empty() && built.words10.empty() && built.words20.empty());
        return 0;
    }
    FUZZ_CHECK(built.refusal.empty());
    FUZZ_CHECK(built.words10.size() == static_cast<size_t>(built.word_count10 + 1) * WORDS10_RECORD_LENGTH);
    FUZZ_CHECK(built.words20.size() == static_cast<size_t>(built.word_count20) * WORDS20_RECORD_LENGTH);
    FUZZ_CHECK(built.word_count10 + 1 <= WORDS10_MAX_RECORDS && built.word_count20 <= WORDS20_MAX_RECORDS);
    FUZZ_CHECK(word_list_version(built.words10.substr(0, WORDS10_RECORD_LENGTH)) == BUILT_WORD_LIST_VERSION);

    const std::set<std::string> short_words = words_of_file(built.words10, WORDS10_RECORD_LENGTH, 1, 1);
    const std::set<std::string> long_words = words_of_file(built.words20, WORDS20_RECORD_LENGTH, 0, WORDS10_RECORD_LENGTH + 1);

    // Every line's word is in its file, and nothing else is.
    std::set<std::string> expected;
    for (std::string_view rest = list; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string word = word_of_list_line(rest.substr(0, end));
        FUZZ_CHECK(word.empty() || is_list_word(word));
        if (!word.empty() && word.size() <= static_cast<size_t>(WORDS20_RECORD_LENGTH)) expected.insert(word);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    std::set<std::string> stored = short_words;
    stored.insert(long_words.begin(), long_words.end());
    FUZZ_CHECK(stored == expected);

    BytesRecordSource words10(built.words10, WORDS10_RECORD_LENGTH);
    BytesRecordSource words20(built.words20, WORDS20_RECORD_LENGTH);
    for (const std::string& word : stored) FUZZ_CHECK(look_up_in_word_files(word, words10, words20).found);
    return 0;
}
