// Importing the word list of an older version's file.
#include "files/old_file_import.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "files/file_listing.h"
#include "files/new_file_dialog.h"
#include "files_fixture.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

using test::framed;
using test::sp;

// The separator byte the listing prints after each entry number and at column 25, as the expected
// rows below place it.
const std::string BAR = "\xB3";

// Pads text with blanks to one 17-byte record of the older format, so "CAT" becomes "CAT" and 14
// blanks; the text must be at most 17 characters.
std::string record(const std::string& text) { return text + std::string(17 - text.size(), ' '); }

// An older file: the given records, then blank records up to 84.
std::string old_file(const std::vector<std::string>& records) {
    // The records follow one another with no separator. 84 records of 17 bytes make 1428 bytes,
    // which the expectations below read as 42 entries of two records each.
    std::string bytes;
    for (const std::string& r : records) bytes += record(r);
    for (size_t i = records.size(); i < 84; ++i) bytes += record("");
    return bytes;
}

class OldFileImportTest : public test::FilesTest {
protected:
    // Every line from 1 to MAX_WORDS gets its own word and clue, so any line the import writes or
    // clears no longer matches these.
    OldFileImportTest() {
        for (int line = 1; line <= MAX_WORDS; ++line)
            state.word_list[line] = {"typed " + std::to_string(line), "clue " + std::to_string(line)};
    }

    // Queues the key script, draws the word-list screen and runs the import on the fixture's word
    // list. The tests expect false where the script ends while the list still waits for a key, and
    // true once a key has closed it.
    bool import(const std::string& script) {
        keys(script);
        return run([&] {
            draw_word_list_screen(state, state.header_names);
            load_old_file(state, state.word_list);
        });
    }

    // Passes only if every line still holds the text the constructor gave it.
    void expect_word_list_untouched() {
        for (int line = 1; line <= MAX_WORDS; ++line) {
            EXPECT_EQ(state.word_list[line][0], "typed " + std::to_string(line));
            EXPECT_EQ(state.word_list[line][1], "clue " + std::to_string(line));
        }
    }
};

// PUZZLE.PZF has another extension, so only OLDA is listed, shown without its extension; with no
// keys the list stays open.
TEST_F(OldFileImportTest, ShowsTheOlderFilesBesideTheWarning) {
    write_file("OLDA.OPF", old_file({}));
    write_file("PUZZLE.PZF", "x");
    EXPECT_FALSE(import(""));

    EXPECT_EQ(row(3), framed({{10, "Old Files."}, {25, BAR}}));
    EXPECT_EQ(row(5), framed({{2, " 1" + BAR + "OLDA"}, {25, BAR}}));
    EXPECT_EQ(row(6), framed({{2, " 2" + BAR}, {25, BAR}}));
    EXPECT_EQ(row(10), framed({{2, " 6" + BAR}, {25, BAR}, {40, "******* WARNING *******"}}));
    EXPECT_EQ(row(11), framed({{2, " 7" + BAR}, {25, BAR}, {30, "    If you load an old file, the current"}}));
    EXPECT_EQ(row(12), framed({{2, " 8" + BAR}, {25, BAR}, {30, "puzzle will be lost. You should only load"}}));
    EXPECT_EQ(row(13), framed({{2, " 9" + BAR}, {25, BAR}, {30, "an old file into a blank or new puzzle!"}}));
    EXPECT_EQ(row(16), framed({{2, "12" + BAR}, {25, BAR}, {47, "F1 = Help"}}));
    EXPECT_EQ(row(19), framed({{2, "15" + BAR}, {25, BAR}}));
    EXPECT_EQ(row(21), framed({{5, "You are about to load a puzzle made with an old version of this program."}}));
    EXPECT_EQ(row(22), framed({{13, "The old file must be in the current directory to be loaded."}}));
    EXPECT_EQ(row(23), framed({{4, "Use the arrow and PG UP/PG DN keys to select old file and then press ENTER."}}));
    EXPECT_EQ(row(24), framed({{30, "Press ESC to quit."}}));
    // The highlight covers name columns 5 to 12 of the first entry and stops at column 13.
    EXPECT_EQ(attr_at(5, 5), 0x30);
    EXPECT_EQ(attr_at(5, 12), 0x30);
    EXPECT_EQ(attr_at(5, 13), 0x1F);
}

// With no .OPF file the list shows the message, one key returns, and no file is created.
TEST_F(OldFileImportTest, WithoutOlderFilesAnyKeyReturnsAndNothingChanges) {
    ASSERT_TRUE(import("SPACE"));
    EXPECT_EQ(row(5), framed({{2, " 1" + BAR + " No old files found." + BAR}}));
    EXPECT_EQ(row(7), framed({{2, " 3" + BAR + "  Press any key."}, {25, BAR}}));
    expect_word_list_untouched();
    EXPECT_TRUE(dir_entries().empty());
}

