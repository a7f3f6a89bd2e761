// Faults injected into the file operations: every operation the program does, numbered files and
// whole files alike, fails when a fault of its kind is due, leaves what was on the disk as it was,
// and a fault planned once lets the next try through.
#include "console/file/faults.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/create.h"
#include "console/file/identity.h"
#include "console/file/replace.h"
#include "console/file/update.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

class FileFaultsTest : public ErrorsKeptTest {
protected:
    FileFaults& faults() { return machine.files().faults(); }
    void clear_folder() const {
        for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
    }
};

TEST(FileFaults, TheNthOperationFailsOnceOrFromThenOn) {
    for (const bool lasting : {false, true}) {
        FileFaults faults;
        faults.check(FileOperation::Write);  // counted before the plan: the plan counts from now
        faults.plan(FileOperation::Write, 2, ERR_DISK_FULL, lasting);
        std::vector<int> got;
        for (int i = 0; i < 4; ++i) got.push_back(faults.check(FileOperation::Write));
        EXPECT_EQ(faults.check(FileOperation::Read), 0) << "another kind goes ahead";
        const std::vector<int> want = lasting ? std::vector<int>{0, ERR_DISK_FULL, ERR_DISK_FULL, ERR_DISK_FULL}
                                              : std::vector<int>{0, ERR_DISK_FULL, 0, 0};
        EXPECT_EQ(got, want) << (lasting ? "lasting" : "once");
    }
}

// One operation of each kind the program does, on a folder set up for it: with a fault of its
// kind due it fails (raising the planned error, or for a whole-file read only returning false),
// and the folder is left as it was; the fault was planned once, so the same operation then works.
struct Operation {
    const char* name;
    FileOperation kind;
    std::function<void(const fs::path&)> set_up;  // in the test's folder
    std::function<bool()> run;
    bool raises = true;  // a whole-file read tells its caller only by its result
};

const std::string OLD_BYTES = "OLD.\r\n";

void nothing_there(const fs::path&) {}
void with_old_file(const fs::path& dir) { std::ofstream(dir / "USERWORD.DAT", std::ios::binary) << OLD_BYTES; }
void with_map_file(const fs::path& dir) { std::ofstream(dir / "USERMAPS.DAT", std::ios::binary) << std::string(100, '\0'); }
// A puzzle file open under number 1 whose name has been removed meanwhile.
void with_unnamed_open_file(const fs::path& dir) {
    std::ofstream(dir / "CLASS.PZF", std::ios::binary) << std::string(76, 'P');
    ASSERT_TRUE(file_open("CLASS.PZF", FileMode::Random, 1, 76));
    fs::remove(dir / "CLASS.PZF");
}
bool read_old_file() {
    std::string bytes;
    return file_read_existing("USERWORD.DAT", bytes, 100) && bytes == OLD_BYTES;
}
bool replace_old_file() { return file_replace_whole("USERWORD.DAT", "NEW.\r\n"); }
bool write_back_and_close() {
    const bool written = file_write_back(1);
    file_close(1);
    return written;
}
bool make_and_remove_scratch() {
    if (!file_open_scratch("QZXJJXZQ.KXQ", 2)) return false;
    file_close(2);
    return file_kill("QZXJJXZQ.KXQ");
}

const std::vector<Operation> OPERATIONS = {
    {"numbered open", FileOperation::Open, with_old_file,
     [] {
         const bool opened = file_open("USERWORD.DAT", FileMode::Input, 4);
         file_close(4);
         return opened;
     }},
    {"scratch file", FileOperation::Open, nothing_there, make_and_remove_scratch},
    {"new file", FileOperation::Open, nothing_there,
     [] { return file_create_new("NEW.PZF") == CreateOutcome::Created; }},
    {"new file's close", FileOperation::Close, nothing_there,
     [] { return file_create_new("NEW.PZF") == CreateOutcome::Created; }},
    {"whole-file read's open", FileOperation::Open, with_old_file, read_old_file, false},
    {"whole-file read", FileOperation::Read, with_old_file, read_old_file, false},
    {"replacement's temporary file", FileOperation::Open, with_old_file, replace_old_file},
    {"replacement's bytes", FileOperation::Write, with_old_file, replace_old_file},
    {"replacement's close", FileOperation::Close, with_old_file, replace_old_file},
    {"removal", FileOperation::Remove, with_old_file, [] { return file_kill("USERWORD.DAT"); }},
    {"removal of a file of records", FileOperation::Remove, with_map_file,
     [] {
         const RecordFileUpdate update{"USERMAPS.DAT", 1800, std::nullopt,
                                       [](const HeldRecords&) { return std::optional<RecordChange>(RecordChange{{}, true}); }};
         return file_update_records(update).outcome == FileUpdateOutcome::Changed;
     }},
    {"write-back's read of the open copy", FileOperation::Read, with_unnamed_open_file, write_back_and_close},
    {"write-back's temporary file", FileOperation::Open, with_unnamed_open_file, write_back_and_close},
    {"write-back's bytes", FileOperation::Write, with_unnamed_open_file, write_back_and_close},
};

TEST_F(FileFaultsTest, EveryFileOperationMeetsTheFaultOfItsKindAndASecondTryGoesThrough) {
    for (const Operation& operation : OPERATIONS) {
        SCOPED_TRACE(operation.name);
        clear_folder();
        errors.clear();
        operation.set_up(dir());
        const std::vector<std::string> before = dir_entries();
        const std::string old_bytes = fs::exists(dir() / "USERWORD.DAT") ? read_file("USERWORD.DAT") : "";

        faults().plan(operation.kind, 1, ERR_DEVICE_IO, false);
        const long injected = faults().injected();
        EXPECT_FALSE(operation.run());
        EXPECT_EQ(faults().injected(), injected + 1);
        EXPECT_EQ(errors, operation.raises ? std::vector<int>{ERR_DEVICE_IO} : std::vector<int>{});
        EXPECT_EQ(dir_entries(), before);  // nothing made, removed or left behind
        if (!old_bytes.empty()) {
            EXPECT_EQ(read_file("USERWORD.DAT"), old_bytes);
        }

        // The open file's name was not written back by the failed try: set it up afresh.
        file_close_all();
        clear_folder();
        operation.set_up(dir());
        errors.clear();
        EXPECT_TRUE(operation.run());
        EXPECT_TRUE(errors.empty());
        file_close_all();
        faults().clear();
    }
}

}  // namespace
}  // namespace lm::test
