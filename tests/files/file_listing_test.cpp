// The puzzle-file listing: the write test, the directory command, the names read back and sorted,
// the older-file mode, and the disk-error screen on a failing step.
#include "files/file_listing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/hold.h"
#include "files_fixture.h"
#include "puzzle/restart.h"
#include "support/other_users.h"

namespace lm {
namespace {

using test::sp;

class FileListingTest : public test::FilesTest {
protected:
    bool list(int16_t count_in, const std::string& script = "") {
        count = count_in;
        keys(script);
        return run([&] { read_file_names(state, names, count); });
    }
    std::vector<std::string> listed() const { return {names.begin(), names.begin() + count}; }

    std::vector<std::string> names{"STALE"};
    int16_t count = 0;
};

TEST_F(FileListingTest, EmptyDirectoryGivesNoNamesAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(list(0));

    EXPECT_EQ(count, 0);
    EXPECT_EQ(names, std::vector<std::string>(66, ""));
    EXPECT_TRUE(dir_entries().empty());
    EXPECT_EQ(state.drive_prefix, "");
}

TEST_F(FileListingTest, PuzzleModeShowsThePleaseWaitBox) {
    ASSERT_TRUE(list(0));

    EXPECT_EQ(row(10), sp(17) + "╔" + test::rep("═", 43) + "╗ ▄");
    EXPECT_EQ(row(11), sp(17) + "║ Please wait while I read some file names. ║ █");
    EXPECT_EQ(row(12), sp(17) + "╚" + test::rep("═", 43) + "╝ █");
    EXPECT_EQ(row(13), sp(17) + test::rep("▀", 47));
    EXPECT_EQ(attr_at(1, 1), 0x7F);  // white on grey
    EXPECT_EQ(attr_at(11, 20), 0x1F);
    EXPECT_FALSE(machine.cursor_shape().visible);
}

TEST_F(FileListingTest, NamesComeBackUpperCaseWithoutExtensionSortedByByte) {
    for (const char* name : {"DELTA.PZF", "ALPHA.PZF", "CHARLIE.PZF", "ABCD.PZF", "ABC.PZF", "-X.PZF", "9A.PZF",
                             "_Z.PZF", "my.PZF", "README.TXT", "OLD.OPF", "TOOLONGNM.PZF"})
        write_file(name, "x");
    make_dir("FOLDER.PZF");
    const std::set<std::string> before = dir_entries();

    ASSERT_TRUE(list(5));

    EXPECT_EQ(listed(), (std::vector<std::string>{"-X", "9A", "ABC", "ABCD", "ALPHA", "CHARLIE", "DELTA", "MY", "_Z"}));
    EXPECT_EQ(names.size(), 66u);
    EXPECT_EQ(names[count], "");
    EXPECT_EQ(dir_entries(), before);  // both temporary files are gone again
}

TEST_F(FileListingTest, OlderFileModeListsOnlyOlderFilesAndDrawsNothing) {
    for (const char* name : {"B.OPF", "A.OPF", "PUZZLE.PZF"}) write_file(name, "x");

    ASSERT_TRUE(list(OLDER_FILE_MODE));

    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B"}));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), "") << "row " << r;
    EXPECT_EQ(dir_entries().size(), 3u);
}

TEST_F(FileListingTest, OlderFileModeWithoutOlderFilesGivesZero) {
    write_file("PUZZLE.PZF", "x");
    ASSERT_TRUE(list(OLDER_FILE_MODE));
    EXPECT_EQ(count, 0);
}

TEST_F(FileListingTest, KeepsTheFirst66NamesOfALongerListing) {
    for (int i = 0; i < 70; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.PZF", i);
        write_file(name, "x");
    }
    ASSERT_TRUE(list(0));

    EXPECT_EQ(count, 66);
    EXPECT_EQ(names.size(), 66u);
    EXPECT_EQ(names[0], "F00");
    EXPECT_EQ(names[65], "F65");
}

// ---- failures: the disk-error screen -------------------------------------------------------------

TEST_F(FileListingTest, UnwritableDirectoryShowsTheDiskErrorScreenAtTheWriteTest) {
    make_dir(WRITE_TEST_FILE_NAME);  // a directory of that name: the file cannot be created
    EXPECT_FALSE(list(0));

    EXPECT_EQ(machine.visible_page(), 2);
    EXPECT_EQ(text_at(3, 35, 10), "DISK ERROR");
    EXPECT_EQ(alerts(), 3);
}

TEST_F(FileListingTest, AnswerOneTriesTheWriteTestAgain) {
    write_file("ONE.PZF", "x");
    make_dir(WRITE_TEST_FILE_NAME);
    // First answer 1 while the fault lasts: the screen comes again. Then the fault is mended.
    on_snap([&] { remove_entry(WRITE_TEST_FILE_NAME); });
    ASSERT_TRUE(list(0, R"("1" SNAP "1")"));

    EXPECT_EQ(alerts(), 6);
    EXPECT_EQ(listed(), std::vector<std::string>{"ONE"});
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"ONE.PZF"}));
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_TRUE(machine.cursor_shape().visible);  // the handler shows it again
}

