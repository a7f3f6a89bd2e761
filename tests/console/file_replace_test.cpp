// Replacing a whole file through a temporary file in the same folder.
#include "console/file_replace.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_identity.h"
#include "support/console_fixture.h"
#include "support/other_users.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

using FileReplaceTest = ErrorsKeptTest;

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneWhole) {
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "APPLE.ZEBRA.\r\n"));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.ZEBRA.\r\n");
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "\r\n"));
    EXPECT_EQ(read_file("USERWORD.DAT"), "\r\n");
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});  // no temporary file left
    EXPECT_EQ(fs::status(dir() / "USERWORD.DAT").permissions() & fs::perms::owner_read, fs::perms::owner_read);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileReplaceTest, ReplacesTheFileThatDiffersOnlyInCase) {
    write_file("userword.dat", "OLD.\r\n");
    ASSERT_TRUE(file_replace_whole("USERWORD.DAT", "NEW.\r\n"));
    EXPECT_EQ(read_file("userword.dat"), "NEW.\r\n");
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"userword.dat"});
}

TEST_F(FileReplaceTest, AFailedReplaceIsReportedAndLeavesNothingBehind) {
    // A folder of that name cannot be replaced by a file.
    fs::create_directory(dir() / "USERWORD.DAT");
    write_file("USERWORD.DAT/KEEP", "kept");
    EXPECT_FALSE(file_replace_whole("USERWORD.DAT", "NEW.\r\n"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir() / "USERWORD.DAT"));
    EXPECT_EQ(read_file("USERWORD.DAT/KEEP"), "kept");
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});

    EXPECT_FALSE(file_replace_whole("../ESCAPE.DAT", "x"));
    EXPECT_EQ(errors.back(), ERR_BAD_FILE_NAME);
}

// A file written whole goes the way of an output file: its permission bits, owner and group stay,
// and another user's file that the writer may write but not replace keeping its owner (a shared
// class folder, with or without the sticky bit, or a folder where the writer may not make files)
// is written in place. Each case writes as its own user in a process of its own.
TEST_F(FileReplaceTest, AFileReplacedWholeKeepsItsPermissionsOwnerAndGroup) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const SystemUser root{0, 0};
    const SystemUser daemon = users->owner;
    const SystemUser nobody = users->writer;
    const struct {
        const char* what;
        SystemUser owner;  // of the old file
        gid_t group;
        mode_t file_mode;
        mode_t folder_mode;
        SystemUser writer;
        bool in_place;
    } cases[] = {
        {"root's file of the group daemon", root, daemon.gid, 0640, 0755, root, false},
        {"another user's file in a shared folder", daemon, daemon.gid, 0666, 0777, nobody, true},
        {"another user's file in a sticky shared folder", daemon, daemon.gid, 0666, 01777, nobody, true},
        {"another user's file in a folder we may not write", daemon, daemon.gid, 0666, 0755, nobody, true},
        // The writer may make files there, but not give a new one that group.
        {"the writer's own file of a group it is not in", nobody, daemon.gid, 0640, 0777, nobody, true},
    };
    for (const auto& c : cases) {
        ::chmod(dir().c_str(), 0755);
        fs::remove(dir() / "USERWORD.DAT");
        write_file("USERWORD.DAT", "OLD.\r\n");
        const std::string path = (dir() / "USERWORD.DAT").string();
        ASSERT_EQ(::chown(path.c_str(), c.owner.uid, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
        ASSERT_EQ(::chmod(dir().c_str(), c.folder_mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        const int status = exit_status_as(c.writer, [&] {
            errors.clear();
            const bool written = file_replace_whole("USERWORD.DAT", "NEW.ZEBU.\r\n");
            return written && errors.empty() ? 0 : errors.empty() ? 255 : errors[0];
        });
        EXPECT_EQ(status, 0) << c.what;

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(read_file("USERWORD.DAT"), "NEW.ZEBU.\r\n") << c.what;
        EXPECT_EQ(after.st_mode & 07777, c.file_mode) << c.what;
        EXPECT_EQ(after.st_uid, c.owner.uid) << c.what;
        EXPECT_EQ(after.st_gid, c.group) << c.what;
        EXPECT_EQ(after.st_ino == before.st_ino, c.in_place) << c.what;
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"}) << c.what;
    }
    ::chmod(dir().c_str(), 0755);
}

// An access ACL as the system keeps it (system.posix_acl_access): the owner may read and write,
// and so may one other user, `reader`; the group and the others may do nothing. Its bits show as
// 0660: the group's bits are the ACL's mask.
std::string owner_and_one_user_acl(uid_t reader) {
    constexpr uint32_t UNDEFINED = 0xFFFFFFFF;
    const struct {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    } entries[] = {{0x01, 6, UNDEFINED}, {0x02, 6, reader}, {0x04, 0, UNDEFINED}, {0x10, 6, UNDEFINED}, {0x20, 0, UNDEFINED}};
    std::string acl;
    const auto put = [&acl](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);  // the version
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return acl;
}

std::string acl_of(const std::string& path) {
    std::string acl(256, '\0');
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size());
    acl.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return acl;
}

// A file with an ACL keeps it when it is written whole, however it is: without it, its bits alone
// would let the whole group read and write what only one other user may. So does a puzzle file
// written back after its name was removed, from the open copy.
TEST_F(FileReplaceTest, AFileWrittenWholeKeepsItsAcl) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const std::string acl = owner_and_one_user_acl(users->owner.uid);
    const struct {
        const char* what;
        const char* name;
        std::function<bool()> write;
    } cases[] = {
        {"replaced whole", "USERWORD.DAT", [] { return file_replace_whole("USERWORD.DAT", "NEW.\r\n"); }},
        {"an output file", "PUZ.TXT",
         [] {
             if (!file_open("PUZ.TXT", FileMode::Output, 3)) return false;
             file_print(3, "NEW.", true);
             file_close(3);
             return true;
         }},
        {"written back after its name was removed", "CLASS.PZF",
         [this] {
             if (!file_open("CLASS.PZF", FileMode::Random, 1, 6)) return false;
             fs::remove(dir() / "CLASS.PZF");
             const bool written = file_write_back(1);
             file_close(1);
             return written;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string path = (dir() / c.name).string();
        write_file(c.name, "NEW.\r\n");
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no ACLs";
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_EQ(before.st_mode & 07777, 0660u);
        const std::string kept = acl_of(path);
        ASSERT_FALSE(kept.empty());

        EXPECT_TRUE(c.write());
        EXPECT_TRUE(errors.empty());
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name
        EXPECT_EQ(after.st_mode & 07777, 0660u);
        EXPECT_EQ(acl_of(path), kept);
        EXPECT_EQ(read_file(c.name), "NEW.\r\n");
    }
}

}  // namespace
}  // namespace lm::test
