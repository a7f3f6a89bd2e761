#include "dictionary/word_file_source.h"

namespace lm {

ConsoleRecordSource::ConsoleRecordSource(const FileField& view, int file_number, int record_length)
    : view_(view),
      file_number_(file_number),
      record_length_(record_length),
      count_(record_count(file_lof(file_number), record_length)) {}

std::string ConsoleRecordSource::record(int32_t number) {
    // Record numbers below 1 do not exist; they read like records past the end.
    if (number < 1 || !file_get_record(file_number_, number)) return std::string(static_cast<size_t>(record_length_), '\0');
    std::string text = view_.get();
    text.resize(static_cast<size_t>(record_length_), '\0');
    return text;
}

}  // namespace lm
