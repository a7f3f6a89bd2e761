// Replacing a whole file through a temporary file in the same folder.
#include "console/file/replace.h"

#include <sys/stat.h>
#include <unistd.h>
#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/identity.h"
#include "console/file/update.h"
#include "support/console_fixture.h"
#include "support/other_users.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

// The user map file's name made its own, as a map save does first: a link is replaced by a file
// of the user's own holding what it leads to.
bool own_user_map_file() {
    const RecordFileUpdate update{"USERMAPS.DAT", 100000, std::string(),
                                  [](const HeldRecords&) { return std::optional<RecordChange>(); }};
    return file_update_records(update).outcome == FileUpdateOutcome::LeftAlone;
}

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

// An ACL as the system keeps it (system.posix_acl_access, system.posix_acl_default): a version,
// then entries of a tag, permissions and an id.
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};
constexpr uint16_t ACL_USER_OWNER = 0x01, ACL_USER = 0x02, ACL_GROUP_OWNER = 0x04, ACL_GROUP = 0x08,
                   ACL_MASK = 0x10, ACL_OTHER = 0x20;
constexpr uint32_t ACL_NO_ID = 0xFFFFFFFF;

std::string acl_bytes(std::initializer_list<AclEntry> entries) {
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

// The owner may read and write, and so may one other user, `reader`; the group and the others may
// do nothing. Its bits show as 0660: the group's bits are the ACL's mask.
std::string owner_and_one_user_acl(uid_t reader) {
    return acl_bytes({{ACL_USER_OWNER, 6, ACL_NO_ID},
                      {ACL_USER, 6, reader},
                      {ACL_GROUP_OWNER, 0, ACL_NO_ID},
                      {ACL_MASK, 6, ACL_NO_ID},
                      {ACL_OTHER, 0, ACL_NO_ID}});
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

// A symbolic link to a file is replaced by a file of the program's own: USERMAPS.DAT (its maps
// copied in), USERWORD.DAT changed, an output file. The replacement gives nobody access that the
// file the link led to did not give: it takes that file's permission bits, group and ACL, and where
// it cannot have them all (a group the writer is not in), it is for the writer alone; so it is for
// a file in another folder, which may lie where the folders on the way keep others out. A link that
// leads nowhere gives its replacement nothing: it is made as any new file. Each writes as nobody,
// in a folder where nobody may make files, in a process of its own.
TEST_F(FileReplaceTest, ALinksReplacementGivesNobodyAccessItsFileDidNotGive) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const SystemUser nobody = users->writer;
    const std::string acl = owner_and_one_user_acl(users->owner.uid);
    const struct {
        const char* what;
        gid_t group;  // of the file the link leads to, owned by nobody
        mode_t mode;
        bool with_acl;
        mode_t expected_mode;
        bool group_kept;
        const char* folder = "";  // where the file lies: the link's own folder, or one inside it
    } targets[] = {
        {"the writer's private file", nobody.gid, 0600, false, 0600, true},
        {"a file every user may read", nobody.gid, 0644, false, 0644, true},
        {"a file one other user may read and write", nobody.gid, 0600, true, 0660, true},
        {"a file of a group the writer is not in", users->owner.gid, 0640, false, 0600, false},
        {"a file every user may read, in another folder", nobody.gid, 0644, false, 0600, true, "HOME/"},
        {"a file one other user may read, in another folder", nobody.gid, 0600, true, 0600, true, "HOME/"},
    };
    const struct {
        const char* what;
        const char* name;
        std::function<bool()> write;
    } writers[] = {
        {"the user map file", "USERMAPS.DAT", own_user_map_file},
        {"the user word file", "USERWORD.DAT",
         [] {
             const FileUpdate update{"USERWORD.DAT", 100000, [](const std::string& now) {
                                         return std::optional<std::string>(now + "ZEBU.\r\n");
                                     }};
             return file_update(update) == FileUpdateOutcome::Changed;
         }},
        {"an output file", "PUZ.TXT",
         [] {
             if (!file_open("PUZ.TXT", FileMode::Output, 3)) return false;
             file_print(3, "SECRET.ZEBU.", true);
             file_close(3);
             return true;
         }},
    };
    ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
    for (const auto& writer : writers) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(writer.what) + ", to " + target.what);
            fs::remove(dir() / writer.name);
            const std::string private_name = target.folder + std::string("PRIVATE.DAT");
            fs::remove(dir() / private_name);
            fs::create_directories(dir() / "HOME");
            write_file(private_name, "SECRET.\r\n");
            const std::string private_path = (dir() / private_name).string();
            ASSERT_EQ(::chown(private_path.c_str(), nobody.uid, target.group), 0);
            ASSERT_EQ(::chmod(private_path.c_str(), target.mode), 0);
            if (target.with_acl && ::setxattr(private_path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                GTEST_SKIP() << "this file system keeps no ACLs";
            fs::create_symlink(private_name, dir() / writer.name);

            const int status = exit_status_as(nobody, [&] {
                ::umask(022);
                errors.clear();
                return writer.write() && errors.empty() ? 0 : errors.empty() ? 255 : errors[0];
            });
            EXPECT_EQ(status, 0);

            const std::string path = (dir() / writer.name).string();
            struct stat after {};
            ASSERT_EQ(::lstat(path.c_str(), &after), 0);
            ASSERT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(after.st_mode & 07777, target.expected_mode);
            EXPECT_EQ(after.st_uid, nobody.uid);
            if (target.group_kept) {
                EXPECT_EQ(after.st_gid, target.group);
            }
            EXPECT_EQ(acl_of(path), target.with_acl && !*target.folder ? acl_of(private_path) : "");
            EXPECT_EQ(read_file(writer.name).rfind("SECRET.", 0), 0u);
            EXPECT_EQ(read_file(private_name), "SECRET.\r\n");  // the link's file never written
        }
        fs::remove(dir() / writer.name);
        fs::create_symlink("GONE.DAT", dir() / writer.name);
        const int status = exit_status_as(nobody, [&] {
            ::umask(022);
            errors.clear();
            return writer.write() && errors.empty() ? 0 : errors.empty() ? 255 : errors[0];
        });
        EXPECT_EQ(status, 0) << writer.what << ", leading nowhere";
        struct stat after {};
        ASSERT_EQ(::lstat((dir() / writer.name).c_str(), &after), 0);
        EXPECT_TRUE(S_ISREG(after.st_mode)) << writer.what << ", leading nowhere";
        EXPECT_EQ(after.st_mode & 07777, 0644u) << writer.what << ", leading nowhere: as any new file";
        fs::remove(dir() / writer.name);
    }
    ::chmod(dir().c_str(), 0755);
}

