// Files under numbers: random access with record views, sequential text, devices, names, errors.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/beside.h"
#include "console/file/create.h"
#include "console/file/identity.h"
#include "console/file/replace.h"
#include "console/file/numbered.h"
#include "console/machine.h"
#include "console/output_buffer.h"
#include "support/console_fixture.h"
#include "support/other_users.h"
#include "support/refused_calls.h"

namespace lm::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// Every failure goes to a quiet handler that notes its error number, so each test sees exactly
// which errors its steps raised.
class FilesTest : public ErrorsKeptTest {
protected:
    bool exists(const std::string& name) const { return fs::exists(dir() / name); }
};

// ---- random access -----------------------------------------------------------------------------

TEST_F(FilesTest, RandomOpenOfMissingFileCreatesItEmptyAndReadsNulBytes) {
    ASSERT_TRUE(file_open("NEW.DAT", FileMode::Random, 1, 6));
    EXPECT_TRUE(exists("NEW.DAT"));
    EXPECT_EQ(file_lof(1), 0);
    FileField field = file_field_add(1, 6);
    EXPECT_TRUE(file_get_record(1, 3));
    EXPECT_EQ(field.get(), std::string(6, '\0'));
    EXPECT_TRUE(file_eof(1));
    file_close(1);
    EXPECT_EQ(read_file("NEW.DAT"), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, RecordReadPartlyPastTheEndIsFilledWithNul) {
    write_file("DATA.DAT", "ABCDEFGHIJKLMNO");
    ASSERT_TRUE(file_open("DATA.DAT", FileMode::Random, 1, 10));
    FileField record = file_field_add(1, 10);
    ASSERT_TRUE(file_get_record(1, 1));
    EXPECT_EQ(record.get(), "ABCDEFGHIJ");
    EXPECT_FALSE(file_eof(1));
    ASSERT_TRUE(file_get_record(1, 2));
    EXPECT_EQ(record.get(), "KLMNO"s + std::string(5, '\0'));
    EXPECT_TRUE(file_eof(1));
    ASSERT_TRUE(file_get_record(1, 9));
    EXPECT_EQ(record.get(), std::string(10, '\0'));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, FieldViewsLieOneAfterAnotherAndIntegersAreLittleEndian) {
    ASSERT_TRUE(file_open("REC.DAT", FileMode::Random, 1, 10));
    FileField name = file_field_add(1, 4);
    FileField count = file_field_add(1, 2);
    FileField rest = file_field_add(1, 4);
    EXPECT_EQ(name.offset(), 0);
    EXPECT_EQ(count.offset(), 4);
    EXPECT_EQ(rest.offset(), 6);

    name.lset("AB");         // padded with blanks
    count.set_int16(-2);     // FE FF
    rest.lset("WXYZ-CUT");   // cut to the view
    ASSERT_TRUE(file_put_record(1, 2));
    count.set_int16(258);    // 02 01
    ASSERT_TRUE(file_put_record(1, 1));
    file_close(1);
    EXPECT_EQ(read_file("REC.DAT"), "AB  \x02\x01WXYZ"s + "AB  \xFE\xFFWXYZ"s);

    ASSERT_TRUE(file_open("REC.DAT", FileMode::Random, 2, 10));
    FileField whole = file_field_add(2, 10);
    FileField number = file_field_at(2, 4, 2);
    ASSERT_TRUE(file_get_record(2, 2));
    EXPECT_EQ(number.get_int16(), -2);
    EXPECT_EQ(whole.get().substr(0, 4), "AB  ");
    ASSERT_TRUE(file_get_record(2, 1));
    EXPECT_EQ(number.get_int16(), 258);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, RecordViewErrors) {
    ASSERT_TRUE(file_open("REC.DAT", FileMode::Random, 1, 8));
    file_field_add(1, 6);
    FileField too_far = file_field_add(1, 3);  // 9 bytes in an 8-byte record
    EXPECT_EQ(too_far.width(), 0);
    file_field_at(1, 7, 2);
    EXPECT_FALSE(file_get_record(1, 0));
    EXPECT_EQ(errors, (std::vector<int>{ERR_FIELD_OVERFLOW, ERR_FIELD_OVERFLOW, ERR_BAD_RECORD_NUMBER}));
}

// ---- sequential files --------------------------------------------------------------------------

TEST_F(FilesTest, SequentialOpenOfMissingFileIsFileNotFoundAndCreatesNothing) {
    EXPECT_FALSE(file_open("MISSING.TXT", FileMode::Input, 2));
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_NOT_FOUND});
    EXPECT_FALSE(file_is_open(2));
    EXPECT_TRUE(fs::is_empty(dir()));
    EXPECT_FALSE(file_exists("MISSING.TXT"));
}

