// The new-file dialog and the creation of a new puzzle file.
#include "files/new_file_dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/file_listing.h"
#include "files/name_text.h"
#include "files_fixture.h"
#include "kit/key_codes.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Records 1 to 46 of a new puzzle file with the given course name (at most 18 characters).
std::string new_file_bytes(const std::string& course) {
    std::string header(2, '\0');
    header += course + sp(18 - static_cast<int>(course.size()));
    // 2 + 18 + 50 + 6 = 76 bytes, the length of each of the 45 blank records, so the file is 46 ×
    // 76 = 3496 bytes. A course longer than 18 characters would make the padding count negative.
    header += "   10MODE1   NO   NO3 603   NOPRINT    1 SLOW   NO";
    header += std::string(6, '\0');
    return header + sp(45 * 76);
}

class NewFileDialogTest : public test::FilesTest {
protected:
    bool ask(const std::string& script) {
        keys(script);
        // The header passed is state.header_names, where [1] is the file name and [2] is the
        // course name. names and count are the listing the typed name is checked against.
        return run([&] { ask_new_file(state, state.header_names, names, key, count); });
    }
    void list_names(const std::vector<std::string>& listed) {
        names = listed;
        count = static_cast<int16_t>(listed.size());
    }

    std::vector<std::string> names;
    int16_t count = 0;
    int16_t key = -1;
};

TEST_F(NewFileDialogTest, FirstRunInAnEmptyDirectoryCreatesTheExactNewFile) {
    // The listing and the dialog run in one go, as the program does on its first start. The typed
    // name is upper-cased, and its hyphen is accepted. DOWN moves to the course field.
    keys(R"("ab-1" DOWN "Math 7" TAB)");
    ASSERT_TRUE(run([&] {
        read_file_names(state, state.file_names, state.file_count);
        ASSERT_EQ(state.file_count, 0);
        screen_color(15, 7);
        screen_cls();
        ask_new_file(state, state.header_names, state.file_names, key, state.file_count);
    }));

    EXPECT_EQ(key, KEY_TAB);
    EXPECT_EQ(state.header_names[1], "AB-1");
    EXPECT_EQ(state.header_names[2], "Math 7");
    // On success the names are stored as typed, without padding. The puzzle name is 18 blanks.
    EXPECT_EQ(state.header_names[3], sp(18));
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"AB-1.PZF"}));
    const std::string bytes = read_file("AB-1.PZF");
    EXPECT_EQ(bytes.size(), 3496u);
    EXPECT_EQ(bytes, new_file_bytes("Math 7"));
    // The new file is closed again once it is written.
    EXPECT_FALSE(machine.files().is_open(1));
}

TEST_F(NewFileDialogTest, DrawsTheDialogOverTheTopRowsWithUpperCaseFileName) {
    screen_color(15, 7);
    screen_cls();
    EXPECT_FALSE(ask(R"("ab-1")"));

    EXPECT_EQ(row(1), sp(31) + "OPENING NEW FILE.");
    EXPECT_EQ(row(2), sp(15) + "You may NOT use any of the file names listed below.");
    EXPECT_EQ(row(3), sp(7) + "File name AB-1     Use no spaces or punctuation marks.");
    EXPECT_EQ(row(4), sp(5) + "Course name                     (Course name is optional)");
    EXPECT_EQ(row(5), sp(17) + "Press [TAB] when finished or [ESC] to cancel.");
    EXPECT_EQ(attr_at(1, 4), 0x7F);
    EXPECT_EQ(attr_at(1, 5), 0x5F);
    EXPECT_EQ(attr_at(5, 75), 0x5F);
    // The file-name field is eight columns, 18 to 25. The course field is eighteen columns, 18 to
    // 35.
    EXPECT_EQ(attr_at(3, 18), 0x2F);  // the field being edited: white on green
    EXPECT_EQ(attr_at(3, 25), 0x2F);
    EXPECT_EQ(attr_at(4, 18), 0x1A);  // the other field: light green on blue
    EXPECT_EQ(attr_at(4, 35), 0x1A);
    EXPECT_EQ(attr_at(4, 36), 0x5F);
}

struct RefusalCase {
    const char* typed;
    std::vector<std::string> listed;
    const char* message;
    int column;
};

TEST_F(NewFileDialogTest, BadOrListedNamesAreRefusedAndAskedAgain) {
    const RefusalCase cases[] = {
        {"AB CD", {}, "The filename, AB CD, contains a puntuation mark or space.", 12},
        {"A B", {}, "The filename, A B, contains a puntuation mark or space.", 12},
        {"AB.C", {}, "The filename, AB.C, contains a puntuation mark or space.", 12},
        {"A B", {"A B"}, "The filename, A B, contains a puntuation mark or space.", 12},
        {"A", {"A"}, "The filename, A, is already being used.", 20},
        {" ABC", {"X", "ABC"}, "The filename, ABC, is already being used.", 20},
        {"CON", {}, "The filename, CON, is the name of a device.", 18},
        {"LPT1", {}, "The filename, LPT1, is the name of a device.", 18},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        list_names(c.listed);
        const std::string typed = std::string("\"") + c.typed + "\"";
        const int alerts_before = alerts();
        EXPECT_FALSE(ask(typed + " TAB"));
        const std::string message = c.message;
        EXPECT_EQ(text_at(3, c.column, static_cast<int>(message.size())), message);
        EXPECT_EQ(text_at(3, c.column - 1, 1), " ");
        // Each refusal sounds one alert.
        EXPECT_EQ(alerts(), alerts_before + 1);

        // Any key: the dialog again, the name as typed, editing the file name; ESC then cancels.
        EXPECT_FALSE(ask(typed + " TAB SPACE"));
        EXPECT_EQ(row(1), sp(31) + "OPENING NEW FILE.");
        // The file-name field shows the typed text, cut or padded to eight columns.
        EXPECT_EQ(text_at(3, 18, 8), (c.typed + sp(8)).substr(0, 8));
        EXPECT_EQ(attr_at(3, 18), 0x2F);
        ASSERT_TRUE(ask(typed + " TAB SPACE ESC"));
        EXPECT_EQ(key, KEY_ESC);
        // Cancelling after a refusal leaves the directory empty.
        EXPECT_TRUE(dir_entries().empty());
    }
}

