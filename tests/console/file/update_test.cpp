// Changing a file that other copies of the program change too: the change is made to what the
// file holds at that moment, under a lock they all take.
#include "console/file/update.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console/console.h"
#include "console/file/io.h"
#include "support/console_fixture.h"
#include "support/other_users.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

class FileUpdateTest : public ErrorsKeptTest {
protected:
    // The change that adds `more` to whatever the file holds, counting the times it is asked.
    FileUpdate adding(const std::string& more) {
        return {"USERWORD.DAT", 100, [this, more](const std::string& now) {
                    seen.push_back(now);
                    return std::optional<std::string>(now + more);
                }};
    }
    ino_t inode(const std::string& name) const {
        struct stat info {};
        return ::lstat((dir() / name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    std::vector<std::string> seen;  // what the change was given, each time
};

TEST_F(FileUpdateTest, TheChangeIsMadeToWhatIsUnderTheName) {
    const struct {
        const char* what;
        std::function<void()> make;
        std::string seen;          // what the change is given
        const char* changed_name;  // the file that holds the change
        std::vector<std::string> entries;
    } cases[] = {
        {"no file", [] {}, "", "USERWORD.DAT", {"USERWORD.DAT"}},
        {"a file", [this] { write_file("USERWORD.DAT", "A."); }, "A.", "USERWORD.DAT", {"USERWORD.DAT"}},
        {"a file whose name differs in case", [this] { write_file("userword.dat", "A."); }, "A.", "userword.dat",
         {"userword.dat"}},
        // The link is replaced by a file of our own; what it leads to is never written.
        {"a link to a file",
         [this] {
             write_file("THEIRS.DAT", "A.");
             fs::create_symlink("THEIRS.DAT", dir() / "USERWORD.DAT");
         },
         "A.", "USERWORD.DAT", {"THEIRS.DAT", "USERWORD.DAT"}},
        {"a link that leads nowhere", [this] { fs::create_symlink("GONE.DAT", dir() / "USERWORD.DAT"); }, "",
         "USERWORD.DAT", {"USERWORD.DAT"}},
    };
    for (const auto& c : cases) {
        for (const std::string& entry : dir_entries()) fs::remove(dir() / entry);
        seen.clear();
        c.make();
        EXPECT_EQ(file_update(adding("B.")), FileUpdateOutcome::Changed) << c.what;
        EXPECT_EQ(seen, std::vector<std::string>{c.seen}) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir() / c.changed_name))) << c.what;
        EXPECT_EQ(read_file(c.changed_name), c.seen + "B.") << c.what;
        EXPECT_EQ(dir_entries(), c.entries) << c.what;
        if (fs::exists(dir() / "THEIRS.DAT")) {
            EXPECT_EQ(read_file("THEIRS.DAT"), "A.") << c.what;
        }
        EXPECT_TRUE(errors.empty()) << c.what;
    }
}

TEST_F(FileUpdateTest, AChangeThatAsksForNothingWritesNothing) {
    write_file("USERWORD.DAT", "A.");
    const ino_t before = inode("USERWORD.DAT");
    const FileUpdate nothing{"USERWORD.DAT", 100, [](const std::string&) { return std::optional<std::string>(); }};
    EXPECT_EQ(file_update(nothing), FileUpdateOutcome::LeftAlone);
    EXPECT_EQ(inode("USERWORD.DAT"), before);
    EXPECT_EQ(read_file("USERWORD.DAT"), "A.");
    fs::remove(dir() / "USERWORD.DAT");
    EXPECT_EQ(file_update(nothing), FileUpdateOutcome::LeftAlone);
    EXPECT_TRUE(dir_entries().empty());
}

// Another copy makes the file after this one found none, before this one's new file has the name:
// the new file does not take the name over it, and the change is made again to what it holds.
TEST_F(FileUpdateTest, AFileMadeMeanwhileIsChangedInsteadOfReplaced) {
    const FileUpdate update{"USERWORD.DAT", 100, [this](const std::string& now) {
                                seen.push_back(now);
                                if (seen.size() == 1) write_file("USERWORD.DAT", "Z.");
                                return std::optional<std::string>(now + "B.");
                            }};
    EXPECT_EQ(file_update(update), FileUpdateOutcome::Changed);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "Z."}));
    EXPECT_EQ(read_file("USERWORD.DAT"), "Z.B.");
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});
}