TEST_F(OldFileImportTest, EnterLoadsTheEntriesAndEmptiesTheRest) {
    // The records pair up as entries 1 to 3, and the second record of a pair becomes the hidden
    // word. As the expectations show, an entry whose second record is blank, like DOG's, takes its
    // first record as the word and gets an empty clue.
    const std::string bytes = old_file({"A small cat", "CAT", "DOG", "", "Flies", "BIRD"});
    write_file("ANIMALS.OPF", bytes);
    ASSERT_TRUE(import("ENTER"));

    EXPECT_EQ(state.word_list[1], (WordLine{record("CAT"), record("A small cat")}));
    EXPECT_EQ(state.word_list[2], (WordLine{record("DOG"), ""}));
    EXPECT_EQ(state.word_list[3], (WordLine{record("BIRD"), record("Flies")}));
    for (int line = 4; line <= 42; ++line) EXPECT_EQ(state.word_list[line], (WordLine{sp(17), ""})) << line;
    // Lines past 42 are emptied rather than left with the constructor's text.
    for (int line = 43; line <= 60; ++line) EXPECT_EQ(state.word_list[line], (WordLine{"", ""})) << line;
    // The import only reads: the file keeps its bytes and no other file appears.
    EXPECT_EQ(read_file("ANIMALS.OPF"), bytes);
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"ANIMALS.OPF"}));
}

// Only the bytes the format holds are read: a file of gigabytes neither fills the memory nor ends
// the program.
TEST_F(OldFileImportTest, AHugeOlderFileIsReadOnlyAsFarAsTheFormatGoes) {
    write_file("HUGE.OPF", old_file({"A small cat", "CAT"}) + "more bytes than the format holds");
    // Grows the file to 8 GiB (8 shifted left by 30), far past the 1428 bytes the format reads.
    std::filesystem::resize_file(dir() / "HUGE.OPF", std::uintmax_t{8} << 30);
    ASSERT_TRUE(import("ENTER"));

    EXPECT_EQ(state.word_list[1], (WordLine{record("CAT"), record("A small cat")}));
    EXPECT_EQ(state.word_list[42], (WordLine{sp(17), ""}));
    EXPECT_EQ(state.word_list[43], (WordLine{"", ""}));
}

// ESC after moving the highlight returns without loading anything.
TEST_F(OldFileImportTest, EscLeavesTheWordListAsItWas) {
    write_file("ANIMALS.OPF", old_file({"CAT"}));
    ASSERT_TRUE(import("DOWN UP ESC"));
    expect_word_list_untouched();
}

TEST_F(OldFileImportTest, NulBytesAndBytesPastTheEndReadAsBlanks) {
    // The bytes are a 17-byte clue and a 17-byte word padded with NULs, then 8 bytes. Entry 2's
    // first record holds CAT and five NULs, and its second record lies wholly past the end of the
    // file.
    std::string bytes = record("clue one") + "WORD" + std::string(13, '\0') + "CAT" + std::string(5, '\0');
    write_file("SHORT.OPF", bytes);
    ASSERT_TRUE(import("ENTER"));

    EXPECT_EQ(state.word_list[1], (WordLine{record("WORD"), record("clue one")}));
    EXPECT_EQ(state.word_list[2], (WordLine{record("CAT"), ""}));
    EXPECT_EQ(state.word_list[42], (WordLine{sp(17), ""}));
    EXPECT_EQ(read_file("SHORT.OPF"), bytes);
}

// Printed on the word-list screen, these bytes would move the cursor, scroll or clear the screen.
TEST_F(OldFileImportTest, ControlBytesReadAsBlanks) {
    // The literal is split so the hex escape ends before the letter c. Each control byte reads as
    // one blank, so "WO\x0aRD\x1f\x1d" becomes "WO RD" with padding.
    std::string bytes = old_file({"a\x0c" "clue\x1e", "WO\x0aRD\x1f\x1d"});
    write_file("DAMAGED.OPF", bytes);
    ASSERT_TRUE(import("ENTER"));

    EXPECT_EQ(state.word_list[1], (WordLine{record("WO RD"), record("a clue")}));
    EXPECT_EQ(read_file("DAMAGED.OPF"), bytes);
}