TEST_F(FilesTest, OutputEndsLinesWithCrLfAndTabsToColumns) {
    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3));
    file_print(3, "AB", false);
    file_tab(3, 6);
    file_print(3, "C");
    file_print(3, "ABCDEFG", false);
    file_tab(3, 3);  // already past column 3: the blanks go on the next line
    file_print(3, "X");
    file_close(3);
    EXPECT_EQ(read_file("OUT.TXT"), "AB   C\r\nABCDEFG\r\n  X\r\n");

    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Append, 3));
    file_print(3, "MORE");
    file_close(3);
    EXPECT_EQ(read_file("OUT.TXT"), "AB   C\r\nABCDEFG\r\n  X\r\nMORE\r\n");

    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3));  // output empties the file
    file_close(3);
    EXPECT_EQ(read_file("OUT.TXT"), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, InputItemsAreCommaOrLineSeparatedAndQuotedItemsLoseTheirQuotes) {
    // CTRL+Z ends a DOS text file: what follows it is not read.
    write_file("IN.TXT", "  ALPHA,\"B, with comma\" , GAMMA\r\n\"quoted\"junk,LAST\r\n\r\nLF\nEND\x1Ajunk");
    ASSERT_TRUE(file_open("IN.TXT", FileMode::Input, 2));
    std::vector<std::string> items;
    while (!file_eof(2)) {
        std::string item;
        ASSERT_TRUE(file_input_text(2, item));
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"ALPHA", "B, with comma", "GAMMA", "quoted", "LAST", "",
                                                "LF", "END"}));
    std::string item = "unchanged";
    EXPECT_FALSE(file_input_text(2, item));
    EXPECT_EQ(errors, std::vector<int>{ERR_INPUT_PAST_END});
}

TEST_F(FilesTest, LineInputReadsWholeLines) {
    write_file("WORDS.TXT", "CAT.DOG., with comma\r\nsecond\nthird");
    EXPECT_TRUE(file_exists("WORDS.TXT"));
    ASSERT_TRUE(file_open("WORDS.TXT", FileMode::Input, 4));
    EXPECT_EQ(file_lof(4), 34);
    std::string line;
    std::vector<std::string> lines;
    while (!file_eof(4) && file_line_input(4, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"CAT.DOG., with comma", "second", "third"}));
    EXPECT_FALSE(file_line_input(4, line));
    EXPECT_EQ(errors, std::vector<int>{ERR_INPUT_PAST_END});
}

// Output is held and written out in one go; whoever asks about the file while it is open still
// sees every byte printed so far.
TEST_F(FilesTest, OutputHeldInTheBufferIsSeenByLengthAndByReaders) {
    ASSERT_TRUE(file_open("HELD.TXT", FileMode::Output, 3));
    file_print(3, "ONE");
    file_print(3, "TWO", false);
    EXPECT_EQ(file_lof(3), 8);
    file_print(3, "THREE");
    std::string bytes;
    ASSERT_TRUE(file_read_existing("held.txt", bytes, 1024));
    EXPECT_EQ(bytes, "ONE\r\nTWOTHREE\r\n");
    file_print(3, "FOUR");
    file_close(3);
    EXPECT_EQ(read_file("HELD.TXT"), "ONE\r\nTWOTHREE\r\nFOUR\r\n");

    // More than the buffer holds: written out on the way, nothing lost or doubled.
    std::string expected;
    ASSERT_TRUE(file_open("LONG.TXT", FileMode::Output, 3));
    for (int i = 0; expected.size() < 3 * OutputBuffer::CAPACITY; ++i) {
        const std::string line = "LINE " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), '.');
        ASSERT_TRUE(file_print(3, line));
        expected += line + "\r\n";
    }
    file_close(3);
    EXPECT_EQ(read_file("LONG.TXT"), expected);
    EXPECT_TRUE(errors.empty());
}

// A write past the file-size limit of the process (ulimit -f) fails as on a full disk, and is
// reported as "File too large" by the print that filled the buffer or else by the close, so the
// caller learns it before it could tell anyone that the file was written. The signal such a
// write raises is ignored by the machine itself: were it not, it would end this test program.
class FullDiskTest : public FilesTest {
protected:
    FullDiskTest() {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = LIMIT;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDiskTest() override { setrlimit(RLIMIT_FSIZE, &before_); }
    static constexpr size_t LIMIT = 1000;

private:
    rlimit before_{};
};

TEST_F(FullDiskTest, OutputThatFitsIsWrittenWhole) {
    ASSERT_TRUE(file_open("FITS.TXT", FileMode::Output, 3));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(file_print(3, std::string(80, 'A' + i)));
    file_close(3);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(fs::file_size(dir() / "FITS.TXT"), 820u);
}

TEST_F(FullDiskTest, ShortOutputThatDoesNotFitFailsAtTheClose) {
    ASSERT_TRUE(file_open("FULL.TXT", FileMode::Output, 3));
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(file_print(3, std::string(80, 'A' + i)));
    EXPECT_TRUE(errors.empty());
    file_close(3);
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});
    EXPECT_FALSE(file_is_open(3));
    EXPECT_TRUE(fs::is_empty(dir()));  // no half-written file under the name or beside it
}

TEST_F(FullDiskTest, LongOutputFailsAtThePrintThatFillsTheBufferAndAgainAtTheClose) {
    ASSERT_TRUE(file_open("FULL.TXT", FileMode::Output, 3));
    const std::string line(99, 'X');  // with CR LF, 101 bytes a line
    size_t held = 0;
    while (held + 101 < OutputBuffer::CAPACITY) {
        ASSERT_TRUE(file_print(3, line));
        held += 101;
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(file_print(3, line));
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});
    // What could not be written is still held, so the close cannot report success either.
    file_close(3);
    EXPECT_EQ(errors, (std::vector<int>{ERR_FILE_TOO_LARGE, ERR_FILE_TOO_LARGE}));
    EXPECT_TRUE(fs::is_empty(dir()));
}

// The old file of that name is kept whole while the new one cannot be.
TEST_F(FullDiskTest, OutputThatDoesNotFitLeavesTheOldFileAsItWas) {
    write_file("FULL.TXT", "OLD");
    ASSERT_TRUE(file_open("FULL.TXT", FileMode::Output, 3));
    for (int i = 0; i < 20; ++i) file_print(3, std::string(80, 'A' + i));
    EXPECT_EQ(read_file("FULL.TXT"), "OLD");
    file_close(3);
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});
    EXPECT_EQ(read_file("FULL.TXT"), "OLD");
    EXPECT_EQ(fs::directory_iterator(dir())->path().filename(), "FULL.TXT");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1);
}

