/*
 * Looks a word up in sorted files of fixed-length, blank-padded records, reading them only through
 * a RecordSource. record_count sizes a file held as bytes, and word_list_end halves over the
 * records to find where the padding starts. search_word_file walks a complete binary tree of
 * record numbers, and text_less with the padding test picks each turn. look_up_in_word_files
 * chooses the file by the word's length, and the version helpers read record 1 of the short-word
 * file.
 */
#include "dictionary/word_lookup.h"

#include <algorithm>
#include <cstring>

namespace lm {

bool text_less(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    // memcmp is not called for zero common bytes, so an empty text orders by length alone: ""
    // comes before "A".
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);  // memcmp is unsigned
    return order != 0 ? order < 0 : a.size() < b.size();
}

int32_t record_count(int64_t file_length, int record_length) {
    if (file_length <= 0 || record_length <= 0) return 0;
    int64_t whole = file_length / record_length;
    // Doubling the remainder compares it with half a record without fractions: 26 bytes of 10-byte
    // records leave 6, doubled to 12, which is more than 10, so the count rounds up to 3.
    const int64_t twice_rest = 2 * (file_length % record_length);
    if (twice_rest > record_length || (twice_rest == record_length && whole % 2 == 1)) ++whole;
    return static_cast<int32_t>(std::min<int64_t>(whole, INT32_MAX));
}

BytesRecordSource::BytesRecordSource(std::string bytes, int record_length)
    : bytes_(std::move(bytes)),
      record_length_(record_length),
      count_(record_count(static_cast<int64_t>(bytes_.size()), record_length)) {}

std::string BytesRecordSource::record(int32_t number) {
    std::string out(static_cast<size_t>(record_length_), '\0');
    if (number < 1) return out;
    // Unsigned 64-bit arithmetic keeps the number times the length from overflowing int32; record
    // 1 starts at byte 0.
    const uint64_t start = static_cast<uint64_t>(number - 1) * static_cast<uint64_t>(record_length_);
    if (start >= bytes_.size()) return out;
    // A short last record keeps NUL bytes after the file's final byte.
    const size_t length = std::min<size_t>(out.size(), bytes_.size() - start);
    std::memcpy(out.data(), bytes_.data() + start, length);
    return out;
}

bool holds_word(std::string_view record) {
    return !record.empty() && record.front() != '\0' && record.front() != ' ';
}

bool is_padding_record(std::string_view record) {
    return record.find_first_not_of(std::string_view("\0 ", 2)) == std::string_view::npos;
}

int32_t word_list_end(RecordSource& file, int32_t first_word, int32_t reach) {
    // The first padding record lies in [low, high]; high is the one after the last record.
    int32_t low = first_word;
    // high starts one past min(count, reach), but never below first_word. With count 5, reach
    // 131071 and first_word 2, high is 6 and the search covers records 2 to 5; an empty list
    // leaves low at first_word, giving first_word - 1.
    int32_t high = std::max(std::min(file.count(), reach), first_word - 1) + 1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        // middle stays below high, so no record past min(count, reach) is read.
        if (is_padding_record(file.record(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return low - 1;
}

bool is_known_word(const std::string& word, const std::string& known_words) {
    if (word.size() == 1) return true;
    // The dots fence the word in, so "AT" matches ".AT." but not ".CAT.".
    return known_words.find("." + word + ".") != std::string::npos;
}

namespace {

std::string_view without_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

LookUp search_word_file(const std::string& word, RecordSource& file, int probes) {
    LookUp result;
    int direction = 1;
    for (int k = probes - 1; k >= 0; --k) {
        // Steps start at 2^(probes-1) and halve, so with probes 3 the path is 4, then 2 or 6, then
        // an odd record from 1, 3, 5 or 7.
        result.position += direction * (int32_t{1} << k);
        result.last_record = file.record(result.position);
        // The blanks are dropped only for the equality test; text_less below compares the padded
        // record, where "CATS" sorts after "CAT       " because S is above a blank.
        if (word == without_trailing_blanks(result.last_record)) {
            result.found = true;
            return result;
        }
        // Records past the end, and the padding after the words, count as greater than every word.
        if (result.position > file.count() || is_padding_record(result.last_record) ||
            text_less(word, result.last_record))
            direction = -1;
        else
            direction = 1;
    }
    return result;
}

LookUp look_up_in_word_files(const std::string& word, RecordSource& words10, RecordSource& words20) {
    // A word longer than 20 bytes is still searched in the 20-byte file but never equals a trimmed
    // record.
    if (word.size() > static_cast<size_t>(WORDS10_RECORD_LENGTH)) return search_word_file(word, words20, WORDS20_PROBES);
    return search_word_file(word, words10, WORDS10_PROBES);
}

int64_t word_list_version(std::string_view record) {
    size_t i = 0;
    while (i < record.size() && record[i] == ' ') ++i;
    bool negative = false;
    if (i < record.size() && (record[i] == '-' || record[i] == '+')) negative = record[i++] == '-';
    int64_t value = 0;
    // Eighteen digits cannot overflow; a record has ten bytes, so the cap only guards odd callers.
    for (int digits = 0; i < record.size() && record[i] >= '0' && record[i] <= '9' && digits < 18; ++i, ++digits)
        value = value * 10 + (record[i] - '0');
    return negative ? -value : value;
}

std::string version_caption_text(std::string_view record) {
    const int64_t version = word_list_version(record);
    // A negative version already carries its minus, so the blank is left out: "Version -3" against
    // "Version 6".
    return "Word list Version" + std::string(version < 0 ? "" : " ") + std::to_string(version);
}

}  // namespace lm