TEST_F(FileListingTest, AnswerTwoAtTheWriteTestEndsTheProgram) {
    make_dir(WRITE_TEST_FILE_NAME);
    ASSERT_TRUE(list(0, R"("2" SPACE)"));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_EQ(row(25), "Press any key to continue");
    EXPECT_FALSE(dir_entries().count(FILE_LISTING_NAME));
}

TEST_F(FileListingTest, AnswerThreeRestartsAndFourEnds) {
    make_dir(WRITE_TEST_FILE_NAME);
    keys(R"("3")");
    EXPECT_THROW(run([&] { read_file_names(state, names, count); }), RestartProgram);

    ASSERT_TRUE(list(0, R"("4" SPACE)"));
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(FileListingTest, FailingDirectoryCommandIsAskedAboutAndRepeated) {
    write_file("ONE.PZF", "x");
    make_dir(FILE_LISTING_NAME);  // the listing cannot be written
    on_snap([&] { remove_entry(FILE_LISTING_NAME); });
    ASSERT_TRUE(list(0, R"(SNAP "1")"));

    EXPECT_EQ(alerts(), 3);
    EXPECT_EQ(listed(), std::vector<std::string>{"ONE"});
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"ONE.PZF"}));
}

TEST_F(FileListingTest, AListingThatCannotBeOpenedNeverBringsTheScreenBackForEver) {
    // A drive prefix makes every name it is put in front of unusable: deleting the test file
    // fails (the listing goes on), then opening the listing fails; 1 lists again, 2 ends.
    state.drive_prefix = "Q:";
    ASSERT_TRUE(list(0, R"("1" "1" "2" SPACE)"));

    EXPECT_EQ(alerts(), 9);
    EXPECT_EQ(exit_status(), 0);
}

// Whatever lies under the two scratch names is never followed or waited on: the listing runs
// through, the file a link points at keeps its bytes, and neither scratch name stays behind.
TEST_F(FileListingTest, LinksAndPipesUnderTheScratchNamesAreNeverFollowed) {
    write_file("A.PZF", "puzzles");
    std::filesystem::create_symlink("A.PZF", dir() / WRITE_TEST_FILE_NAME);
    std::filesystem::create_symlink("A.PZF", dir() / FILE_LISTING_NAME);
    ASSERT_TRUE(list(0));
    EXPECT_EQ(listed(), std::vector<std::string>{"A"});
    EXPECT_EQ(read_file("A.PZF"), "puzzles");
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"A.PZF"}));

    ASSERT_EQ(::mkfifo((dir() / WRITE_TEST_FILE_NAME).c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((dir() / FILE_LISTING_NAME).c_str(), 0666), 0);
    ASSERT_TRUE(list(0));
    EXPECT_EQ(listed(), std::vector<std::string>{"A"});
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"A.PZF"}));
}

