// Records read one after another come from the stream's buffer without a seek; a write in between,
// or a read at another place, must still be seen exactly.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

using SequentialRecordsTest = ErrorsKeptTest;

TEST_F(SequentialRecordsTest, ReadsOnAfterWritesAndJumps) {
    write_file("W.DAT", "AAAABBBBCCCCDDDD");
    ASSERT_TRUE(file_open("W.DAT", FileMode::Random, 4, 4));
    FileField view = file_field_add(4, 4);
    ASSERT_TRUE(file_get_record(4, 1));
    EXPECT_EQ(view.get(), "AAAA");
    ASSERT_TRUE(file_get_record(4, 2));
    EXPECT_EQ(view.get(), "BBBB");
    // A write of the next record, then reading on from there.
    view.lset("XXXX");
    ASSERT_TRUE(file_put_record(4, 3));
    ASSERT_TRUE(file_get_record(4, 4));
    EXPECT_EQ(view.get(), "DDDD");
    ASSERT_TRUE(file_get_record(4, 3));
    EXPECT_EQ(view.get(), "XXXX");
    ASSERT_TRUE(file_get_record(4, 1));
    EXPECT_EQ(view.get(), "AAAA");
    // Past the end and back again.
    ASSERT_TRUE(file_get_record(4, 6));
    EXPECT_EQ(view.get(), std::string(4, '\0'));
    ASSERT_TRUE(file_get_record(4, 4));
    EXPECT_EQ(view.get(), "DDDD");
    ASSERT_TRUE(file_get_record(4, 5));
    EXPECT_EQ(view.get(), std::string(4, '\0'));
    file_close(4);
    EXPECT_EQ(read_file("W.DAT"), "AAAABBBBXXXXDDDD");
    EXPECT_TRUE(errors.empty());
}

// Records put together go to their place in the file (the same file, not a copy), counted as one
// write, and what the stream had read ahead of them is not read again in place of them.
TEST_F(SequentialRecordsTest, RecordsPutTogetherReplaceTheirPlaceInTheSameFile) {
    write_file("W.DAT", "AAAABBBBCCCCDDDD");
    struct stat before {};
    ASSERT_EQ(::stat((dir() / "W.DAT").c_str(), &before), 0);
    ASSERT_TRUE(file_open("W.DAT", FileMode::Random, 4, 4));
    FileField view = file_field_add(4, 4);
    ASSERT_TRUE(file_get_record(4, 1));  // the stream reads ahead: records 2 to 4 are in its buffer
    const long writes_before = machine.files().faults().count(FileOperation::Write);
    ASSERT_TRUE(file_put_records(4, 2, "XXXXYYYY"));
    EXPECT_EQ(machine.files().faults().count(FileOperation::Write) - writes_before, 1);
    ASSERT_TRUE(file_get_record(4, 2));
    EXPECT_EQ(view.get(), "XXXX");
    ASSERT_TRUE(file_get_record(4, 3));
    EXPECT_EQ(view.get(), "YYYY");
    // Past the end the file grows; a part of a record and record 0 are refused.
    ASSERT_TRUE(file_put_records(4, 5, "EEEE"));
    EXPECT_FALSE(file_put_records(4, 1, "ZZZ"));
    EXPECT_FALSE(file_put_records(4, 0, "ZZZZ"));
    file_close(4);
    EXPECT_EQ(read_file("W.DAT"), "AAAAXXXXYYYYDDDDEEEE");
    EXPECT_EQ(errors, (std::vector<int>{ERR_FIELD_OVERFLOW, ERR_BAD_RECORD_NUMBER}));
    struct stat after {};
    ASSERT_EQ(::stat((dir() / "W.DAT").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

}  // namespace
}  // namespace lm::test