// Another copy holds the file while it puts its new version in place: this copy waits for it, then
// finds the name leads to another file, and changes that one.
TEST_F(FileUpdateTest, WaitsForAnotherCopyAndChangesTheFileItPutInPlace) {
    write_file("USERWORD.DAT", "A.");
    const std::string path = (dir() / "USERWORD.DAT").string();
    const int other_copy = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other_copy, 0);
    ASSERT_EQ(::flock(other_copy, LOCK_EX), 0);
    int told[2];
    ASSERT_EQ(::pipe(told), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(other_copy);  // the lock belongs to the other copy alone
        FileUpdate update = adding("B.");
        update.waiting = [&] { (void)!::write(told[1], "w", 1); };
        std::_Exit(file_update(update) == FileUpdateOutcome::Changed ? 0 : 1);
    }
    ::close(told[1]);
    // The child says when it starts to wait (a hang of the child ends the read with nothing).
    pollfd waiting{told[0], POLLIN, 0};
    char byte = 0;
    const bool waited = ::poll(&waiting, 1, 60'000) == 1 && ::read(told[0], &byte, 1) == 1;
    EXPECT_TRUE(waited) << "the change did not wait for the lock";
    write_file("USERWORD.DAT.new", "A.Z.");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ::close(other_copy);
    ::close(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file("USERWORD.DAT"), "A.Z.B.");
}

// What the change must hold is held by another program for longer than a change waits: the file,
// or the folder for a link that leads nowhere. The wait is shown once, then given up with its
// error, nothing read or written; an end asked for meanwhile ends it at once, with no error.
TEST_F(FileUpdateTest, AHoldThatLastsIsWaitedForAWhileOrUntilAnEndIsAsked) {
    const struct {
        const char* what;
        bool link;        // USERWORD.DAT is a link that leads nowhere (the folder is held), not a file
        bool end_asked;   // an end is asked for as the wait is shown
        FileUpdateOutcome outcome;
        std::vector<int> errors;
    } cases[] = {
        {"a file held", false, false, FileUpdateOutcome::FileBusy, {ERR_PERMISSION_DENIED}},
        {"a folder held", true, false, FileUpdateOutcome::FolderBusy, {ERR_PERMISSION_DENIED}},
        {"a file held, an end asked for", false, true, FileUpdateOutcome::EndAsked, {}},
        {"a folder held, an end asked for", true, true, FileUpdateOutcome::EndAsked, {}},
    };
    for (const auto& c : cases) {
        for (const std::string& entry : dir_entries()) fs::remove(dir() / entry);
        errors.clear();
        seen.clear();
        if (c.link)
            fs::create_symlink("GONE.DAT", dir() / "USERWORD.DAT");
        else
            write_file("USERWORD.DAT", "A.");
        const fs::path held = c.link ? dir() : dir() / "USERWORD.DAT";
        // Another open of it: its lock is another program's to this copy.
        const int other = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0) << c.what;
        ASSERT_EQ(::flock(other, LOCK_EX), 0) << c.what;
        int shown = 0;
        FileUpdate update = adding("B.");
        update.waiting = [&] {
            ++shown;
            if (c.end_asked) machine.request_quit(143, true);
        };
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(file_update(update), c.outcome) << c.what;
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        ::close(other);
        EXPECT_EQ(shown, 1) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
        EXPECT_TRUE(seen.empty()) << c.what;
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"}) << c.what;
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir() / "USERWORD.DAT"))) << c.what;
        } else {
            EXPECT_EQ(read_file("USERWORD.DAT"), "A.") << c.what;
        }
        if (c.end_asked) {
            EXPECT_LT(waited, FILE_UPDATE_WAIT_SECONDS / 2) << c.what;
        } else {
            EXPECT_GE(waited, FILE_UPDATE_WAIT_SECONDS * 0.9) << c.what;
        }
        EXPECT_LT(waited, 60) << c.what << ": the wait has no bound";
    }
}