TEST_F(FullDiskTest, LengthOfAnOpenFileReportsTheFailedWrite) {
    ASSERT_TRUE(file_open("FULL.TXT", FileMode::Output, 3));
    file_print(3, std::string(2000, 'Z'));
    EXPECT_EQ(file_lof(3), static_cast<long>(LIMIT));
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});
}

// Records that would end past the limit are refused before a byte of them is written: the system
// would write up to the limit and leave a part of them cut in two, half old and half new.
TEST_F(FullDiskTest, RecordsThatWouldEndPastTheLimitLeaveTheFileAsItWas) {
    const std::string old_bytes(760, 'o');
    write_file("LIMIT.DAT", old_bytes);
    ASSERT_TRUE(file_open("LIMIT.DAT", FileMode::Random, 2, 76));
    // From inside the old file over its end and the limit (bytes 684 to 1064), and wholly past
    // the limit (1064 to 1140).
    EXPECT_FALSE(file_put_records(2, 10, std::string(76 * 5, 'n')));
    EXPECT_FALSE(file_put_records(2, 15, std::string(76, 'n')));
    EXPECT_EQ(errors, (std::vector<int>{ERR_FILE_TOO_LARGE, ERR_FILE_TOO_LARGE}));
    EXPECT_TRUE(file_put_records(2, 11, std::string(76 * 3, 'n')));  // up to byte 988: within it
    file_close(2);
    EXPECT_EQ(read_file("LIMIT.DAT"), old_bytes + std::string(76 * 3, 'n'));
}

// The limit is the size a file may have: records that end right at it are written.
TEST_F(FullDiskTest, RecordsThatEndAtTheLimitAreWritten) {
    ASSERT_TRUE(file_open("EXACT.DAT", FileMode::Random, 2, 100));
    EXPECT_TRUE(file_put_records(2, 1, std::string(LIMIT - 100, 'n')));
    EXPECT_TRUE(file_put_records(2, LIMIT / 100, std::string(100, 'l')));  // bytes 900 to 1000
    file_close(2);
    EXPECT_EQ(read_file("EXACT.DAT"), std::string(LIMIT - 100, 'n') + std::string(100, 'l'));
    EXPECT_TRUE(errors.empty());
}

// The buffer on a device that is always full.
TEST(OutputBufferTest, ADeviceWithNoRoomKeepsTheBytesAndTellsWhy) {
    const int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    OutputBuffer buffer;
    EXPECT_TRUE(buffer.add(fd, "held, not yet written"));
    errno = 0;
    EXPECT_FALSE(buffer.flush(fd));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(file_error_for_errno(errno, ERR_DEVICE_IO), ERR_DISK_FULL);
    EXPECT_FALSE(buffer.empty());
    EXPECT_FALSE(buffer.add(fd, std::string(OutputBuffer::CAPACITY, 'F')));
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);

    // The same bytes go out whole once there is room.
    const std::string path = (fs::temp_directory_path() / ("lm-buffer-" + std::to_string(::getpid()))).string();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(buffer.flush(file));
    EXPECT_TRUE(buffer.empty());
    ::close(file);
    EXPECT_EQ(fs::file_size(path), 21 + OutputBuffer::CAPACITY);
    fs::remove(path);
}

// ---- file numbers, modes and names -------------------------------------------------------------

TEST_F(FilesTest, FileNumberAndModeErrors) {
    std::string item;
    EXPECT_FALSE(file_print(7, "X"));                       // not open
    ASSERT_TRUE(file_open("A.TXT", FileMode::Output, 1));
    EXPECT_FALSE(file_open("B.TXT", FileMode::Output, 1));  // number taken
    EXPECT_FALSE(file_input_text(1, item));                 // output file
    EXPECT_FALSE(file_get_record(1, 1));
    EXPECT_FALSE(file_open("A.TXT", FileMode::Input, 2));   // open for output under 1
    EXPECT_FALSE(file_kill("A.TXT"));
    EXPECT_EQ(errors, (std::vector<int>{ERR_BAD_FILE_NUMBER, ERR_FILE_ALREADY_OPEN, ERR_BAD_FILE_MODE,
                                        ERR_BAD_FILE_MODE, ERR_FILE_ALREADY_OPEN, ERR_FILE_ALREADY_OPEN}));
    file_close(9);  // closing a number that is not open is no error
    EXPECT_EQ(errors.size(), 6u);
}

TEST_F(FilesTest, UnusableNamesAreBadFileNames) {
    for (std::string name : {"", "SUB/X.TXT", "..", "C:X.TXT", "TOOLONGNAME.TXT", "NUL.TXT", "A*.PZF"}) {
        errors.clear();
        EXPECT_FALSE(file_open(name, FileMode::Output, 3)) << name;
        EXPECT_EQ(errors, std::vector<int>{ERR_BAD_FILE_NAME}) << name;
    }
    EXPECT_TRUE(fs::is_empty(dir()));
}

