// A word file open under a file number of the console, read record by record through its view.
#pragma once

#include "console/console.h"
#include "dictionary/word_lookup.h"

namespace lm {

class ConsoleRecordSource : public RecordSource {
public:
    // The record count is taken from the file's length when the source is made.
    ConsoleRecordSource(const FileField& view, int file_number, int record_length);
    std::string record(int32_t number) override;
    int32_t count() const override { return count_; }
    int record_length() const override { return record_length_; }

private:
    FileField view_;
    int file_number_;
    int record_length_;
    int32_t count_;
};

}  // namespace lm