// A folder whose default ACL gives one other user access gives it to every new file made there;
// a new version is the old file to everyone, so it has no ACL where the old file had none, whether
// it replaces a file written whole, an output file or a link to the user's private file.
TEST_F(FileReplaceTest, ANewVersionDoesNotKeepTheFoldersDefaultAcl) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const std::string acl = owner_and_one_user_acl(users->owner.uid);
    if (::setxattr(dir().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs";
    const struct {
        const char* what;
        const char* name;
        bool link;  // to PRIVATE.DAT
        std::function<bool()> write;
    } cases[] = {
        {"replaced whole", "USERWORD.DAT", false, [] { return file_replace_whole("USERWORD.DAT", "NEW.\r\n"); }},
        {"an output file", "PUZ.TXT", false,
         [] {
             if (!file_open("PUZ.TXT", FileMode::Output, 3)) return false;
             file_print(3, "NEW.", true);
             file_close(3);
             return true;
         }},
        {"a link's replacement", "USERMAPS.DAT", true, own_user_map_file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        const std::string file = c.link ? "PRIVATE.DAT" : c.name;
        const std::string file_path = (dir() / file).string();
        // A file written without the folder's ACL: it has one of its own only once that is removed.
        write_file(file, "NEW.\r\n");
        ASSERT_EQ(::removexattr(file_path.c_str(), "system.posix_acl_access"), 0);
        ASSERT_EQ(::chmod(file_path.c_str(), 0600), 0);
        if (c.link) fs::create_symlink(file, dir() / c.name);

        EXPECT_TRUE(c.write());
        EXPECT_TRUE(errors.empty());
        const std::string path = (dir() / c.name).string();
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        ASSERT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(acl_of(path), "");
        EXPECT_EQ(after.st_mode & 07777, 0600u);
        fs::remove(dir() / c.name);
        fs::remove(dir() / file);
    }
}

// A puzzle file written back after its name was removed, in a class folder whose new files take
// the folder's group (setgid), keeps its group where the writer may give it; where the writer is
// not in that group, the group it gets in its place has none of the access the kept group had (its
// bits, and in an ACL the group's entries and the mask), rather than the same bits for everyone
// of the folder's group. Written back by nobody, from a copy root opened.
TEST_F(FileReplaceTest, AFileWrittenBackWhoseGroupCannotBeKeptGivesNoGroupAccess) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const SystemUser daemon = users->owner;
    const SystemUser nobody = users->writer;
    const gid_t folder_group = 0;  // a group neither user is in
    const auto group_acl = [&](uint16_t group, uint16_t mask) {
        return acl_bytes({{ACL_USER_OWNER, 6, ACL_NO_ID},
                          {ACL_USER, 6, daemon.uid},
                          {ACL_GROUP_OWNER, group, ACL_NO_ID},
                          {ACL_GROUP, group, daemon.gid},
                          {ACL_MASK, mask, ACL_NO_ID},
                          {ACL_OTHER, 0, ACL_NO_ID}});
    };
    const struct {
        const char* what;
        SystemUser owner;  // of the file, before
        gid_t group;
        mode_t mode;
        std::string acl;
        gid_t expected_group;
        mode_t expected_mode;
        std::string expected_acl;
    } cases[] = {
        {"of a group the writer is in", daemon, nobody.gid, 0660, "", nobody.gid, 0660, ""},
        {"of a group the writer is not in", nobody, daemon.gid, 0640, "", folder_group, 0600, ""},
        {"of a group the writer is not in, with an ACL", nobody, daemon.gid, 0600, group_acl(4, 6), folder_group,
         0600, group_acl(0, 0)},
    };
    ASSERT_EQ(::chown(dir().c_str(), 0, folder_group), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(dir().c_str(), 02777), 0);
        const std::string path = (dir() / "CLASS.PZF").string();
        write_file("CLASS.PZF", "PUZZLES");
        ASSERT_EQ(::chown(path.c_str(), c.owner.uid, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (!c.acl.empty() && ::setxattr(path.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no ACLs";
        ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, 7));
        fs::remove(path);

        const int status = exit_status_as(nobody, [&] {
            errors.clear();
            return file_write_back(1) && errors.empty() ? 0 : errors.empty() ? 255 : errors[0];
        });
        EXPECT_EQ(status, 0);
        file_close(1);

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(read_file("CLASS.PZF"), "PUZZLES");
        EXPECT_EQ(after.st_uid, nobody.uid);
        EXPECT_EQ(after.st_gid, c.expected_group);
        EXPECT_EQ(after.st_mode & 0777, c.expected_mode);
        EXPECT_EQ(acl_of(path), c.expected_acl);
        fs::remove(path);
    }
    ::chmod(dir().c_str(), 0755);
}

}  // namespace
}  // namespace lm::test
