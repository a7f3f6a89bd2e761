// Holding a file, and the working folder, against other copies of the program. "Another copy" is a
// second open of the same file or folder here: locks of separate opens exclude each other even in
// one process, as they do between processes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/hold.h"
#include "console/file/identity.h"
#include "console/machine.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

// An open of a file or folder of the test's own, as another copy of the program would hold it.
class OtherCopy {
public:
    explicit OtherCopy(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OtherCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    bool opened() const { return fd_ >= 0; }
    bool lock(int kind) { return ::flock(fd_, kind | LOCK_NB) == 0; }
    void unlock() { ::flock(fd_, LOCK_UN); }

private:
    int fd_;
};

class FileHoldTest : public ErrorsKeptTest {
protected:
    FileHoldTest() {
        write_file("CLASS.PZF", std::string(76, ' '));
    }
    bool open_class() { return file_open("CLASS.PZF", FileMode::Random, 1, 76); }
};

struct HoldCase {
    const char* what;
    int other_lock;  // 0: the other copy holds nothing
    bool read_only;  // this copy may only read the file
    FileHold expected;
};

TEST_F(FileHoldTest, AFileIsHeldByOneCopyOrSharedByCopiesThatOnlyRead) {
    const HoldCase cases[] = {
        {"nobody holds it", 0, false, FileHold::Held},
        {"another copy works on it", LOCK_EX, false, FileHold::HeldElsewhere},
        {"another copy only reads it", LOCK_SH, false, FileHold::HeldElsewhere},
        {"both only read it", LOCK_SH, true, FileHold::Held},
        {"this one only reads what another works on", LOCK_EX, true, FileHold::HeldElsewhere},
        {"this one only reads, nobody else holds it", 0, true, FileHold::Held},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        OtherCopy other(dir() / "CLASS.PZF");
        ASSERT_TRUE(other.opened());
        if (c.other_lock != 0) {
            ASSERT_TRUE(other.lock(c.other_lock));
        }
        machine.files().faults().open_read_only(c.read_only);
        ASSERT_TRUE(open_class());
        EXPECT_EQ(file_hold(1), c.expected);
        other.unlock();
        if (c.expected == FileHold::Held) {
            // What this copy holds keeps a working copy out, and lets copies that only read in
            // exactly when this one only reads too.
            EXPECT_FALSE(other.lock(LOCK_EX));
            EXPECT_EQ(other.lock(LOCK_SH), c.read_only);
        } else {
            EXPECT_TRUE(other.lock(LOCK_EX));  // the refused copy took nothing
        }
        other.unlock();
        file_close(1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileHoldTest, TheHoldEndsWithTheCloseAndWithARestartsCloseOfAll) {
    OtherCopy other(dir() / "CLASS.PZF");
    for (bool close_all : {false, true}) {
        SCOPED_TRACE(close_all ? "all files closed" : "file 1 closed");
        ASSERT_TRUE(open_class());
        ASSERT_EQ(file_hold(1), FileHold::Held);
        EXPECT_EQ(file_hold(1), FileHold::Held);  // holding it again changes nothing
        EXPECT_FALSE(other.lock(LOCK_EX));
        if (close_all)
            file_close_all();
        else
            file_close(1);
        EXPECT_TRUE(other.lock(LOCK_EX));
        other.unlock();
        // The same copy opens it again, as after a restart.
        ASSERT_TRUE(open_class());
        EXPECT_EQ(file_hold(1), FileHold::Held);
        file_close(1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileHoldTest, AFileWrittenBackUnderItsNameIsStillHeld) {
    ASSERT_TRUE(open_class());
    ASSERT_EQ(file_hold(1), FileHold::Held);
    fs::remove(dir() / "CLASS.PZF");
    ASSERT_TRUE(file_write_back(1));
    ASSERT_EQ(file_name_state(1), FileNameState::Same);
    OtherCopy other(dir() / "CLASS.PZF");
    ASSERT_TRUE(other.opened());
    EXPECT_FALSE(other.lock(LOCK_SH));
    file_close(1);
    EXPECT_TRUE(other.lock(LOCK_EX));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileHoldTest, ANumberNotOpenOrADeviceIsNotHeld) {
    EXPECT_EQ(file_hold(1), FileHold::NotHeld);
    ASSERT_TRUE(file_open("SCRN:", FileMode::Output, 2));
    EXPECT_EQ(file_hold(2), FileHold::NotHeld);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileHoldTest, TheFolderIsHeldUntilReleasedOrAllFilesAreClosed) {
    OtherCopy other(dir());
    ASSERT_TRUE(other.opened());
    for (bool close_all : {false, true}) {
        SCOPED_TRACE(close_all ? "all files closed" : "released");
        file_hold_folder();
        file_hold_folder();  // held already: nothing more to let go of later
        EXPECT_FALSE(other.lock(LOCK_EX));
        if (close_all)
            file_close_all();
        else
            file_release_folder();
        EXPECT_TRUE(other.lock(LOCK_EX));
        other.unlock();
    }
    file_release_folder();  // not held: nothing happens
    EXPECT_TRUE(errors.empty());
}

// A front end that, as the terminal and the window do, puts out the screen it was given only when
// the program waits (polls or pauses), and counts the screens it put out.
class ShowsCounted : public HeadlessFrontEnd {
public:
    void present(const Machine&) override { given_ = true; }
    void pause(Machine& machine, double seconds) override {
        put_out();
        HeadlessFrontEnd::pause(machine, seconds);
    }
    void on_empty_poll(Machine& machine, long idle_polls) override {
        put_out();
        HeadlessFrontEnd::on_empty_poll(machine, idle_polls);
    }
    int shown = 0;

private:
    void put_out() {
        if (given_) ++shown;
        given_ = false;
    }
    bool given_ = false;
};

// The hold is had at once from a free folder; from one that another copy keeps past the wait it
// is not had at all, after the screen was shown (the user sees why the program pauses), and
// the other copy's hold is untouched. Without the wait, it is one try.
TEST_F(FileHoldTest, AFolderKeptPastTheWaitIsNotHeldAndTheScreenShowsMeanwhile) {
    OtherCopy other(dir());
    ASSERT_TRUE(other.opened());
    ShowsCounted front_end;
    Machine waiting(front_end, dir().string());
    screen_print("Please wait.");

    EXPECT_TRUE(file_hold_folder());
    EXPECT_EQ(front_end.shown, 0);  // no wait, nothing shown before its time
    file_release_folder();

    ASSERT_TRUE(other.lock(LOCK_EX));
    EXPECT_FALSE(file_hold_folder());
    EXPECT_EQ(front_end.shown, 1);
    screen_print("Still waiting.");
    EXPECT_FALSE(file_hold_folder(false));  // one try, no wait
    EXPECT_EQ(front_end.shown, 1);
    file_release_folder();  // not held: nothing to let go of
    other.unlock();
    EXPECT_TRUE(other.lock(LOCK_EX));  // and nothing of it stayed held
    other.unlock();
    EXPECT_TRUE(errors.empty());
}

// The write test without the hold: made under a name of this copy's own and removed, whatever
// lies under the shared name (another copy's scratch file, a link) untouched.
TEST_F(FileHoldTest, TheWriteTestWithoutTheHoldKeepsOffTheSharedName) {
    write_file("TARGET.TXT", "keep me");
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link under the name" : "another copy's file under the name");
        if (link)
            fs::create_symlink("TARGET.TXT", dir() / "QZXJJXZQ.KXQ");
        else
            write_file("QZXJJXZQ.KXQ", "theirs");
        const std::vector<std::string> before = dir_entries();
        EXPECT_TRUE(file_test_folder_unheld("QZXJJXZQ.KXQ"));
        EXPECT_EQ(dir_entries(), before);
        EXPECT_EQ(read_file("QZXJJXZQ.KXQ"), link ? "keep me" : "theirs");
        EXPECT_EQ(read_file("TARGET.TXT"), "keep me");
        fs::remove(dir() / "QZXJJXZQ.KXQ");
    }
    EXPECT_EQ(machine.files().faults().count(FileOperation::Open), 2);
    EXPECT_TRUE(errors.empty());
}

// A scratch file goes only while its name still leads to the very file this copy made, and only
// under the folder's hold: another copy may have put its own file under the shared name since
// (while this one let go of the folder for the disk-error screen), or may be making it now.
TEST_F(FileHoldTest, AScratchFileIsRemovedOnlyWhileTheNameLeadsToTheFileMade) {
    enum class Then { Nothing, ReplacedByAnotherCopy, FolderKeptByAnotherCopy };
    const struct {
        const char* what;
        Then then;
        bool all_closed;  // removed by closing all files (a restart, the end) rather than by name
        bool removed;
    } cases[] = {
        {"left as made, removed by name", Then::Nothing, false, true},
        {"left as made, all files closed", Then::Nothing, true, true},
        {"another copy's file under the name, removed by name", Then::ReplacedByAnotherCopy, false, false},
        {"another copy's file under the name, all files closed", Then::ReplacedByAnotherCopy, true, false},
        {"the folder kept by another copy, removed by name", Then::FolderKeptByAnotherCopy, false, false},
        {"the folder kept by another copy, all files closed", Then::FolderKeptByAnotherCopy, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(file_open_scratch("FILENAME.XQZ", 2));
        file_close(2);
        ASSERT_TRUE(file_open("FILENAME.XQZ", FileMode::Input, 2));  // read back, still open
        file_release_folder();  // as for the disk-error screen
        OtherCopy other(dir());
        if (c.then == Then::ReplacedByAnotherCopy) {
            fs::remove(dir() / "FILENAME.XQZ");
            write_file("FILENAME.XQZ", "theirs");
        } else if (c.then == Then::FolderKeptByAnotherCopy) {
            ASSERT_TRUE(other.lock(LOCK_EX));
        }
        const std::string before = read_file("FILENAME.XQZ");
        if (c.all_closed) {
            file_close_all();
        } else {
            file_close(2);
            EXPECT_TRUE(file_remove_scratch("FILENAME.XQZ"));
        }
        EXPECT_EQ(fs::exists(dir() / "FILENAME.XQZ"), !c.removed);
        if (!c.removed) {
            EXPECT_EQ(read_file("FILENAME.XQZ"), before);
        }
        if (c.then == Then::FolderKeptByAnotherCopy) {
            other.unlock();
        } else {
            EXPECT_TRUE(other.lock(LOCK_EX));  // the hold taken for the removal was let go
            other.unlock();
        }
        fs::remove(dir() / "FILENAME.XQZ");
    }
    EXPECT_TRUE(errors.empty());
}

// A failing write test is reported as the scratch file's creation would be.
TEST_F(FileHoldTest, AFailingWriteTestWithoutTheHoldIsReported) {
    machine.files().faults().plan(FileOperation::Open, 1, ERR_DISK_FULL);
    EXPECT_FALSE(file_test_folder_unheld("QZXJJXZQ.KXQ"));
    EXPECT_FALSE(file_test_folder_unheld("BAD/NAME"));
    fs::remove_all(dir());  // the working folder is gone
    EXPECT_FALSE(file_test_folder_unheld("QZXJJXZQ.KXQ"));
    EXPECT_EQ(errors, (std::vector<int>{ERR_DISK_FULL, ERR_BAD_FILE_NAME, ERR_PATH_NOT_FOUND}));
}

}  // namespace
}  // namespace lm::test
