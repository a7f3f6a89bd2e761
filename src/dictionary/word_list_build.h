// Making "WORDS10.DAT" and "WORDS20.DAT" from a plain word list of one word a line (Debian's
// English word list). Pure: the bytes of the list in, the bytes of both files or a refusal out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

// The version the build writes into record 1 of "WORDS10.DAT".
constexpr int64_t BUILT_WORD_LIST_VERSION = 1;

// Whether a line of the list becomes a word: ASCII letters, with apostrophes only inside, and
// not a possessive ending in "'s", once the blanks, tabs and CR at both ends are taken off.
// Returns the word in upper case, or "" for a line left out.
std::string word_of_list_line(std::string_view line);

struct BuiltWordFiles {
    bool refused = false;
    std::string refusal;  // why, when refused
    std::string words10;  // the bytes of "WORDS10.DAT": the version record, then words of 1 to 10 letters
    std::string words20;  // the bytes of "WORDS20.DAT": words of 11 to 20 letters
    int32_t word_count10 = 0;
    int32_t word_count20 = 0;
};

// Every line's word, upper case, each once, in byte order, padded to its file's record length;
// longer words are left out. Refused when a file would hold more records than the look-up reaches.
BuiltWordFiles build_word_files(std::string_view word_list, int64_t version = BUILT_WORD_LIST_VERSION);

}  // namespace lm