TEST_F(FilesTest, NamesAreUpperCaseAndMatchOneFileOfAnyCase) {
    ASSERT_TRUE(file_open("new.txt", FileMode::Output, 3));
    file_close(3);
    EXPECT_TRUE(exists("NEW.TXT"));
    EXPECT_FALSE(exists("new.txt"));

    write_file("puzzle.pzf", "lower\r\n");
    ASSERT_TRUE(file_open("PUZZLE.PZF", FileMode::Input, 2));
    std::string line;
    EXPECT_TRUE(file_line_input(2, line));
    EXPECT_EQ(line, "lower");
    file_close(2);

    // Two files that differ only in case: neither is taken, the exact name is made.
    write_file("abc.txt", "one");
    write_file("Abc.txt", "two");
    ASSERT_TRUE(file_open("ABC.TXT", FileMode::Output, 3));
    file_print(3, "three", false);
    file_close(3);
    EXPECT_EQ(read_file("abc.txt"), "one");
    EXPECT_EQ(read_file("Abc.txt"), "two");
    EXPECT_EQ(read_file("ABC.TXT"), "three");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, ADirectoryIsNoFile) {
    fs::create_directory(dir() / "QZXJJXZQ.KXQ");
    EXPECT_FALSE(file_open("QZXJJXZQ.KXQ", FileMode::Output, 2));
    EXPECT_FALSE(file_open("QZXJJXZQ.KXQ", FileMode::Input, 2));
    EXPECT_FALSE(file_open("QZXJJXZQ.KXQ", FileMode::Random, 2, 10));
    EXPECT_FALSE(file_kill("QZXJJXZQ.KXQ"));
    EXPECT_FALSE(file_exists("QZXJJXZQ.KXQ"));
    EXPECT_EQ(errors, std::vector<int>(4, ERR_PATH_FILE_ACCESS));
}

// ---- hostile entries in the working folder -----------------------------------------------------

TEST_F(FilesTest, OutputReplacesALinkAndNeverWritesThroughIt) {
    write_file("A.PZF", "puzzles");
    fs::create_symlink("A.PZF", dir() / "OUT.TXT");
    fs::create_symlink(dir() / "nowhere.txt", dir() / "GONE.TXT");
    for (const char* name : {"OUT.TXT", "GONE.TXT"}) {
        ASSERT_TRUE(file_open(name, FileMode::Output, 3)) << name;
        file_print(3, "sheet");
        file_close(3);
        EXPECT_FALSE(fs::is_symlink(dir() / name)) << name;
        EXPECT_EQ(read_file(name), "sheet\r\n") << name;
    }
    EXPECT_EQ(read_file("A.PZF"), "puzzles");
    EXPECT_FALSE(exists("nowhere.txt"));
    // A regular file is emptied and written as always.
    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3));
    file_close(3);
    EXPECT_EQ(read_file("OUT.TXT"), "");
    EXPECT_TRUE(errors.empty());
}

// Output puts a new file under the name instead of emptying the old one in place: another name
// linked to the old file keeps its bytes, and the permission bits carry over.
TEST_F(FilesTest, OutputReplacesAnExistingFileWithANewOne) {
    write_file("OUT.TXT", "old sheet");
    fs::create_hard_link(dir() / "OUT.TXT", dir() / "KEPT.TXT");
    fs::permissions(dir() / "OUT.TXT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before {};
    ASSERT_EQ(::stat((dir() / "OUT.TXT").c_str(), &before), 0);

    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3));
    file_print(3, "new");
    file_close(3);

    struct stat after {};
    ASSERT_EQ(::stat((dir() / "OUT.TXT").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 1u);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(read_file("OUT.TXT"), "new\r\n");
    EXPECT_EQ(read_file("KEPT.TXT"), "old sheet");
    EXPECT_TRUE(errors.empty());
}

// A shared class folder: an output file of another user that this user may write, but not replace
// keeping its owner, is written in place, where a file could not be made beside it as well; the old
// bytes stay until the close, so a failure before it, or one that the room set aside foresees,
// leaves them as they were and is reported with its cause. As root the writing runs as the user
// nobody on a file of the user daemon; anyone else cannot give a file away, and skips.
TEST_F(FilesTest, AnotherUsersFileThatCannotBeReplacedIsWrittenInPlace) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const std::string written = "new\r\n";
    const struct {
        const char* what;
        mode_t folder_mode;
        mode_t file_mode;
        void (*write)(Machine&);
        int error;           // the one error reported, or 0
        bool old_bytes_kept;
    } cases[] = {
        {"a shared folder", 0777, 0666, [](Machine&) { file_print(3, "new"); file_close(3); }, 0, false},
        {"a sticky folder", 01777, 0666, [](Machine&) { file_print(3, "new"); file_close(3); }, 0, false},
        {"a folder we may not write", 0755, 0666, [](Machine&) { file_print(3, "new"); file_close(3); }, 0, false},
        {"a write past the file-size limit",
         0777, 0666,
         [](Machine&) {
             file_print(3, std::string(200, 'n'));
             const rlimit small{100, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
             file_close(3);
         },
         ERR_FILE_TOO_LARGE, true},
        // More than the output buffer holds: still nothing goes over the old bytes before the close.
        {"a large file past the file-size limit",
         0777, 0666,
         [](Machine&) {
             file_print(3, std::string(70000, 'n'));
             const rlimit small{1000, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
             file_close(3);
         },
         ERR_FILE_TOO_LARGE, true},
        // Up to the limit and not past it: written.
        {"a write that ends at the file-size limit",
         0777, 0666,
         [](Machine&) {
             file_print(3, "new");
             const rlimit exact{5, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &exact);
             file_close(3);
         },
         0, false},
        {"a print that fails",
         0777, 0666,
         [](Machine& m) {
             m.files().faults().plan(FileOperation::Write, 1, ERR_DISK_FULL);
             file_print(3, "new");
             file_close(3);
         },
         ERR_DISK_FULL, true},
        {"abandoned", 0777, 0666, [](Machine&) { file_print(3, "new"); file_abandon(3); }, 0, true},
        // A file this user may not write at all stays refused.
        {"a file we may not write", 0777, 0644, [](Machine&) {}, ERR_PERMISSION_DENIED, true},
    };
    for (const auto& c : cases) {
        machine.files().faults().clear();
        fs::remove(dir() / "OUT.TXT");
        write_file("OUT.TXT", "old sheet");
        ASSERT_EQ(::chown((dir() / "OUT.TXT").c_str(), users->owner.uid, users->owner.gid), 0);
        ASSERT_EQ(::chmod((dir() / "OUT.TXT").c_str(), c.file_mode), 0);
        ASSERT_EQ(::chmod(dir().c_str(), c.folder_mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat((dir() / "OUT.TXT").c_str(), &before), 0);

        // The writing user in a process of its own; its exit status is the error it saw, if one.
        const int status = exit_status_as(users->writer, [&] {
            errors.clear();
            if (file_open("OUT.TXT", FileMode::Output, 3)) c.write(machine);
            return errors.empty() ? 0 : errors.size() == 1 ? errors[0] : 255;
        });
        EXPECT_EQ(status, c.error) << c.what;

        struct stat after {};
        ASSERT_EQ(::stat((dir() / "OUT.TXT").c_str(), &after), 0);
        EXPECT_EQ(read_file("OUT.TXT"), c.old_bytes_kept ? "old sheet" : written) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_uid, users->owner.uid) << c.what;
        EXPECT_EQ(after.st_mode & 07777, c.file_mode) << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1) << c.what;
    }
    ::chmod(dir().c_str(), 0755);
}

