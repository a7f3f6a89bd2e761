// The look-up over a word file of any bytes, and the version number of any first record. The first
// input byte picks the file ("WORDS10.DAT" when even, "WORDS20.DAT" when odd), the bytes up to the
// first line feed are the word, the rest is the file. The look-up probes a fixed number of records,
// each inside the tree it reaches, ends on an odd record after a miss, reports a match only where
// the record holds the word, and reads nothing past the bytes (a record past the end is NUL bytes).
// The end of the file's word list (before the first record of NUL bytes or blanks) is found by
// halving, within the look-up's reach, in at most one read more than the look-up's probes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/word_lookup.h"
#include "fuzz_check.h"

namespace {

// A word file that checks every record asked for against the bytes it holds.
class CheckedSource : public lm::RecordSource {
public:
    CheckedSource(const std::string& bytes, int record_length, int probes)
        : bytes_(bytes), inner_(bytes, record_length), probes_(probes) {}
    std::string record(int32_t number) override {
        ++reads_;
        FUZZ_CHECK(number >= 1 && number < (int32_t{1} << probes_));
        std::string got = inner_.record(number);
        FUZZ_CHECK(got.size() == static_cast<size_t>(record_length()));
        const size_t start = static_cast<size_t>(number - 1) * static_cast<size_t>(record_length());
        for (size_t i = 0; i < got.size(); ++i)
            FUZZ_CHECK(got[i] == (start + i < bytes_.size() ? bytes_[start + i] : '\0'));
        return got;
    }
    int32_t count() const override { return inner_.count(); }
    int record_length() const override { return inner_.record_length(); }
    int reads() const { return reads_; }

private:
    const std::string& bytes_;
    lm::BytesRecordSource inner_;
    int probes_;
    int reads_ = 0;
};

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    if (size == 0) return 0;
    const bool long_words = (data[0] & 1) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t line_end = rest.find('\n');
    const std::string word(rest.substr(0, line_end == std::string_view::npos ? rest.size() : line_end));
    const std::string file(line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1));

    const int length = long_words ? WORDS20_RECORD_LENGTH : WORDS10_RECORD_LENGTH;
    const int probes = long_words ? WORDS20_PROBES : WORDS10_PROBES;
    CheckedSource source(file, length, probes);
    FUZZ_CHECK(source.count() >= 0 && static_cast<int64_t>(source.count()) * length < static_cast<int64_t>(file.size()) + length);
    const LookUp result = search_word_file(word, source, probes);
    const int reads = source.reads();
    FUZZ_CHECK(reads >= 1 && reads <= probes);
    FUZZ_CHECK(result.position >= 1 && result.position < (int32_t{1} << probes));
    if (result.found)
        FUZZ_CHECK(without_trailing_blanks(result.last_record) == word);
    else
        FUZZ_CHECK(reads == probes && result.position % 2 == 1);
    FUZZ_CHECK(result.last_record == source.record(result.position));

    const int32_t first_word = long_words ? WORDS20_FIRST_WORD_RECORD : WORDS10_FIRST_WORD_RECORD;
    const int32_t reach = (int32_t{1} << probes) - 1;
    const int reads_before_end = source.reads();
    const int32_t end = word_list_end(source, first_word, reach);
    FUZZ_CHECK(source.reads() - reads_before_end <= probes + 1);
    FUZZ_CHECK(end >= first_word - 1 && end <= std::max(std::min(source.count(), reach), first_word - 1));
    if (end >= first_word) FUZZ_CHECK(!is_padding_record(source.record(end)));

    // Record 1 of "WORDS10.DAT" as the dictionary box's caption: a number, whatever the bytes.
    const std::string version_record = BytesRecordSource(file, WORDS10_RECORD_LENGTH).record(1);
    const int64_t version = word_list_version(version_record);
    FUZZ_CHECK(version > -1000000000000000000 && version < 1000000000000000000);
    const std::string caption = version_caption_text(version_record);
    FUZZ_CHECK(caption.rfind("Word list Version", 0) == 0 && caption.size() <= 37);
    FUZZ_CHECK(fuzz::free_of_control_bytes(caption));
    return 0;
}
