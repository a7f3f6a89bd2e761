// The word files and the look-up in them. "WORDS10.DAT" holds a version record and then the words
// of 1 to 10 letters, "WORDS20.DAT" the words of 11 to 20 letters; each is a file of fixed-length
// records, upper case, blank-padded, in ascending byte order. Nothing here does any I/O: a word
// file is reached through a RecordSource, so the same look-up runs over the console's files, over
// bytes in memory (tests, the word-file tool) and in the benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lm {

constexpr int WORDS10_RECORD_LENGTH = 10;
constexpr int WORDS20_RECORD_LENGTH = 20;
// The look-up probes a fixed number of records: a complete binary tree over records 1 to
// 2^probes - 1, so a word stored further on is never found.
constexpr int WORDS10_PROBES = 17;
constexpr int WORDS20_PROBES = 14;
constexpr int32_t WORDS10_MAX_RECORDS = (1 << WORDS10_PROBES) - 1;  // 131,071
constexpr int32_t WORDS20_MAX_RECORDS = (1 << WORDS20_PROBES) - 1;  // 16,383
// Record 1 of "WORDS10.DAT" is the word-list version, not a word.
constexpr int32_t WORDS10_FIRST_WORD_RECORD = 2;
constexpr int32_t WORDS20_FIRST_WORD_RECORD = 1;
constexpr int MAX_CHECKED_WORD_LENGTH = 20;

// Byte order with every byte taken as unsigned; a text that begins a longer one is the lesser.
bool text_less(std::string_view a, std::string_view b);

// Records a file of `file_length` bytes counts: the length divided by the record length, rounded
// to the nearest integer, ties to even (a 25-byte file of 10-byte records counts 2, 35 bytes 4).
int32_t record_count(int64_t file_length, int record_length);

// One word file, record by record. A record past the end of the file reads as NUL bytes.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual std::string record(int32_t number) = 0;
    virtual int32_t count() const = 0;
    virtual int record_length() const = 0;
};

// A word file held as bytes (the tests, the word-file tool and the benchmark).
class BytesRecordSource : public RecordSource {
public:
    BytesRecordSource(std::string bytes, int record_length);
    std::string record(int32_t number) override;
    int32_t count() const override { return count_; }
    int record_length() const override { return record_length_; }

private:
    std::string bytes_;
    int record_length_;
    int32_t count_;
};

// Whether a record holds a word: records past the end (NUL bytes) and blank ones do not.
bool holds_word(std::string_view record);

// Whether a record is padding after the words: every byte NUL or blank. A word file padded with
// zeros or blanks (a sparse file of gigabytes) ends its list at the first such record.
bool is_padding_record(std::string_view record);

// The last record of a file's word list: the file's last record, never beyond the look-up's reach
// (`reach`), and before the first padding record, found by halving over the sorted records, so
// that no more than log2(reach) + 1 records are read whatever the file's size. `first_word` - 1
// when the list holds no word.
int32_t word_list_end(RecordSource& file, int32_t first_word, int32_t reach);

// The known-word test: "." + word + "." occurs in known_words, or the word has one character.
bool is_known_word(const std::string& word, const std::string& known_words);

struct LookUp {
    bool found = false;
    int32_t position = 0;     // the record probed last (the matching one after a match)
    std::string last_record;  // that record's bytes
};

// The binary search with a fixed number of probes. After a miss, `position` is odd and the word's
// place lies directly before or after it (for an ordered file, within reach). A record past the
// end of the file or a padding record counts as greater than every word.
LookUp search_word_file(const std::string& word, RecordSource& file, int probes);
// The file a word is looked up in: "WORDS20.DAT" for more than 10 characters.
LookUp look_up_in_word_files(const std::string& word, RecordSource& words10, RecordSource& words20);

// The number that record 1 of "WORDS10.DAT" begins with: an optional sign and digits after
// leading blanks, 0 when there are none. Any bytes at all give a number.
int64_t word_list_version(std::string_view record);
// The caption on the dictionary box's bottom line, without its frame characters:
// "Word list Version 6".
std::string version_caption_text(std::string_view record);

}  // namespace lm