// A file written in place over a longer old one holds, from the write of its new bytes until the
// cut, nothing of the old file after them: filler its readers take for nothing, blank lines for an
// output file (white space in a web page).
// So a cut that fails (EIO, the call refused) leaves the new bytes and filler, and says that the
// old bytes were replaced; a cut interrupted by a signal (EINTR) is made again. Written as nobody
// over daemon's file in a shared folder, in a process of its own.
TEST_F(FilesTest, AFileWrittenInPlaceNeverHoldsTheOldFilesRestAfterItsNewBytes) {
    const auto users = other_users();
    if (!users) GTEST_SKIP() << NEEDS_OTHER_USERS;
    const std::string old_bytes = "ANSWER KEY: " + std::string(600, 'A') + "\r\n<table>grading</table>\r\n";
    const struct {
        const char* what;
        const char* name;
        int refused;  // the error of every ftruncate, or 0
        std::function<bool()> write;
        std::string written;
        char filler_seen;  // a byte of the filler; '\n' for lines of blanks
    } cases[] = {
        {"an output file, cut", "PUZ.TXT", 0,
         [] {
             if (!file_open("PUZ.TXT", FileMode::Output, 3)) return false;
             file_print(3, "NEW PAGE", true);
             file_close(3);
             return true;
         },
         "NEW PAGE\r\n", '\n'},
        {"an output file, the cut refused", "PUZ.TXT", EIO,
         [] {
             if (!file_open("PUZ.TXT", FileMode::Output, 3)) return false;
             file_print(3, "NEW PAGE", true);
             file_close(3);
             return true;
         },
         "NEW PAGE\r\n", '\n'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir() / c.name).string();
        fs::remove(path);
        write_file("OLD", old_bytes);
        ASSERT_EQ(::chown((dir() / "OLD").c_str(), users->owner.uid, users->owner.gid), 0);
        ASSERT_EQ(::chmod((dir() / "OLD").c_str(), 0666), 0);
        ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
        fs::rename(dir() / "OLD", path);

        const int status = exit_status_as(users->writer, [&] {
            errors.clear();
            if (c.refused != 0 && !refuse_calls(__NR_ftruncate, c.refused)) return 253;
            if (!c.write() && errors.empty()) return 250;
            if (c.refused != 0 && !(file_old_bytes_replaced() && file_new_bytes_whole())) return 249;
            return errors.empty() ? 0 : errors.size() == 1 ? errors[0] : 255;
        });
        EXPECT_EQ(status, c.refused == EIO ? ERR_DEVICE_IO : 0);

        const std::string now = read_file(c.name);
        ASSERT_GE(now.size(), c.written.size());
        EXPECT_EQ(now.substr(0, c.written.size()), c.written);
        const std::string rest = now.substr(c.written.size());
        if (c.refused == EIO) {
            EXPECT_EQ(now.size(), old_bytes.size());  // not cut
            EXPECT_NE(rest.find(c.filler_seen), std::string::npos);
        } else {
            EXPECT_EQ(rest, "");
        }
        EXPECT_EQ(rest.find_first_not_of(" \r\n"), std::string::npos) << "after the new bytes: " << rest.substr(0, 40);
        fs::remove(path);
    }
    ::chmod(dir().c_str(), 0755);
}

