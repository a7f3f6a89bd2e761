// Replacing a whole file through a temporary file in the same folder.
#include "console/file_replace.h"

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ConsoleTest {
protected:
    FileReplaceTest() {
        machine.set_error_dispatcher([this](int) { errors.push_back(machine.last_error()); });
        error_hook_arm(1);
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir())) names.push_back(entry.path().filename().string());
        return names;
    }
    std::vector<int> errors;
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneWhole) {
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "APPLE.ZEBRA.\r\n"));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.ZEBRA.\r\n");
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "\r\n"));
    EXPECT_EQ(read_file("USERWORD.DAT"), "\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"USERWORD.DAT"});  // no temporary file left
    EXPECT_EQ(fs::status(dir() / "USERWORD.DAT").permissions() & fs::perms::owner_read, fs::perms::owner_read);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileReplaceTest, ReplacesTheFileThatDiffersOnlyInCase) {
    write_file("userword.dat", "OLD.\r\n");
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "NEW.\r\n"));
    EXPECT_EQ(read_file("userword.dat"), "NEW.\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"userword.dat"});
}

TEST_F(FileReplaceTest, AFailedReplaceIsReportedAndLeavesNothingBehind) {
    // A folder of that name cannot be replaced by a file.
    fs::create_directory(dir() / "USERWORD.DAT");
    write_file("USERWORD.DAT/KEEP", "kept");
    EXPECT_FALSE(file_replace_whole("USERWORD.DAT", "NEW.\r\n"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir() / "USERWORD.DAT"));
    EXPECT_EQ(read_file("USERWORD.DAT/KEEP"), "kept");
    EXPECT_EQ(entries(), std::vector<std::string>{"USERWORD.DAT"});

    EXPECT_FALSE(file_replace_whole("../ESCAPE.DAT", "x"));
    EXPECT_EQ(errors.back(), ERR_BAD_FILE_NAME);
}

}  // namespace
}  // namespace lm::test