// Twenty files fill two pages of 15, so PGDN from entry 1 shows entries 16 to 20 on rows 5 to 9.
TEST_F(OldFileImportTest, PageDownMovesFifteenEntriesButNotPastTheLastName) {
    for (int i = 1; i <= 20; ++i) {
        std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        write_file("OLD" + n + ".OPF", old_file({"W" + n}));
    }
    EXPECT_FALSE(import("PGDN"));
    EXPECT_EQ(row(5), framed({{2, "16" + BAR + "OLD16"}, {25, BAR}}));
    EXPECT_EQ(row(9), framed({{2, "20" + BAR + "OLD20"}, {25, BAR}}));
    EXPECT_EQ(row(10), framed({{2, "21" + BAR}, {25, BAR}, {40, "******* WARNING *******"}}));
    EXPECT_EQ(attr_at(5, 5), 0x30);

    // PGDN twice from 1 stops at 20 instead of 31. PGDN PGUP DOWN goes to 16, then 1, then 2, and
    // UP and PGUP at entry 1 stay there.
    ASSERT_TRUE(import("PGDN PGDN ENTER"));
    EXPECT_EQ(state.word_list[1][0], record("W20"));
    ASSERT_TRUE(import("PGDN PGUP DOWN ENTER"));
    EXPECT_EQ(state.word_list[1][0], record("W02"));
    ASSERT_TRUE(import("UP PGUP ENTER"));
    EXPECT_EQ(state.word_list[1][0], record("W01"));
}

// With five files, PGDN from 1 lands on 5 and DOWN cannot go past it.
TEST_F(OldFileImportTest, PageDownWithFewFilesStopsAtTheLast) {
    for (int i = 1; i <= 5; ++i) write_file("F" + std::to_string(i) + ".OPF", old_file({"W" + std::to_string(i)}));
    ASSERT_TRUE(import("PGDN DOWN ENTER"));
    EXPECT_EQ(state.word_list[1][0], record("W5"));
}

TEST_F(OldFileImportTest, AFileGoneAfterTheListingIsNotCreatedAndChangesNothing) {
    write_file("GONE.OPF", old_file({"CAT"}));
    // The hook runs when the script reaches SNAP, after the list is drawn. ENTER then finds the
    // file gone, which gives one alert and an unchanged word list, and the file is not created
    // again.
    on_snap([&] { remove_entry("GONE.OPF"); });
    ASSERT_TRUE(import("SNAP ENTER"));

    EXPECT_EQ(alerts(), 1);
    expect_word_list_untouched();
    EXPECT_TRUE(dir_entries().empty());
}

TEST_F(OldFileImportTest, NoKeyChangesTheChosenName) {
    write_file("ANIMALS.OPF", old_file({"CAT"}));
    // Cursor keys, editing keys and a typed letter are all ignored, so ENTER still loads ANIMALS.
    ASSERT_TRUE(import(R"(RIGHT RIGHT BKSP END BKSP DEL "x" ENTER)"));
    EXPECT_EQ(state.word_list[1][0], record("CAT"));
}

// ---- typed entries and the disk-error screen -------------------------------------------------------

class OldFileImportWithPuzzleFileTest : public OldFileImportTest {
protected:
    // A puzzle file with one puzzle, open as file 1, its entries typed but not yet saved.
    void open_puzzle() {
        ASSERT_TRUE(run([&] {
            state.header_names = {"", "SAVE", "", ""};
            ASSERT_EQ(create_puzzle_file(state.header_names), CreateOutcome::Created);
            open_puzzle_file(state);
            state.current_puzzle = 1;
            load_puzzle_words(state);
        }));
        state.word_list[1] = {"TYPED", "before the import"};
    }
    // Skips 46 records of 76 bytes (3496 bytes) to puzzle 1's first word record and takes its 74
    // bytes: 20 for the hidden word and 54 for the clue.
    std::string saved_line_1() const { return read_file("SAVE.PZF").substr(46 * 76, 74); }
};

TEST_F(OldFileImportWithPuzzleFileTest, TypedEntriesSurviveQuittingOnTheDiskErrorScreen) {
    open_puzzle();
    // A directory under the write-test file's name makes the write fail, which brings up the
    // disk-error screen.
    make_dir(WRITE_TEST_FILE_NAME);
    ASSERT_TRUE(import(R"("4" SPACE)"));

    EXPECT_TRUE(exit_status().has_value());
    EXPECT_EQ(saved_line_1(), "TYPED" + sp(15) + "before the import" + sp(37));
}

TEST_F(OldFileImportWithPuzzleFileTest, AnswerOneListsAgainOnceTheFaultIsMended) {
    open_puzzle();
    write_file("ANIMALS.OPF", old_file({"CAT"}));
    make_dir(WRITE_TEST_FILE_NAME);
    // The hook removes the directory while the error screen waits, so answer 1 tries again, the
    // listing succeeds and ENTER loads ANIMALS; the write-test file is not left behind.
    on_snap([&] { remove_entry(WRITE_TEST_FILE_NAME); });
    ASSERT_TRUE(import(R"(SNAP "1" ENTER)"));

    EXPECT_EQ(state.word_list[1][0], record("CAT"));
    EXPECT_EQ(dir_entries(), (std::set<std::string>{"ANIMALS.OPF", "SAVE.PZF"}));
}

}  // namespace
}  // namespace lm
