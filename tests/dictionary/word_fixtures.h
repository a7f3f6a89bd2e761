// Small word files for the dictionary's tests: records built from word lists, as bytes.
#pragma once

#include <string>
#include <vector>

namespace lm::test {

inline std::string word_records(const std::vector<std::string>& words, size_t length) {
    std::string bytes;
    for (const std::string& word : words) {
        std::string record = word;
        record.resize(length, ' ');
        bytes += record;
    }
    return bytes;
}

// "WORDS10.DAT": the version record, then the words.
inline std::string words10_bytes(const std::vector<std::string>& words, const std::string& version = "6") {
    return word_records({version}, 10) + word_records(words, 10);
}

inline std::string words20_bytes(const std::vector<std::string>& words) { return word_records(words, 20); }

}  // namespace lm::test
