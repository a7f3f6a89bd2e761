// Records read one after another come from the stream's buffer without a seek; a write in between,
// or a read at another place, must still be seen exactly.
#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

class SequentialRecordsTest : public ConsoleTest {
protected:
    SequentialRecordsTest() {
        machine.set_error_dispatcher([this](int) { errors.push_back(machine.last_error()); });
        error_hook_arm(1);
    }
    std::vector<int> errors;
};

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

}  // namespace
}  // namespace lm::test
