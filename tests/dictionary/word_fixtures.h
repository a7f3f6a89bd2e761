// Small word files for the dictionary's tests: records built from word lists, as bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/word_lookup.h"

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

// A word file of `bytes` followed by padding (`pad`, NUL or blank) up to `count` records, as a file
// of real words padded to gigabytes would be. It counts the records read, and throws once more
// are read than the look-up can reach in any file, so a scan over the padding fails at once.
class PaddedRecordSource : public RecordSource {
public:
    PaddedRecordSource(std::string bytes, int record_length, int32_t count, char pad)
        : words_(std::move(bytes), record_length), count_(count), pad_(pad) {}
    std::string record(int32_t number) override {
        if (++reads > WORDS10_MAX_RECORDS) throw std::runtime_error("more records read than the look-up reaches");
        if (number >= 1 && number <= words_.count()) return words_.record(number);
        return std::string(static_cast<size_t>(record_length()), number >= 1 && number <= count_ ? pad_ : '\0');
    }
    int32_t count() const override { return count_; }
    int record_length() const override { return words_.record_length(); }
    int64_t reads = 0;

private:
    BytesRecordSource words_;
    int32_t count_;
    char pad_;
};

}  // namespace lm::test