TEST_F(NewFileDialogTest, RefusalBoxIsAGreenPanelOverRowsOneToSix) {
    screen_color(0, 7);
    screen_cls();
    screen_locate(6, 1);
    screen_print("ROW SIX");
    screen_locate(7, 1);
    screen_print("ROW SEVEN");
    list_names({"A"});
    EXPECT_FALSE(ask(R"("A" TAB)"));

    // The refusal box clears rows 1 to 6: its frame is on rows 2 to 4, its shadow is on row 5, and
    // "ROW SIX" is wiped. Row 7 is left as it was.
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), sp(4) + " ╔" + rep("═", 66) + "╗ ▄");
    EXPECT_EQ(row(3), sp(4) + " ║" + sp(13) + "The filename, A, is already being used." + sp(14) + "║ █");
    EXPECT_EQ(row(4), sp(4) + " ╚" + rep("═", 66) + "╝ █");
    EXPECT_EQ(row(5), sp(5) + rep("▀", 70));
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(7), "ROW SEVEN");
    EXPECT_EQ(attr_at(3, 20), 0x2F);
}

TEST_F(NewFileDialogTest, AnyExistingFileOfThatNameIsRefusedAndLeftAlone) {
    write_file("XYZ.PZF", "precious");
    write_file("low.pzf", "also precious");
    make_dir("FOLDER.PZF");
    // The listing passed is empty, so these names are refused because of the files on disk. The
    // match ignores case ("low" finds low.pzf), and a directory named FOLDER.PZF also counts.
    for (const char* typed : {"xyz", "low", "folder"}) {
        SCOPED_TRACE(typed);
        const std::string name = files::upper_ascii(typed);
        EXPECT_FALSE(ask(std::string("\"") + typed + "\" TAB"));
        const std::string message = "The filename, " + name + ", is already being used.";
        EXPECT_NE(row(3).find(message), std::string::npos);
        ASSERT_TRUE(ask(std::string("\"") + typed + "\" TAB SPACE ESC"));
        EXPECT_EQ(key, KEY_ESC);
    }
    EXPECT_EQ(read_file("XYZ.PZF"), "precious");
    EXPECT_EQ(read_file("low.pzf"), "also precious");
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"FOLDER.PZF", "XYZ.PZF", "low.pzf"}));

    // A free name still works after a refusal.
    ASSERT_TRUE(ask(R"("xyz" TAB SPACE "new" TAB)"));
    EXPECT_EQ(key, KEY_TAB);
    EXPECT_EQ(read_file("NEW.PZF"), new_file_bytes(""));
}

TEST_F(NewFileDialogTest, TabWithAnEmptyNameCancelsLikeEsc) {
    ASSERT_TRUE(ask(R"(DOWN "course" TAB)"));
    EXPECT_EQ(key, KEY_ESC);
    EXPECT_TRUE(dir_entries().empty());

    ASSERT_TRUE(ask(R"("abc" ESC)"));
    EXPECT_EQ(key, KEY_ESC);
    // ESC keeps the typed name padded to eight characters and the course as 18 blanks, but creates
    // no file.
    EXPECT_EQ(state.header_names[1], "ABC     ");
    EXPECT_EQ(state.header_names[2], sp(18));
    EXPECT_TRUE(dir_entries().empty());
}

TEST_F(NewFileDialogTest, UpDownAndEnterSwitchBetweenTheTwoFields) {
    // UP, ENTER and DOWN each switch fields, and F5 is ignored. A field entered again is edited
    // from its first column, so "y" replaces "x" and "Room 4" replaces "c1". Three DOWNs leave the
    // course field active.
    ASSERT_TRUE(ask(R"("x" UP "c1" ENTER "y" F5 DOWN DOWN DOWN "Room 4" TAB)"));
    EXPECT_EQ(key, KEY_TAB);
    EXPECT_EQ(state.header_names[1], "Y");
    EXPECT_EQ(state.header_names[2], "Room 4");
    EXPECT_EQ(read_file("Y.PZF"), new_file_bytes("Room 4"));
}

TEST_F(NewFileDialogTest, CreatePuzzleFileNeverOverwrites) {
    write_file("KEEP.PZF", "old");
    HeaderNames header{"", "KEEP", "Course", ""};
    CreateOutcome outcome = CreateOutcome::Failed;
    // An existing KEEP.PZF gives NameTaken and keeps its bytes. A free name gives Created and the
    // standard new file.
    ASSERT_TRUE(run([&] { outcome = create_puzzle_file(header); }));
    EXPECT_EQ(outcome, CreateOutcome::NameTaken);
    EXPECT_EQ(read_file("KEEP.PZF"), "old");

    header[1] = "FRESH";
    ASSERT_TRUE(run([&] { outcome = create_puzzle_file(header); }));
    EXPECT_EQ(outcome, CreateOutcome::Created);
    EXPECT_EQ(read_file("FRESH.PZF"), new_file_bytes("Course"));
}

}  // namespace
}  // namespace lm