// A front end that takes an end request during the program's pauses, as the terminal and the
// window do when a signal comes: asked at the pause numbered `ask_at`.
class EndAskedInPause : public HeadlessFrontEnd {
public:
    explicit EndAskedInPause(int ask_at) : ask_at_(ask_at) {}
    void pause(Machine& machine, double seconds) override {
        HeadlessFrontEnd::pause(machine, seconds);
        if (++pauses == ask_at_) machine.request_quit(129, true);
    }
    int pauses = 0;

private:
    int ask_at_;
};

// The waiting goes through the machine's pauses, where a front end takes an end request: the wait
// ends at the pause that brought it.
TEST_F(FileUpdateTest, AnEndAskedForInAPauseOfTheWaitEndsIt) {
    write_file("USERWORD.DAT", "A.");
    const int other = ::open((dir() / "USERWORD.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EndAskedInPause ending(3);
    FileUpdateOutcome outcome = FileUpdateOutcome::Changed;
    {
        Machine own(ending, dir().string());
        outcome = file_update(adding("B."));
    }
    ::close(other);
    EXPECT_EQ(outcome, FileUpdateOutcome::EndAsked);
    EXPECT_EQ(ending.pauses, 3);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(read_file("USERWORD.DAT"), "A.");
}

// Each file operation of a change counts, and one that fails stops it with its error, the file as
// it was: the read (its opening and reading) and the new version's opening, writing and closing.
TEST_F(FileUpdateTest, AFailingStepStopsTheChangeAndLeavesTheFile) {
    const struct {
        FileOperation operation;
        long nth;
        FileUpdateOutcome outcome;
    } cases[] = {
        {FileOperation::Open, 1, FileUpdateOutcome::NotRead},    {FileOperation::Read, 1, FileUpdateOutcome::NotRead},
        {FileOperation::Open, 2, FileUpdateOutcome::NotWritten}, {FileOperation::Write, 1, FileUpdateOutcome::NotWritten},
        {FileOperation::Close, 1, FileUpdateOutcome::NotWritten},
    };
    write_file("USERWORD.DAT", "A.");
    const ino_t before = inode("USERWORD.DAT");
    for (const auto& c : cases) {
        errors.clear();
        machine.files().faults().plan(c.operation, c.nth, ERR_DISK_FULL);
        EXPECT_EQ(file_update(adding("B.")), c.outcome) << static_cast<int>(c.operation) << " " << c.nth;
        machine.files().faults().clear();
        EXPECT_EQ(errors, std::vector<int>{ERR_DISK_FULL}) << static_cast<int>(c.operation) << " " << c.nth;
        EXPECT_EQ(read_file("USERWORD.DAT"), "A.");
        EXPECT_EQ(inode("USERWORD.DAT"), before);
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});
    }
}