// Every way an output file can end before it is whole: the old file of that name stays as it was
// (a reader sees it unchanged all along) and nothing else is left in the folder.
TEST_F(FilesTest, AnOutputFileThatIsNotWholeLeavesTheOldFileAsItWas) {
    const struct {
        const char* what;
        void (*end)(Machine&);
        std::vector<int> errors;
    } cases[] = {
        {"a print that fails",
         [](Machine& m) {
             m.files().faults().plan(FileOperation::Write, 1, ERR_DISK_FULL);
             file_print(3, "lost");
             file_print(3, "after");
             file_close(3);
         },
         {ERR_DISK_FULL}},
        {"a close that fails",
         [](Machine& m) {
             m.files().faults().plan(FileOperation::Close, 1, ERR_DEVICE_IO);
             file_close(3);
         },
         {ERR_DEVICE_IO}},
        {"abandoned", [](Machine&) { file_abandon(3); }, {}},
        {"all files closed half way", [](Machine&) { file_close_all(); }, {}},
    };
    for (const auto& c : cases) {
        errors.clear();
        machine.files().faults().clear();
        write_file("OUT.TXT", "OLD");
        ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3)) << c.what;
        file_print(3, "new");
        EXPECT_EQ(read_file("OUT.TXT"), "OLD") << c.what;
        c.end(machine);
        EXPECT_FALSE(file_is_open(3)) << c.what;
        EXPECT_EQ(read_file("OUT.TXT"), "OLD") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
    // Whole, it takes the old file's place, and nothing is left beside it.
    ASSERT_TRUE(file_open("OUT.TXT", FileMode::Output, 3));
    file_print(3, "new");
    file_close(3);
    EXPECT_EQ(read_file("OUT.TXT"), "new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 1);
}

// A file the program keeps for itself is never opened through a link, not even one put under
// the name after the program looked: the open fails and the link and its target stay as they are.
TEST_F(FilesTest, OwnFilesAreNeverOpenedThroughALink) {
    write_file("maps.dat", "MAPS");
    fs::create_symlink("maps.dat", dir() / "OWN.DAT");
    fs::create_symlink(dir() / "nowhere.dat", dir() / "GONE.DAT");
    for (const char* name : {"OWN.DAT", "GONE.DAT"}) {
        EXPECT_FALSE(file_open_own(name, FileMode::Random, 2, 2)) << name;
        EXPECT_FALSE(file_open_own(name, FileMode::Input, 2)) << name;
        EXPECT_FALSE(file_is_open(2)) << name;
        EXPECT_TRUE(fs::is_symlink(dir() / name)) << name;
    }
    EXPECT_EQ(errors, std::vector<int>(4, ERR_PATH_FILE_ACCESS));
    EXPECT_EQ(read_file("maps.dat"), "MAPS");
    EXPECT_FALSE(exists("nowhere.dat"));

    // A plain file of that name opens as with file_open; a missing one is made.
    errors.clear();
    write_file("PLAIN.DAT", "ABCD");
    for (const char* name : {"PLAIN.DAT", "NEW.DAT"}) {
        ASSERT_TRUE(file_open_own(name, FileMode::Random, 2, 2)) << name;
        file_field_add(2, 2).lset("XY");
        EXPECT_TRUE(file_put_record(2, 2)) << name;
        file_close(2);
    }
    EXPECT_EQ(read_file("PLAIN.DAT"), "ABXY");
    EXPECT_EQ(read_file("NEW.DAT"), "\0\0XY"s);
    EXPECT_TRUE(errors.empty());
}

// Every open that asks for an unnamed file (O_TMPFILE) fails from now on, as on a file system that
// makes none.
bool refuse_unnamed_files() {
    return refuse_calls(__NR_openat, EOPNOTSUPP, CallArgument{2, O_TMPFILE & ~O_DIRECTORY});
}

// The function the file layer makes every new file beside another with: a name of its own each
// time, never through a link that happens to bear the name it tries, locked until it takes the
// name or is removed. So it is made both where the file system makes unnamed files, locked before
// they are named, and where it makes none (as NFS), under the name and locked at once: there the
// opens that ask for an unnamed file are refused, in a process of its own.
class BesideFileTest : public FilesTest {
protected:
    void check_new_files_beside() {
        const std::string path = (dir() / "OUT.TXT").string();
        BesideFile first;
        BesideFile second;
        const int a = create_file_beside(path, first);
        ASSERT_GE(a, 0);
        // A link planted under the next name it would try is stepped past, not written through.
        const std::string next = first.path.substr(0, first.path.rfind('-') + 1) + "1";
        write_file("target", "T");
        fs::create_symlink(dir() / "target", next);
        const int b = create_file_beside(path, second);
        ASSERT_GE(b, 0);
        EXPECT_NE(first.path, second.path);
        EXPECT_NE(second.path, next);
        EXPECT_EQ(fs::path(first.path).parent_path(), dir());
        EXPECT_EQ(fs::path(first.path).filename().string(), "OUT.TXT.~" + std::to_string(::getpid()) + "-0");
        ASSERT_EQ(::write(b, "x", 1), 1);
        ::close(a);
        ::close(b);
        EXPECT_EQ(read_file("target"), "T");
        EXPECT_TRUE(fs::is_symlink(next));

        // Each stays locked after the descriptor it was written through is closed, until it takes
        // the name or is removed.
        const auto locked = [](const std::string& file) {
            const int fd = ::open(file.c_str(), O_RDONLY);
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            return held;
        };
        EXPECT_TRUE(locked(first.path));
        EXPECT_TRUE(locked(second.path));
        ASSERT_TRUE(put_beside_file_in_place(second, path));
        EXPECT_EQ(read_file("OUT.TXT"), "x");
        EXPECT_FALSE(locked(path));
        EXPECT_TRUE(second.path.empty());
        const std::string removed = first.path;
        remove_beside_file(first);
        EXPECT_FALSE(fs::exists(removed));
        // OUT.TXT, the target and the link.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 3);
    }
};

