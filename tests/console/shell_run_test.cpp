// The one shell command: the bare listing of the puzzle files (or older files), made natively.
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

namespace fs = std::filesystem;

class ShellRunTest : public ErrorsKeptTest {
protected:
    ShellRunTest() : ErrorsKeptTest(2) {}
};

TEST_F(ShellRunTest, ListsOnlyRegularFilesWithProgramNamesUpperCaseAndSorted) {
    for (const char* name : {"DELTA.PZF", "alpha.pzf", "CHARLIE.PZF", "-X.PZF", "A_B-C.PZF", "ABCD.PZF",
                             "ABC.PZF", "notes.txt", "TOOLONGNA.PZF", "BAD NAME.PZF", "TERM.2.PZF", ".PZF",
                             "OLD.OPF", "PZF", "X.PZFX", "\xC7T\xC9.PZF"})
        write_file(name, "x");
    fs::create_directory(dir() / "FOLDER.PZF");
    fs::create_symlink(dir() / "nowhere", dir() / "DANGLING.PZF");
    // A link counts as what it leads to: a puzzle file opens through it, a folder does not.
    fs::create_symlink("DELTA.PZF", dir() / "LINKED.PZF");
    fs::create_symlink("FOLDER.PZF", dir() / "TOFOLDER.PZF");

    EXPECT_TRUE(shell_run("DIR *.PZF/B > FILENAME.XQZ"));
    EXPECT_EQ(read_file("FILENAME.XQZ"),
              "-X.PZF\r\nABC.PZF\r\nABCD.PZF\r\nALPHA.PZF\r\nA_B-C.PZF\r\nCHARLIE.PZF\r\nDELTA.PZF\r\nLINKED.PZF\r\n");
    EXPECT_TRUE(shell_run("DIR *.OPF/B > FILENAME.XQZ"));
    EXPECT_EQ(read_file("FILENAME.XQZ"), "OLD.OPF\r\n");
    EXPECT_EQ(front.log(), (std::vector<std::string>{"shell DIR *.PZF/B > FILENAME.XQZ",
                                                     "shell DIR *.OPF/B > FILENAME.XQZ"}));
    EXPECT_TRUE(errors.empty());
}

// Device names cannot be opened, and of two names differing only in case one name is listed,
// the one that opens; a link under the listing's name is replaced, its target untouched.
TEST_F(ShellRunTest, ListsOnlyNamesThatOpenAndNeverWritesThroughALink) {
    for (const char* name : {"CON.PZF", "nul.pzf", "Com1.PZF", "Notes.pzf", "notes.PZF", "CONS.PZF"})
        write_file(name, "x");
    write_file("A.PZF", "puzzles");
    fs::create_symlink("A.PZF", dir() / "FILENAME.XQZ");
    EXPECT_TRUE(shell_run("DIR *.PZF/B > FILENAME.XQZ"));
    EXPECT_EQ(read_file("FILENAME.XQZ"), "A.PZF\r\nCONS.PZF\r\nNOTES.PZF\r\n");
    EXPECT_FALSE(fs::is_symlink(dir() / "FILENAME.XQZ"));
    EXPECT_EQ(read_file("A.PZF"), "puzzles");
    EXPECT_TRUE(errors.empty());
}

// A write that fails part way (past the file-size limit, as on a full disk): the listing that could
// not be written is removed, not left empty.
TEST_F(ShellRunTest, AListingThatCannotBeWrittenLeavesNoFileBehind) {
    write_file("ALPHA.PZF", "x");
    rlimit limit {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit saved = limit;
    limit.rlim_cur = 4;  // the file may grow to 4 bytes: the listing needs 11
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool listed = shell_run("DIR *.PZF/B > FILENAME.XQZ");
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(listed);
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / "FILENAME.XQZ")));
}