// Another user's file in a shared folder is written in place: the new bytes go over the old ones,
// padded up to the old length with filler, and the file is then cut to them.
TEST_F(FileUpdateTest, AnotherUsersFileIsChangedInPlaceToTheNewBytesAlone) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const struct {
        std::string old_bytes;
        std::string new_bytes;
    } cases[] = {
        {"GNU.ZEBUQ.XXBUQ.\r\n", "GNU.ZEBUQ.\r\n"},
        {"GNU.\r\n", "GNU.ZEBUQ.\r\n"},
    };
    ::chmod(dir().c_str(), 0777);
    for (const auto& c : cases) {
        write_file("USERWORD.DAT", c.old_bytes);
        const std::string path = (dir() / "USERWORD.DAT").string();
        ASSERT_EQ(::chown(path.c_str(), users->owner.uid, users->owner.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        const ino_t before = inode("USERWORD.DAT");
        const int status = exit_status_as(users->writer, [&] {
            const FileUpdate update{"USERWORD.DAT", 100, [&](const std::string& now) {
                                        return now == c.old_bytes ? std::optional<std::string>(c.new_bytes)
                                                                  : std::nullopt;
                                    }};
            return file_update(update) == FileUpdateOutcome::Changed && errors.empty() ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << c.old_bytes;
        EXPECT_EQ(read_file("USERWORD.DAT"), c.new_bytes);
        EXPECT_EQ(inode("USERWORD.DAT"), before);
        EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});
        fs::remove(dir() / "USERWORD.DAT");
    }
    ::chmod(dir().c_str(), 0755);
}

// Another user's file, written in place, is put under the name in place of the one this copy read
// while it makes its change (another copy renamed its new version in): the new bytes would go over
// a file whose words they lack, so the change is made again, to what that file holds.
TEST_F(FileUpdateTest, AFileWrittenInPlaceIsTheOneReadOrTheChangeIsMadeAgain) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    ::chmod(dir().c_str(), 0777);
    for (const char* name : {"USERWORD.DAT", "NEXT.DAT"}) {
        write_file(name, name == std::string("NEXT.DAT") ? "Z." : "A.");
        const std::string path = (dir() / name).string();
        ASSERT_EQ(::chown(path.c_str(), users->owner.uid, users->owner.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }
    const int status = exit_status_as(users->writer, [&] {
        const FileUpdate update{"USERWORD.DAT", 100, [&](const std::string& now) {
                                    seen.push_back(now);
                                    if (seen.size() == 1) fs::rename(dir() / "NEXT.DAT", dir() / "USERWORD.DAT");
                                    return std::optional<std::string>(now + "B.");
                                }};
        const bool changed = file_update(update) == FileUpdateOutcome::Changed && errors.empty();
        return changed && seen == std::vector<std::string>{"A.", "Z."} ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file("USERWORD.DAT"), "Z.B.");
    EXPECT_EQ(dir_entries(), std::vector<std::string>{"USERWORD.DAT"});
    ::chmod(dir().c_str(), 0755);
}


// ---- a file of records, changed in place ----

class RecordFileUpdateTest : public FileUpdateTest {
protected:
    // The update of MAPS.DAT, its name made its own with `new_file` when given; `change` is asked
    // each time, and what it was given is kept.
    RecordFileUpdate records(std::optional<std::string> new_file,
                             std::function<std::optional<RecordChange>(const HeldRecords&)> change) {
        RecordFileUpdate update;
        update.name = "MAPS.DAT";
        update.read_max = 4;
        update.new_file = std::move(new_file);
        update.change = [this, change](const HeldRecords& held) {
            seen.push_back(held.bytes);
            made_here.push_back(held.made_here);
            return change(held);
        };
        return update;
    }
    static std::optional<RecordChange> nothing(const HeldRecords&) { return std::nullopt; }
    std::vector<bool> made_here;
};

// The name is made the file's own before the change: what a link led to is kept (up to what is
// read), its target never touched; a link that leads nowhere and a free name get the new file's
// bytes, made by this update; a link to what cannot be read (a pipe, a folder) and a folder stay
// and are reported; a plain file is changed as it is.
TEST_F(RecordFileUpdateTest, TheNameIsMadeTheFilesOwnFirst) {
    const struct {
        const char* what;
        std::function<void()> make;
        FileUpdateOutcome outcome;
        std::string file;  // what MAPS.DAT holds then; "" for a name that is no plain file
        bool made;         // the update made the file
        bool error;
    } cases[] = {
        {"a link to a file",
         [this] {
             write_file("maps.dat", "0123456789");
             fs::create_symlink("maps.dat", dir() / "MAPS.DAT");
         },
         FileUpdateOutcome::LeftAlone, "0123", false, false},
        {"a link that leads nowhere", [this] { fs::create_symlink("nowhere.dat", dir() / "MAPS.DAT"); },
         FileUpdateOutcome::LeftAlone, "NEW", true, false},
        {"nothing", [] {}, FileUpdateOutcome::LeftAlone, "NEW", true, false},
        {"a plain file", [this] { write_file("MAPS.DAT", "plain"); }, FileUpdateOutcome::LeftAlone, "plain", false,
         false},
        {"a link to a pipe",
         [this] {
             ASSERT_EQ(::mkfifo((dir() / "pipe").c_str(), 0666), 0);
             fs::create_symlink("pipe", dir() / "MAPS.DAT");
         },
         FileUpdateOutcome::NotRead, "", false, true},
        {"a link to a folder",
         [this] {
             fs::create_directory(dir() / "folder");
             fs::create_symlink("folder", dir() / "MAPS.DAT");
         },
         FileUpdateOutcome::NotRead, "", false, true},
        {"a folder", [this] { fs::create_directory(dir() / "MAPS.DAT"); }, FileUpdateOutcome::NotRead, "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& entry : dir_entries()) fs::remove_all(dir() / entry);
        errors.clear();
        seen.clear();
        made_here.clear();
        c.make();
        const std::vector<std::string> before = dir_entries();
        const RecordFileUpdateResult result = file_update_records(records("NEW", nothing));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.made.has_value(), c.made);
        EXPECT_EQ(errors.empty(), !c.error);
        if (c.file.empty()) {
            EXPECT_TRUE(seen.empty());
            EXPECT_EQ(dir_entries(), before);  // the link, or the folder, stays
            continue;
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir() / "MAPS.DAT")));
        EXPECT_EQ(read_file("MAPS.DAT"), c.file);
        EXPECT_EQ(seen, std::vector<std::string>{c.file.substr(0, 4)});
        EXPECT_EQ(made_here, std::vector<bool>{c.made});
        if (result.made) {
            EXPECT_EQ(result.made->st_ino, inode("MAPS.DAT"));
        }
        if (fs::exists(dir() / "maps.dat")) {
            EXPECT_EQ(read_file("maps.dat"), "0123456789");
        }
        EXPECT_FALSE(fs::exists(dir() / "nowhere.dat"));
    }
}

// Without a new file, nothing but a plain file of its own is touched: a free name stays free, a
// link stays a link, and the change is never asked.
TEST_F(RecordFileUpdateTest, WithoutANewFileOnlyAPlainFileIsChanged) {
    for (const bool link : {false, true}) {
        for (const std::string& entry : dir_entries()) fs::remove_all(dir() / entry);
        seen.clear();
        if (link) {
            write_file("maps.dat", "0123");
            fs::create_symlink("maps.dat", dir() / "MAPS.DAT");
        }
        const std::vector<std::string> before = dir_entries();
        const RecordChange remove{{}, true};
        EXPECT_EQ(file_update_records(records(std::nullopt, [&](const HeldRecords&) { return remove; })).outcome,
                  FileUpdateOutcome::LeftAlone)
            << link;
        EXPECT_TRUE(seen.empty()) << link;
        EXPECT_EQ(dir_entries(), before) << link;
        EXPECT_TRUE(errors.empty()) << link;
    }
}

// The writes go over the file held, in their order, each in one write: the file keeps its inode
// and every byte no write reaches. A removal takes the name of that very file.
TEST_F(RecordFileUpdateTest, WritesGoInPlaceAndARemovalTakesTheName) {
    write_file("MAPS.DAT", "0123456789");
    const ino_t before = inode("MAPS.DAT");
    const RecordChange change{{{6, "AB"}, {0, "x"}, {8, "CDE"}}, false};
    auto update = records("NEW", [&](const HeldRecords& held) {
        EXPECT_EQ(held.file.st_ino, before);
        return std::optional<RecordChange>(change);
    });
    update.read_max = 100;
    EXPECT_EQ(file_update_records(update).outcome, FileUpdateOutcome::Changed);
    EXPECT_EQ(read_file("MAPS.DAT"), "x12345ABCDE");
    EXPECT_EQ(inode("MAPS.DAT"), before);
    EXPECT_TRUE(errors.empty());

    const RecordChange remove{{}, true};
    EXPECT_EQ(file_update_records(records(std::nullopt, [&](const HeldRecords&) { return remove; })).outcome,
              FileUpdateOutcome::Changed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "MAPS.DAT")));
    EXPECT_TRUE(errors.empty());
}