TEST_F(BesideFileTest, ANewFileBesideAnotherNeverClashesAndNeverFollowsALink) {
    check_new_files_beside();
    fs::remove_all(dir());
    fs::create_directory(dir());
    const int status = exit_status_in_child([this] {
        if (!refuse_unnamed_files()) return 253;
        if (::open(dir().c_str(), O_TMPFILE | O_RDWR, 0600) >= 0 || errno != EOPNOTSUPP) return 252;
        check_new_files_beside();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(status, 0) << "made under its name";
}

// A link made beside a name, to be put back under it in one rename, is left there by a copy killed
// in between: the next copy started in the folder clears it when no process of that number runs
// here, as a file left beside; no lock can keep a link, so that is all it asks. A running copy's
// stays.
TEST_F(BesideFileTest, ALinkLeftBesideByACopyNoLongerRunningIsCleared) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) std::_Exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string left = "MAPS.DAT.~" + std::to_string(ended) + "-0";
    const std::string being_put = "MAPS.DAT.~" + std::to_string(::getpid()) + "-0";
    fs::create_symlink("nowhere.dat", dir() / left);
    fs::create_symlink("nowhere.dat", dir() / being_put);
    remove_files_left_beside(dir().string());
    EXPECT_EQ(dir_entries(), std::vector<std::string>{being_put});
}

// Append and random access write the file itself, never a new one.
TEST_F(FilesTest, AppendAndRandomAccessKeepTheFile) {
    write_file("LOG.TXT", "one\r\n");
    write_file("DATA.DAT", "ABCD");
    struct stat log_before {}, data_before {}, log_after {}, data_after {};
    ASSERT_EQ(::stat((dir() / "LOG.TXT").c_str(), &log_before), 0);
    ASSERT_EQ(::stat((dir() / "DATA.DAT").c_str(), &data_before), 0);
    ASSERT_TRUE(file_open("LOG.TXT", FileMode::Append, 3));
    file_print(3, "two");
    file_close(3);
    ASSERT_TRUE(file_open("DATA.DAT", FileMode::Random, 1, 2));
    FileField field = file_field_add(1, 2);
    field.lset("XY");
    ASSERT_TRUE(file_put_record(1, 2));
    file_close(1);
    ASSERT_EQ(::stat((dir() / "LOG.TXT").c_str(), &log_after), 0);
    ASSERT_EQ(::stat((dir() / "DATA.DAT").c_str(), &data_after), 0);
    EXPECT_EQ(log_after.st_ino, log_before.st_ino);
    EXPECT_EQ(data_after.st_ino, data_before.st_ino);
    EXPECT_EQ(read_file("LOG.TXT"), "one\r\ntwo\r\n");
    EXPECT_EQ(read_file("DATA.DAT"), "ABXY");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, RandomAccessNeverCreatesTheTargetOfADanglingLink) {
    fs::create_symlink(dir() / "target.dat", dir() / "LINK.PZF");
    EXPECT_FALSE(file_open("LINK.PZF", FileMode::Random, 1, 76));
    EXPECT_FALSE(exists("target.dat"));
    EXPECT_EQ(errors, std::vector<int>{ERR_PATH_FILE_ACCESS});
}

// Opening a named pipe would wait for a writer or reader for ever; every mode refuses it at once.
TEST_F(FilesTest, APipeOrOtherSpecialFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir() / "PIPE.PZF").c_str(), 0666), 0);
    fs::create_symlink("PIPE.PZF", dir() / "LINK.PZF");
    for (const char* name : {"PIPE.PZF", "LINK.PZF"}) {
        errors.clear();
        EXPECT_FALSE(file_open(name, FileMode::Input, 2)) << name;
        EXPECT_FALSE(file_open(name, FileMode::Random, 1, 76)) << name;
        EXPECT_FALSE(file_open(name, FileMode::Append, 3)) << name;
        EXPECT_EQ(errors, std::vector<int>(3, ERR_PATH_FILE_ACCESS)) << name;
        EXPECT_FALSE(file_exists(name)) << name;
    }
    errors.clear();
    EXPECT_FALSE(file_open("PIPE.PZF", FileMode::Output, 3));
    EXPECT_EQ(errors, std::vector<int>{ERR_PATH_FILE_ACCESS});
    EXPECT_TRUE(fs::is_fifo(dir() / "PIPE.PZF"));
}

TEST_F(FilesTest, ScratchFilesAreMadeAnewAndNeverFollowed) {
    write_file("A.PZF", "puzzles");
    fs::create_symlink("A.PZF", dir() / "QZXJJXZQ.KXQ");
    ASSERT_EQ(::mkfifo((dir() / "FILENAME.XQZ").c_str(), 0666), 0);
    ASSERT_TRUE(file_open_scratch("QZXJJXZQ.KXQ", 2));
    ASSERT_TRUE(file_open_scratch("FILENAME.XQZ", 3));
    file_print(3, "A.PZF");
    file_close(2);
    file_close(3);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir() / "QZXJJXZQ.KXQ")));
    EXPECT_EQ(read_file("FILENAME.XQZ"), "A.PZF\r\n");
    EXPECT_EQ(read_file("A.PZF"), "puzzles");
    EXPECT_TRUE(file_kill("QZXJJXZQ.KXQ"));
    EXPECT_TRUE(errors.empty());
}