TEST_F(ShellRunTest, TheListingReadsBackItemByItem) {
    write_file("TWO.PZF", "");
    write_file("ONE.PZF", "");
    ASSERT_TRUE(shell_run("DIR *.PZF/B > FILENAME.XQZ"));
    ASSERT_TRUE(file_open("FILENAME.XQZ", FileMode::Input, 2));
    std::vector<std::string> items;
    std::string item;
    while (!file_eof(2) && file_input_text(2, item)) items.push_back(item);
    file_close(2);
    EXPECT_EQ(items, (std::vector<std::string>{"ONE.PZF", "TWO.PZF"}));
}

TEST_F(ShellRunTest, NoMatchingFilesGiveAnEmptyListing) {
    write_file("OTHER.TXT", "x");
    EXPECT_TRUE(shell_run("dir *.pzf/b > filename.xqz"));
    EXPECT_TRUE(fs::exists(dir() / "FILENAME.XQZ"));
    EXPECT_EQ(read_file("FILENAME.XQZ"), "");
}

TEST_F(ShellRunTest, AnyOtherCommandIsRefused) {
    for (const char* command :
         {"", "DIR", "DIR *.TXT/B > FILENAME.XQZ", "DIR *.PZF/B > OTHER.TXT", "DIR *.PZF > FILENAME.XQZ",
          "DEL *.PZF", "DIR *.PZF/B > FILENAME.XQZ & DEL *.PZF", "DIR *.PZF/B > FILENAME.XQZ; rm -rf /",
          "DIR *.PZF/B > C:FILENAME.XQZ", "DIR *.PZF/B > ../FILENAME.XQZ", "ls > FILENAME.XQZ"}) {
        errors.clear();
        EXPECT_FALSE(shell_run(command)) << command;
        EXPECT_EQ(errors, std::vector<int>{ERR_ILLEGAL_FUNCTION_CALL}) << command;
    }
    EXPECT_TRUE(fs::is_empty(dir()));
}

TEST_F(ShellRunTest, AListingThatCannotBeWrittenRaisesAFileError) {
    fs::create_directory(dir() / "FILENAME.XQZ");
    EXPECT_FALSE(shell_run("DIR *.PZF/B > FILENAME.XQZ"));
    EXPECT_EQ(errors, std::vector<int>{ERR_PATH_FILE_ACCESS});
}

TEST_F(ShellRunTest, AMissingWorkingDirectoryIsPathNotFound) {
    fs::remove_all(dir());
    EXPECT_FALSE(shell_run("DIR *.PZF/B > FILENAME.XQZ"));
    EXPECT_EQ(errors, std::vector<int>{ERR_PATH_NOT_FOUND});
}

// The same names without the listing file, for a copy that leaves its name to another: each
// name as the file would hold it, the names of either extension, and nothing written.
TEST_F(ShellRunTest, TheListedNamesComeWithoutTheListingFile) {
    for (const char* name : {"beta.pzf", "ALPHA.PZF", "CON.PZF", "TOOLONGNA.PZF", "OLD.OPF", "NOTES.TXT"})
        write_file(name, "x");
    write_file("FILENAME.XQZ", "another copy's listing");
    struct Case {
        const char* extension;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"PZF", {"ALPHA.PZF", "BETA.PZF"}}, Case{"opf", {"OLD.OPF"}}}) {
        SCOPED_TRACE(c.extension);
        std::vector<std::string> names{"STALE"};
        EXPECT_TRUE(shell_listed_names(c.extension, names));
        EXPECT_EQ(names, c.expected);
    }
    EXPECT_EQ(read_file("FILENAME.XQZ"), "another copy's listing");
    EXPECT_EQ(dir_entries().size(), 7u);
    EXPECT_TRUE(front.log().empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ShellRunTest, TheListedNamesOfAnotherExtensionOrAMissingFolderAreRefused) {
    std::vector<std::string> names;
    EXPECT_FALSE(shell_listed_names("TXT", names));
    fs::remove_all(dir());
    EXPECT_FALSE(shell_listed_names("PZF", names));
    EXPECT_EQ(errors, (std::vector<int>{ERR_ILLEGAL_FUNCTION_CALL, ERR_PATH_NOT_FOUND}));
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace lm::test