// A write that fails stops the change with its cause: the writes before it are in the file, none
// after it.
TEST_F(RecordFileUpdateTest, AFailingWriteStopsTheChangeWithItsCause) {
    write_file("MAPS.DAT", "0123456789");
    machine.files().faults().plan(FileOperation::Write, 2, ERR_DISK_FULL);
    const RecordChange change{{{0, "A"}, {1, "B"}, {2, "C"}}, false};
    EXPECT_EQ(file_update_records(records(std::nullopt, [&](const HeldRecords&) { return change; })).outcome,
              FileUpdateOutcome::NotWritten);
    EXPECT_EQ(read_file("MAPS.DAT"), "A123456789");
    EXPECT_EQ(errors, std::vector<int>{ERR_DISK_FULL});
}

// A change that fails after this update made the file is cleaned up by a removal of that very file,
// which gives the name back as the update found it: a link that led nowhere again, leading where it
// led (under the folder's hold, which a program that keeps it past the wait holds off), or nothing;
// never another file put under the name meanwhile; nothing left beside it.
TEST_F(RecordFileUpdateTest, ARemovalOfTheFileMadeGivesTheNameBackAsItWas) {
    const struct {
        const char* what;
        bool link;             // MAPS.DAT is a link that leads nowhere, else nothing
        bool other_meanwhile;  // another file is put under the name as the removal is asked for
        bool folder_held;      // another program holds the folder
        FileUpdateOutcome outcome;
        std::vector<int> errors;  // the failed write's, then the removal's
    } cases[] = {
        {"a link that leads nowhere", true, false, false, FileUpdateOutcome::Changed, {ERR_DISK_FULL}},
        {"a free name", false, false, false, FileUpdateOutcome::Changed, {ERR_DISK_FULL}},
        {"a link, another file put there meanwhile", true, true, false, FileUpdateOutcome::LeftAlone,
         {ERR_DISK_FULL}},
        {"a link, the folder held", true, false, true, FileUpdateOutcome::FolderBusy,
         {ERR_DISK_FULL, ERR_PERMISSION_DENIED}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& entry : dir_entries()) fs::remove_all(dir() / entry);
        errors.clear();
        if (c.link) fs::create_symlink("nowhere.dat", dir() / "MAPS.DAT");
        const std::optional<struct stat> made = file_update_records(records("NEW", nothing)).made;
        ASSERT_TRUE(made.has_value());
        machine.files().faults().plan(FileOperation::Write, 1, ERR_DISK_FULL);
        const RecordChange write{{{0, "x"}}, false};
        EXPECT_EQ(file_update_records(records(std::nullopt, [&](const HeldRecords&) { return write; })).outcome,
                  FileUpdateOutcome::NotWritten);
        machine.files().faults().clear();

        const int other = c.folder_held ? ::open(dir().c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.folder_held) {
            ASSERT_EQ(::flock(other, LOCK_EX), 0);
        }
        auto removal = records(std::nullopt, [&](const HeldRecords& held) -> std::optional<RecordChange> {
            if (!same_file(held.file, *made)) return std::nullopt;
            if (c.other_meanwhile) {
                write_file("OTHER.DAT", "OTHER");
                fs::rename(dir() / "OTHER.DAT", dir() / "MAPS.DAT");
            }
            return RecordChange{{}, true};
        });
        removal.wait_seconds = 0.2;
        EXPECT_EQ(file_update_records(removal).outcome, c.outcome);
        if (other >= 0) ::close(other);

        EXPECT_EQ(errors, c.errors);
        const auto status = fs::symlink_status(dir() / "MAPS.DAT");
        if (c.other_meanwhile || c.folder_held) {
            EXPECT_TRUE(fs::is_regular_file(status));
            EXPECT_EQ(read_file("MAPS.DAT"), c.other_meanwhile ? "OTHER" : "NEW");
        } else if (c.link) {
            std::error_code no_link;
            EXPECT_EQ(fs::read_symlink(dir() / "MAPS.DAT", no_link).string(), "nowhere.dat")
                << "no link: " << no_link.message();
        }
        EXPECT_EQ(dir_entries(), c.link || c.other_meanwhile ? std::vector<std::string>{"MAPS.DAT"}
                                                             : std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(dir() / "nowhere.dat"));
    }
}

// Another program holds the file past the wait the update gives: refused as busy, nothing changed.
TEST_F(RecordFileUpdateTest, AFileHeldPastTheWaitIsLeftAlone) {
    write_file("MAPS.DAT", "0123");
    const int other = ::open((dir() / "MAPS.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    const RecordChange remove{{}, true};
    auto update = records("NEW", [&](const HeldRecords&) { return remove; });
    update.wait_seconds = 0.2;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(file_update_records(update).outcome, FileUpdateOutcome::FileBusy);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ::close(other);
    EXPECT_GE(waited, 0.2);
    EXPECT_LT(waited, FILE_UPDATE_WAIT_SECONDS);  // the update's own limit, not the default
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(read_file("MAPS.DAT"), "0123");
    EXPECT_EQ(errors, std::vector<int>{ERR_PERMISSION_DENIED});
}

}  // namespace
}  // namespace lm::test