// Answers 3 and 4 leave the listing halfway; its scratch files go all the same.
TEST_F(FileListingTest, RestartingOrEndingOnTheDiskErrorScreenLeavesNoScratchFile) {
    for (const char* answer : {R"("1" "3")", R"("1" "4" SPACE)"}) {
        SCOPED_TRACE(answer);
        // The drive prefix makes deleting the test file and opening the listing fail after
        // both were made.
        state.drive_prefix = "Q:";
        keys(answer);
        try {
            run([&] { read_file_names(state, names, count); });
        } catch (const RestartProgram&) {
            file_close_all();  // as the start-up loop does before it starts over
        }
        EXPECT_TRUE(dir_entries().empty());
    }
}

// The folder is held against other copies of the program only while the scratch files are made,
// read and removed: never once the listing is over, and never while the disk-error screen waits
// for its user (the other copies would wait with it).
TEST_F(FileListingTest, TheFolderIsLetGoAfterTheListingAndWhileTheDiskErrorScreenWaits) {
    const auto folder_free = [&] {
        const int fd = ::open(dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
        return free;
    };
    write_file("A.PZF", "x");
    ASSERT_TRUE(list(0));
    EXPECT_TRUE(folder_free());

    std::filesystem::create_directory(dir() / "QZXJJXZQ.KXQ");  // the write test cannot be made
    ASSERT_FALSE(list(0));  // waiting on the disk-error screen
    EXPECT_NE(row(3).find("DISK ERROR"), std::string::npos) << screen();
    EXPECT_TRUE(folder_free());
}

// Another copy of the program that holds the folder and never lets go (stopped, or on a disk that
// hangs), in the middle of its own listing: its scratch files lie under the names every copy uses.
class FolderHeldElsewhere {
public:
    explicit FolderHeldElsewhere(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHeldElsewhere() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderHeldElsewhere(const FolderHeldElsewhere&) = delete;
    FolderHeldElsewhere& operator=(const FolderHeldElsewhere&) = delete;
    bool held() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

// A copy that keeps the folder past the wait blocks nobody for longer, and nothing of its work is
// touched: the listing goes on without the shared scratch names, in both modes, leaving nothing.
TEST_F(FileListingTest, AFolderHeldPastTheWaitIsListedWithoutTheOtherCopysScratchFiles) {
    for (const char* name : {"B.PZF", "A.PZF", "OLD.OPF"}) write_file(name, "x");
    write_file(FILE_LISTING_NAME, "OTHER.PZF\r\n");
    write_file(WRITE_TEST_FILE_NAME, "");
    const std::set<std::string> before = dir_entries();
    FolderHeldElsewhere other(dir());
    ASSERT_TRUE(other.held());

    struct Case {
        int16_t count_in;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{0, {"A", "B"}}, Case{OLDER_FILE_MODE, {"OLD"}}}) {
        SCOPED_TRACE(c.count_in);
        ASSERT_TRUE(list(c.count_in)) << screen();
        EXPECT_EQ(listed(), c.expected);
        EXPECT_EQ(alerts(), 0);
        EXPECT_EQ(read_file(FILE_LISTING_NAME), "OTHER.PZF\r\n");
        EXPECT_EQ(dir_entries(), before);  // the other copy's files as they were, none of ours left
    }
    for (const std::string& entry : front.log())
        EXPECT_NE(entry.rfind("shell", 0), 0u) << "a directory command into the shared listing file";
}

// A copy that keeps the folder past the wait costs a listing one wait, not one a step (the write
// test and the listing each take the folder), and that wait is the few seconds of the usual
// turn-taking, not one without end. Each wait begins with a pause through the machine (the user
// sees the please-wait box meanwhile), which moves the virtual clock: the listing's waits are
// counted by it, with no regard to the load of the machine.
TEST_F(FileListingTest, AFolderHeldElsewhereCostsAListingOneShortWait) {
    write_file("A.PZF", "x");
    const auto virtual_seconds = [&](const std::function<void()>& body) {
        const double start = front.clock();
        body();
        return front.clock() - start;
    };
    const double free_listing = virtual_seconds([&] { ASSERT_TRUE(list(0)); });

    FolderHeldElsewhere other(dir());
    ASSERT_TRUE(other.held());
    const double one_wait = virtual_seconds([&] { EXPECT_FALSE(file_hold_folder()); });
    ASSERT_GT(one_wait, 0);
    for (int16_t mode : {int16_t{0}, OLDER_FILE_MODE}) {
        SCOPED_TRACE(mode);
        const auto started = std::chrono::steady_clock::now();
        const double held_listing = virtual_seconds([&] { ASSERT_TRUE(list(mode)); });
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << "a wait without end";
        EXPECT_NEAR(held_listing - free_listing, one_wait, one_wait / 100) << "not one wait a listing";
        EXPECT_EQ(listed(), std::vector<std::string>(mode == 0 ? 1 : 0, "A"));
    }
}

// A scratch file left under a shared name by another user's copy, killed halfway: in a folder
// with the sticky bit this user may not remove it, so the listing keeps off the shared names, as
// without the hold, and lists cleanly, the leftover untouched; in a folder without it the
// leftover is cleared and the listing goes as usual.
TEST_F(FileListingTest, AnotherUsersLeftoverInAStickyFolderNeverStopsAListing) {
    const auto users = test::other_users();
    if (!users) GTEST_SKIP() << test::NEEDS_OTHER_USERS;
    write_file("A.PZF", "x");
    for (const mode_t folder_mode : {mode_t{01777}, mode_t{0777}}) {
        for (const std::string& leftover : {FILE_LISTING_NAME, WRITE_TEST_FILE_NAME}) {
            SCOPED_TRACE(leftover + (folder_mode == 01777 ? " sticky" : " not sticky"));
            write_file(leftover, "OTHER.PZF\r\n");
            ASSERT_EQ(::chown((dir() / leftover).c_str(), users->owner.uid, users->owner.gid), 0);
            ASSERT_EQ(::chmod(dir().c_str(), folder_mode), 0);
            // What the other user's listing found: 0 the one name, no alert; 1 a disk error.
            const int status = test::exit_status_as(users->writer, [&] {
                if (!list(0)) return 1;
                return listed() == std::vector<std::string>{"A"} && alerts() == 0 ? 0 : 2;
            });
            EXPECT_EQ(status, 0);
            if (folder_mode == 01777) {
                EXPECT_EQ(dir_entries(), (std::set<std::string>{"A.PZF", leftover}));
                EXPECT_EQ(read_file(leftover), "OTHER.PZF\r\n");
            } else {
                EXPECT_EQ(dir_entries(), (std::set<std::string>{"A.PZF"}));
            }
            ::chmod(dir().c_str(), 0755);
            remove_entry(leftover);
        }
    }
}

// Without the hold the write test and the listing still report a failure on the disk-error
// screen, and answer 1 tries them again.
TEST_F(FileListingTest, WithoutTheHoldAFailingStepIsAskedAboutAndRepeated) {
    write_file("ONE.PZF", "x");
    FolderHeldElsewhere other(dir());
    ASSERT_TRUE(other.held());
    machine.files().faults().plan(FileOperation::Open, 1, ERR_DISK_FULL);
    ASSERT_TRUE(list(0, R"(SNAP "1")"));

    EXPECT_EQ(alerts(), 3);
    EXPECT_EQ(listed(), std::vector<std::string>{"ONE"});
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"ONE.PZF"}));
}

}  // namespace
}  // namespace lm