// A link put in place of a scratch file once it was written is not read through: what is read
// back is only ever what the program wrote.
TEST_F(FilesTest, AScratchFileReplacedByALinkIsNotReadThroughIt) {
    write_file("OTHER.TXT", "NOT.PZF\r\n");
    const int fd = machine.files().create_scratch("FILENAME.XQZ");
    ASSERT_GE(fd, 0);
    ::close(fd);
    fs::remove(dir() / "FILENAME.XQZ");
    fs::create_symlink("OTHER.TXT", dir() / "FILENAME.XQZ");
    EXPECT_FALSE(file_open("FILENAME.XQZ", FileMode::Input, 2));
    EXPECT_EQ(errors, std::vector<int>{ERR_PATH_FILE_ACCESS});
    EXPECT_FALSE(file_is_open(2));
    // A file of that name that the program did not make is read as any other file.
    EXPECT_TRUE(file_kill("FILENAME.XQZ"));
    write_file("FILENAME.XQZ", "A.PZF\r\n");
    EXPECT_TRUE(file_open("FILENAME.XQZ", FileMode::Input, 2));
    EXPECT_EQ(read_file("OTHER.TXT"), "NOT.PZF\r\n");
}

// A restart or the end closes every file; scratch files not yet deleted go with them.
TEST_F(FilesTest, ClosingAllFilesRemovesTheScratchFilesLeft) {
    write_file("KEEP.TXT", "x");
    ASSERT_TRUE(file_open_scratch("QZXJJXZQ.KXQ", 2));
    ASSERT_TRUE(file_open_scratch("FILENAME.XQZ", 3));
    file_close(3);
    ASSERT_TRUE(file_open("KEEP.TXT", FileMode::Input, 4));
    file_close_all();
    EXPECT_FALSE(exists("QZXJJXZQ.KXQ"));
    EXPECT_FALSE(exists("FILENAME.XQZ"));
    EXPECT_TRUE(exists("KEEP.TXT"));
    EXPECT_TRUE(errors.empty());
}

// Of names that differ only in case, opening an existing file takes the first regular one in byte
// order, the one the listing stands for; nothing new and empty is made in their place.
TEST_F(FilesTest, AnExistingFileOfTwoCaseVariantsIsTheFirstInByteOrder) {
    write_file("notes.PZF", "second");
    write_file("Notes.pzf", "first");
    ASSERT_TRUE(file_open("NOTES.PZF", FileMode::Random, 1, 6));
    FileField record = file_field_add(1, 6);
    ASSERT_TRUE(file_get_record(1, 1));
    EXPECT_EQ(record.get(), "first"s + '\0');
    file_close(1);
    EXPECT_TRUE(file_exists("NOTES.PZF"));
    ASSERT_TRUE(file_open("notes.pzf", FileMode::Input, 2));
    std::string line;
    EXPECT_TRUE(file_line_input(2, line));
    EXPECT_EQ(line, "first");
    file_close(2);
    EXPECT_FALSE(exists("NOTES.PZF"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FilesTest, DeviceNamesAreNoUsableFileNames) {
    for (const char* name : {"CON.PZF", "con.pzf", "NUL.OPF", "LPT1.TXT", "AUX", "COM3.PZF", "CLOCK$.PZF"})
        EXPECT_FALSE(file_name_usable(name)) << name;
    for (const char* name : {"CONS.PZF", "A.PZF", "NULL.TXT", "COM5.PZF"}) EXPECT_TRUE(file_name_usable(name)) << name;
}

TEST_F(FilesTest, KillDeletesAFileAndAMissingOneIsNotFound) {
    write_file("GONE.TXT", "x");
    EXPECT_TRUE(file_kill("gone.txt"));
    EXPECT_FALSE(exists("GONE.TXT"));
    EXPECT_FALSE(file_kill("GONE.TXT"));
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_NOT_FOUND});
}

// ---- devices -----------------------------------------------------------------------------------

TEST_F(FilesTest, ScreenDevicePrintsOnTheScreenAndCreatesNoFile) {
    ASSERT_TRUE(file_open("SCRN:", FileMode::Output, 3));
    file_print(3, "Hello", false);
    file_tab(3, 10);
    file_print(3, "world");
    file_print(3, "next");
    file_close(3);
    EXPECT_EQ(row(1), "Hello    world");
    EXPECT_EQ(row(2), "next");
    EXPECT_TRUE(fs::is_empty(dir()));
    EXPECT_FALSE(file_open("SCRN:", FileMode::Input, 3));
    EXPECT_EQ(errors, std::vector<int>{ERR_BAD_FILE_MODE});
}

TEST_F(FilesTest, PrinterDeviceGoesToTheConsolePrinter) {
    ASSERT_TRUE(file_open("LPT1:", FileMode::Output, 3));
    file_print(3, "A", false);
    file_tab(3, 5);
    file_print(3, "B");
    file_print(3, "Second line");
    file_close(3);
    EXPECT_TRUE(front.pages().empty());
    printer_flush();
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(front.pages()[0][0].substr(0, 6), "A   B ");
    EXPECT_EQ(front.pages()[0][1].substr(0, 12), "Second line ");
    EXPECT_TRUE(fs::is_empty(dir()));
    EXPECT_TRUE(errors.empty());
}

// ---- the error hook ----------------------------------------------------------------------------

TEST_F(FilesTest, AFailingOpenRunsTheArmedHandlerAndTheProgramGoesOnWithTheNextStep) {
    std::vector<std::string> steps;
    machine.set_error_dispatcher([&](int handler) {
        steps.push_back("handler " + std::to_string(handler) + " error " + std::to_string(error_last()));
    });
    error_hook_arm(2);
    file_open("USERWORD.DAT", FileMode::Input, 4);
    steps.push_back("next step");
    std::string item;
    file_input_text(4, item);  // depends on the failed open: fails and is skipped in turn
    steps.push_back("after");
    error_hook_disarm();
    EXPECT_EQ(steps, (std::vector<std::string>{"handler 2 error 53", "next step", "handler 2 error 52", "after"}));
    EXPECT_EQ(error_last(), 0);
}

}  // namespace
}  // namespace lm::test
