// A puzzle file written back under its name, from the copy the program holds open, after the name
// was removed or given to another file.
#include "console/file/identity.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/hold.h"
#include "console/machine.h"
#include "support/console_fixture.h"
#include "support/other_users.h"
#include "support/refused_calls.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

using FileWriteBackTest = ErrorsKeptTest;

// The file written back is the same file to everyone as before, as an output file would be: where
// the name is gone, it takes the permission bits, owner and group of the open copy (the owner only
// where the writer may give a file away; a file it cannot give away is still saved, as its own, and
// a group it cannot give takes its access with it); where another user's file took the name, a
// file of the writer's own with the open copy's access takes its place where the folder lets the
// writer replace it, and the write-back is refused where it does not. The file is opened and held by root, as the
// program running as root would; a case written by another user writes in a process of its own.
TEST_F(FileWriteBackTest, AFileWrittenBackKeepsItsPermissionsOwnerAndGroup) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const SystemUser root{0, 0};
    const SystemUser daemon = users->owner;
    const SystemUser nobody = users->writer;
    const std::string puzzles(3 * 76, 'P');
    enum Name { Removed, Taken, TakenAndHeld };  // taken by another file of daemon's, mode 0666
    const struct {
        const char* what;
        mode_t folder_mode;
        Name name;
        SystemUser writer;  // of the write-back
        SystemUser owner;   // of the file under the name afterwards
        mode_t mode;
        int error;  // the one error the write-back reports, or 0
    } cases[] = {
        {"removed, written back by root", 0755, Removed, root, daemon, 0660, 0},
        // Nor the group, which the writer is not in: the group it gets has none of the old one's access.
        {"removed, written back by a user who cannot give it away", 0777, Removed, nobody, nobody, 0600, 0},
        // What the open copy holds never goes into a file that others may read: a file of the
        // writer's own, with the open copy's access, takes its place...
        {"taken by another user's file in a shared folder", 0777, Taken, nobody, nobody, 0600, 0},
        // ...or, where the folder does not let the writer replace it, the save is refused.
        {"taken by another user's file in a sticky shared folder", 01777, Taken, nobody, daemon, 0666,
         ERR_PERMISSION_DENIED},
        // Another copy of the program has that file open: it is left alone.
        {"taken by another user's file held by another copy", 01777, TakenAndHeld, nobody, daemon, 0666,
         ERR_FILE_ALREADY_OPEN},
        {"taken by a file held by another copy, which root would replace", 0755, TakenAndHeld, root, daemon, 0666,
         ERR_FILE_ALREADY_OPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        ::chmod(dir().c_str(), 0755);
        fs::remove(dir() / "CLASS.PZF");
        const std::string path = (dir() / "CLASS.PZF").string();
        write_file("CLASS.PZF", puzzles);
        ASSERT_EQ(::chown(path.c_str(), daemon.uid, daemon.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
        ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, 76));
        ASSERT_EQ(file_hold(1), FileHold::Held);
        fs::remove(path);
        struct stat taken {};
        if (c.name != Removed) {
            write_file("CLASS.PZF", "another file");
            ASSERT_EQ(::chown(path.c_str(), daemon.uid, daemon.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(::stat(path.c_str(), &taken), 0);
        }
        const int other_copy = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (c.name == TakenAndHeld) {
            ASSERT_EQ(::flock(other_copy, LOCK_SH | LOCK_NB), 0);
        }
        ASSERT_EQ(::chmod(dir().c_str(), c.folder_mode), 0);

        const auto write_back = [&] {
            errors.clear();
            const bool written = file_write_back(1) && file_name_state(1) == FileNameState::Same;
            return written && errors.empty() ? 0 : errors.empty() ? 255 : errors[0];
        };
        EXPECT_EQ(c.writer.uid == 0 ? write_back() : exit_status_as(c.writer, write_back), c.error);
        file_close(1);
        if (other_copy >= 0) ::close(other_copy);

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(read_file("CLASS.PZF"), c.error == 0 ? puzzles : "another file");
        EXPECT_EQ(after.st_uid, c.owner.uid);
        EXPECT_EQ(after.st_gid, c.owner.gid);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        if (c.name != Removed) {
            // Replaced by a file of the writer's own, or left alone: never written in place.
            EXPECT_EQ(after.st_ino == taken.st_ino, c.error != 0);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1);
    }
    ::chmod(dir().c_str(), 0755);
}

// A file written back stays held against other copies only as the old one was, and only where the
// file system gives the hold: a copy that did not hold its file lets the new one go (another copy
// may take it), and a file system that refuses the lock (ENOLCK, as a server without a lock
// manager does) leaves the file not held, so the next hold is asked for again rather than assumed.
// Written back by renaming a new file over the removed name (root), or over another user's file
// that took the name in a shared folder (nobody), in a process of its own.
TEST_F(FileWriteBackTest, AFileWrittenBackIsHeldOnlyAsTheOldOneWasAndWhereTheLockIsGiven) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const SystemUser root{0, 0};
    const SystemUser daemon = users->owner;
    const SystemUser nobody = users->writer;
    const struct {
        const char* what;
        bool held;           // the open copy held before the write-back
        bool over_another;   // another user's file took the name, else none
        bool locks_refused;  // every lock for this copy alone fails with ENOLCK
        bool another_copy_may_take_it;
        FileHold hold_after;
    } cases[] = {
        {"held, renamed into place", true, false, false, false, FileHold::Held},
        {"not held, renamed into place", false, false, false, true, FileHold::Held},
        {"held, put over another user's file", true, true, false, false, FileHold::Held},
        {"not held, put over another user's file", false, true, false, true, FileHold::Held},
        {"held, put over another user's file where no lock is given", true, true, true, false, FileHold::NotHeld},
        {"held, renamed into place where no lock is given", true, false, true, false, FileHold::NotHeld},
    };
    const std::string path = (dir() / "CLASS.PZF").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(dir().c_str(), 0755);
        fs::remove(path);
        write_file("CLASS.PZF", "puzzles");
        ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, 76));
        if (c.held) {
            ASSERT_EQ(file_hold(1), FileHold::Held);
        }
        fs::remove(path);
        if (c.over_another) {
            write_file("CLASS.PZF", "another file");
            ASSERT_EQ(::chown(path.c_str(), daemon.uid, daemon.gid), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
        }
        const auto write_back = [&] {
            if (c.locks_refused && !refuse_calls(__NR_flock, ENOLCK, CallArgument{1, LOCK_EX})) return 253;
            if (!file_write_back(1) || !errors.empty()) return 252;
            const int another_copy = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const bool taken = ::flock(another_copy, LOCK_EX | LOCK_NB) == 0;
            ::close(another_copy);
            return (taken ? 1 : 0) | static_cast<int>(file_hold(1)) << 1;
        };
        const int expected = (c.another_copy_may_take_it ? 1 : 0) | static_cast<int>(c.hold_after) << 1;
        errors.clear();
        EXPECT_EQ(exit_status_as(c.over_another ? nobody : root, write_back), expected);
        file_close(1);
        EXPECT_EQ(read_file("CLASS.PZF"), "puzzles");
    }
    ::chmod(dir().c_str(), 0755);
}

}  // namespace
}  // namespace lm::test
