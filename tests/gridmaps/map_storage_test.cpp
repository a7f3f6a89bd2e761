// Loading standard and user maps, "ALL LETTERS ON" and "OFF", and saving into "USERMAPS.DAT" byte
// for byte, with damaged and missing files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "grid_map_fixture.h"
#include "gridmaps/map_storage.h"
#include "gridmaps/user_map_file.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

std::string nul(int count) { return std::string(static_cast<size_t>(count), '\0'); }

class MapStorageTest : public test::GridMapTest {
protected:
    // The file of the first save of a 5 x 5 map with its top row off, named `name`.
    static std::string first_save_file(const std::string& name) {
        std::string file = "\x02" + sp(99);
        file += nul(20) + name + nul(60);
        file += nul(100 * 11);
        file += nul(1) + "\x05" + nul(98);
        file += nul(200);
        file += std::string("\x21\x84\x10\x00", 4) + nul(96) + nul(100);
        return file;
    }
    // A file holding one 5 x 5 map as entry 2, its size byte and count as given.
    void write_user_file(int size_byte, int count) {
        std::string file = first_save_file("STAR                ");
        file[0] = static_cast<char>(count);
        file[13 * 100 + 1] = static_cast<char>(size_byte);
        write_file("USERMAPS.DAT", file);
    }
    void top_row_off() {
        for (int x = 1; x <= 5; ++x) set_off(x, 1);
    }
    static int row_for(int entry) { return (entry - 1) % 15 + 5; }
    bool file_is_open_after_run() { return machine.files().is_open(2); }
};

// ---- standard maps ----

TEST_F(MapStorageTest, LoadingAStandardMapShowsItsProgressLineAndSetsItsSize) {
    size = 10;
    MapEditor editor{state, state.grid_map_columns, state.header_names, size, in_use, printer_setup};
    for (int x = 30; x <= 40; ++x) set_off(x, 40);
    ASSERT_TRUE(run([&] { ASSERT_TRUE(load_standard_map(editor, 16)); }));
    // n = 25: 79 bytes, a "+" for every eighth, a "*" for every second column, "]" right after.
    EXPECT_EQ(text_at(18, 27, 31), "Loading [" + rep("+", 9) + rep("*", 12) + "]");
    EXPECT_EQ(size, 25);
    for (int x = 1; x <= 40; ++x)
        for (int y = 1; y <= 40; ++y) {
            const bool inside = x <= 25 && y <= 25;
            ASSERT_EQ(on(x, y), !inside || std::abs(x - 13) + std::abs(y - 13) <= 12) << x << "," << y;
        }
    ASSERT_TRUE(run([&] { ASSERT_TRUE(load_standard_map(editor, 1)); }));
    EXPECT_EQ(text_at(18, 27, 52), "Loading [" + rep("+", 23) + rep("*", 19) + "]");
}

TEST_F(MapStorageTest, TheStandardListLoadsTheDiamondThroughTheChooser) {
    ASSERT_FALSE(run_editor("ENTER F3 PGDN DOWN DOWN DOWN"));
    EXPECT_EQ(text_at(8, 2, 24), "19│25 - DIAMOND        │");
    EXPECT_EQ(attr_at(8, 5), 0x30);
    ASSERT_FALSE(run_editor("ENTER F3 PGDN DOWN DOWN DOWN ENTER"));
    EXPECT_EQ(size, 25);
    EXPECT_FALSE(on(1, 1));
    EXPECT_TRUE(on(13, 1));
    EXPECT_EQ(text_at(1, 26, 1), "a");  // cell (13, 1) of the hand-drawn layout of 25
    EXPECT_EQ(text_at(5, 54, 23), " [25] [F2] = Resize    ");
}

TEST_F(MapStorageTest, TheMapsListedWithThirtyFiveLoadAtThirtyFive) {
    for (int entry : {31, 36, 55}) {
        size = 10;
        ASSERT_FALSE(run_editor("ENTER F3 " + rep("DOWN ", entry - 1))) << entry;
        EXPECT_EQ(text_at(row_for(entry), 5, 5), "35 - ") << entry;
        ASSERT_FALSE(run_editor("ENTER F3 " + rep("DOWN ", entry - 1) + "ENTER")) << entry;
        EXPECT_EQ(size, 35) << entry;
    }
}

TEST_F(MapStorageTest, AllLettersOnAndOffChangeEveryCellAndKeepTheSize) {
    ASSERT_FALSE(run_editor("ENTER F3 DOWN DOWN ENTER"));
    EXPECT_EQ(size, 10);
    for (int x = 1; x <= 40; ++x)
        for (int y = 1; y <= 40; ++y) ASSERT_FALSE(on(x, y));
    EXPECT_EQ(text_at(8, 17, 19), "- - - - - - - - - -");
    ASSERT_FALSE(run_editor("ENTER F3 DOWN ENTER"));
    for (int x = 1; x <= 40; ++x)
        for (int y = 1; y <= 40; ++y) ASSERT_TRUE(on(x, y));
}

TEST_F(MapStorageTest, EscInTheChooserChangesNothing) {
    set_off(2, 2);
    const GridMapColumns before = state.grid_map_columns;
    ASSERT_FALSE(run_editor("ENTER F3 DOWN ESC"));
    EXPECT_EQ(state.grid_map_columns, before);
    EXPECT_EQ(text_at(5, 54, 23), " [10] [F2] = Resize    ");
    EXPECT_FALSE(file_is_open_after_run());
}

// ---- saving ----

TEST_F(MapStorageTest, TheFirstSaveMakesTheFileAndWritesItByteForByte) {
    size = 5;
    top_row_off();
    ASSERT_FALSE(run_editor("ENTER F4 DOWN ENTER \"first map\" ENTER"));
    EXPECT_EQ(read_file("USERMAPS.DAT"), first_save_file("FIRST MAP           "));
    EXPECT_EQ(text_at(5, 54, 23), " [ 5] [F2] = Resize    ");
    EXPECT_FALSE(file_is_open_after_run());
}

TEST_F(MapStorageTest, ASecondSaveAddsAnEntryAndLoadingItBringsItsSizeAndCells) {
    size = 5;
    top_row_off();
    ASSERT_FALSE(run_editor("ENTER F4 DOWN ENTER \"top\" ENTER"));
    size = 7;
    set_all_map_cells(state.grid_map_columns, true);
    set_off(7, 7);
    ASSERT_FALSE(run_editor("ENTER F4 DOWN DOWN ENTER \"corner\" ENTER"));
    const std::string file = read_file("USERMAPS.DAT");
    ASSERT_EQ(file.size(), 2000u);
    EXPECT_EQ(file[0], '\x03');
    EXPECT_EQ(file.substr(140, 20), "CORNER              ");
    EXPECT_EQ(file[1302], '\x07');

    // Load the first map back over a 39 map with cells off outside the 5 x 5 square.
    size = 39;
    set_off(20, 20);
    ASSERT_FALSE(run_editor("ENTER F3 ENTER DOWN"));
    EXPECT_EQ(text_at(3, 4, 18), " USER'S GRID MAPS ");
    EXPECT_EQ(text_at(6, 2, 24), " 2│TOP                 │");
    EXPECT_EQ(text_at(7, 2, 24), " 3│CORNER              │");
    ASSERT_FALSE(run_editor("ENTER F3 ENTER DOWN ENTER"));
    EXPECT_EQ(size, 5);
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y) EXPECT_EQ(on(x, y), y != 1) << x << "," << y;
    EXPECT_FALSE(on(20, 20));  // cells outside the square keep their state
    EXPECT_FALSE(file_is_open_after_run());
}

TEST_F(MapStorageTest, LoadingAUserMapShowsItsProgressLine) {
    write_user_file(5, 2);
    MapEditor editor{state, state.grid_map_columns, state.header_names, size, in_use, printer_setup};
    std::string why;
    ASSERT_TRUE(run([&] {
        ASSERT_TRUE(file_open("USERMAPS.DAT", FileMode::Random, 2, 100));
        ASSERT_TRUE(load_user_map(editor, 2, why));
    }));
    EXPECT_EQ(text_at(18, 26, 37), "Loading [" + rep("+", 25) + "**]" );
    EXPECT_FALSE(file_is_open_after_run());
}

TEST_F(MapStorageTest, OverwritingAnEntryKeepsTheCount) {
    write_user_file(5, 2);
    size = 6;
    ASSERT_FALSE(run_editor("ENTER F4 DOWN ENTER HOME \"OVER\" ENTER"));
    const std::string file = read_file("USERMAPS.DAT");
    EXPECT_EQ(file[0], '\x02');
    EXPECT_EQ(file.substr(120, 20), "OVER                ");
    EXPECT_EQ(file[1301], '\x06');
}

TEST_F(MapStorageTest, EscOrCancelInTheSaveListWritesNothing) {
    write_user_file(5, 2);
    const std::string before = read_file("USERMAPS.DAT");
    ASSERT_FALSE(run_editor("ENTER F4 ENTER"));
    ASSERT_FALSE(run_editor("ENTER F4 DOWN ENTER \"x\" ESC ESC"));
    EXPECT_EQ(read_file("USERMAPS.DAT"), before);
    EXPECT_FALSE(file_is_open_after_run());
}

// ---- damaged and missing files ----

TEST_F(MapStorageTest, ADamagedSizeByteRefusesTheLoadAndKeepsTheMap) {
    for (int size_byte : {0, 200, 4, 40}) {
        write_user_file(size_byte, 2);
        size = 12;
        set_off(3, 3);
        const GridMapColumns before = state.grid_map_columns;
        size_t seen = front.log().size();
        ASSERT_FALSE(run_editor("ENTER F3 ENTER DOWN ENTER")) << size_byte;
        EXPECT_EQ(size, 12);
        EXPECT_EQ(state.grid_map_columns, before);
        EXPECT_EQ(text_at(8, 54, 15), "Map not loaded:");
        EXPECT_EQ(text_at(9, 54, 20), "its size is damaged.");
        EXPECT_EQ(alerts_since(seen), 1);
        EXPECT_FALSE(file_is_open_after_run());
        ASSERT_FALSE(run_editor("ENTER F3 ENTER DOWN ENTER SPACE"));  // a key brings the legend back
        EXPECT_EQ(text_at(8, 54, 20), "      [F5] = Row off");
    }
}

TEST_F(MapStorageTest, ACountAboveSixtyIsReadAsSixtyAndNeverWrittenBack) {
    write_user_file(5, 255);
    ASSERT_FALSE(run_editor("ENTER F3 ENTER PGDN PGDN PGDN PGDN"));
    EXPECT_EQ(text_at(1, 65, 6), "Page 4");
    EXPECT_EQ(text_at(19, 2, 2), "60");
    EXPECT_EQ(attr_at(5, 5), 0x30);  // entry 46: PgDn goes no further
    // The save list then offers no new entry: saving over entry 2 writes the count 60.
    ASSERT_FALSE(run_editor("ENTER F4 PGDN PGDN PGDN PGDN"));
    EXPECT_EQ(text_at(19, 5, 20), sp(20));
    ASSERT_FALSE(run_editor("ENTER F4 DOWN ENTER ENTER"));
    EXPECT_EQ(read_file("USERMAPS.DAT")[0], '\x3c');
}

TEST_F(MapStorageTest, AFileThatCannotBeMadeCancelsTheSaveWithAMessage) {
    std::filesystem::create_directory(dir() / "USERMAPS.DAT");
    size_t seen = 0;
    ASSERT_FALSE(run_editor("ENTER F4"));
    EXPECT_EQ(text_at(8, 54, 14), "Map not saved:");
    EXPECT_EQ(text_at(9, 54, 22), "USERMAPS.DAT could not");
    EXPECT_EQ(text_at(10, 54, 8), "be made:");
    EXPECT_EQ(text_at(11, 54, 23), "Path/File access error.");
    EXPECT_EQ(alerts_since(seen), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir() / "USERMAPS.DAT"));
    EXPECT_FALSE(file_is_open_after_run());
}

// Two steps of one stretch fail (the new file's write on a full disk, then its close): the
// message names the first cause, not the later one it led to.
TEST_F(MapStorageTest, ASaveWhoseStepsFailTwiceNamesTheFirstCause) {
    machine.files().faults().plan(FileOperation::Write, 1, ERR_DISK_FULL, true);
    machine.files().faults().plan(FileOperation::Close, 1, ERR_DEVICE_IO);
    ASSERT_FALSE(run_editor("ENTER F4"));
    EXPECT_EQ(machine.files().faults().injected(), 2);
    EXPECT_EQ(text_at(8, 54, 14), "Map not saved:");
    EXPECT_EQ(text_at(10, 54, 8), "be made:");
    EXPECT_EQ(text_at(11, 54, 23), "Disk full." + sp(13));
    EXPECT_FALSE(std::filesystem::exists(dir() / "USERMAPS.DAT"));
}

// Another copy of the program saves a map into the USERMAPS.DAT that this copy's first save has
// just made, while this copy's save list is open; this save then fails on a full disk. The file
// it made holds a map now, so it stays, with the other copy's map as saved.
TEST_F(MapStorageTest, AFailedFirstSaveKeepsItsFileOnceAnotherCopySavedAMapIntoIt) {
    const std::string others = first_save_file("OTHER               ");
    bool other_saved = false;
    front.on_waiting = [&] {
        if (other_saved || !std::filesystem::exists(dir() / "USERMAPS.DAT")) return;
        // As a save writes: in place, into the file this copy holds open.
        std::fstream file(dir() / "USERMAPS.DAT", std::ios::in | std::ios::out | std::ios::binary);
        file.write(others.data(), static_cast<std::streamsize>(others.size()));
        other_saved = true;
    };
    size = 5;
    ASSERT_FALSE(run_editor("ENTER F4 FAULT WRITE 61 1 DOWN ENTER \"mine\" ENTER"));
    ASSERT_TRUE(other_saved);
    EXPECT_EQ(text_at(10, 54, 11), "be written:");
    EXPECT_EQ(text_at(11, 54, 10), "Disk full.");
    ASSERT_TRUE(std::filesystem::exists(dir() / "USERMAPS.DAT")) << "the other copy's map went with the file";
    EXPECT_EQ(read_file("USERMAPS.DAT"), others);
    EXPECT_FALSE(file_is_open_after_run());
}

// ---- other copies of the program saving into the same file ----

// While this copy's user types a map's name, another copy saves a map of its own into the file,
// as entry `entry`; with `count`, the count it writes.
class MapStorageBesideAnotherCopyTest : public MapStorageTest {
protected:
    void another_copy_saves_while_a_name_is_typed(int entry, int count) {
        front.on_waiting = [this, entry, count] {
            if (other_saved_ || text_at(23, 31, 8) != "Map name") return;
            const std::string file = read_file("USERMAPS.DAT");
            const std::string saved = user_map_saved_records(file, entry, "OTHER", GridMapSquare(7), count);
            // As a save writes: in place, into the file this copy holds open.
            std::fstream out(dir() / "USERMAPS.DAT", std::ios::in | std::ios::out | std::ios::binary);
            out.write(saved.data(), static_cast<std::streamsize>(saved.size()));
            other_saved_ = true;
        };
    }
    static std::string name_of(const std::string& file, int entry) {
        return file.substr(static_cast<size_t>(100 + (entry - 1) * 20), 20);
    }
    static int size_of(const std::string& file, int entry) { return file[static_cast<size_t>(1300 + entry - 1)]; }
    bool other_saved_ = false;
};

// The new entry this copy's list offered is taken by the other copy's map: this one goes after it.
// Overwriting an entry, the count stays that of the maps the other copy added meanwhile.
TEST_F(MapStorageBesideAnotherCopyTest, ASaveNeverGoesOverOrHidesTheMapsAnotherCopySavedMeanwhile) {
    const struct {
        const char* what;
        const char* keys;
        int mine;   // the entry this copy's map must be found in
        int count;  // the count the file must hold
    } cases[] = {
        {"a new entry", "ENTER F4 DOWN DOWN ENTER \"mine\" ENTER", 4, 4},
        {"an entry overwritten", "ENTER F4 DOWN ENTER HOME \"mine\" ENTER", 2, 3},
    };
    for (const auto& c : cases) {
        write_user_file(5, 2);
        other_saved_ = false;
        another_copy_saves_while_a_name_is_typed(3, 3);
        size = 6;
        ASSERT_FALSE(run_editor(c.keys)) << c.what;
        ASSERT_TRUE(other_saved_) << c.what;
        const std::string file = read_file("USERMAPS.DAT");
        EXPECT_EQ(file[0], c.count) << c.what;
        EXPECT_EQ(name_of(file, 3), "OTHER" + sp(15)) << c.what;
        EXPECT_EQ(size_of(file, 3), 7) << c.what;
        EXPECT_EQ(name_of(file, c.mine), "MINE" + sp(16)) << c.what;
        EXPECT_EQ(size_of(file, c.mine), 6) << c.what;
        EXPECT_EQ(text_at(5, 54, 23), " [ 6] [F2] = Resize    ") << c.what;  // no failure shown
        EXPECT_FALSE(file_is_open_after_run()) << c.what;
    }
}

// The list's last entry (60) was offered as the new one, and the other copy's map took it while
// this copy's user typed the name: there is no entry left after it, so the save is refused, says
// why, and changes nothing.
TEST_F(MapStorageBesideAnotherCopyTest, ASaveIsRefusedWhenOtherCopiesFilledTheListMeanwhile) {
    std::string file = first_save_file("STAR                ");
    file[0] = 59;
    write_file("USERMAPS.DAT", file);
    another_copy_saves_while_a_name_is_typed(60, 60);
    size = 6;
    std::string keys = "ENTER F4 PGDN PGDN PGDN";
    for (int entry = 46; entry < 60; ++entry) keys += " DOWN";
    ASSERT_FALSE(run_editor(keys + " ENTER \"mine\" ENTER"));
    ASSERT_TRUE(other_saved_);
    const std::string after = read_file("USERMAPS.DAT");
    EXPECT_EQ(after[0], 60);
    EXPECT_EQ(name_of(after, 60), "OTHER" + sp(15));
    EXPECT_EQ(after, user_map_saved_records(file, 60, "OTHER", GridMapSquare(7), 60));
    EXPECT_EQ(text_at(8, 54, 14), "Map not saved:");
    EXPECT_EQ(text_at(9, 54, 19), "other copies of the");
    EXPECT_EQ(text_at(10, 54, 23), "program filled the list");
    EXPECT_EQ(text_at(11, 54, 10), "meanwhile.");
    EXPECT_FALSE(file_is_open_after_run());
}

// Another copy's save holds the file for the moment of its write; a program that keeps it past the
// wait refuses this save, which says so and changes nothing: held as the save begins, or only
// once the list is shown (as the name is typed). The wait is one of real time, and short: the save
// gives up once 2 s have passed since the file was held, never sooner, and long before the 5 s that
// a change of the user words waits. Its end can only come late, and a loaded machine may make it
// late by a little: the bound above it leaves that room.
TEST_F(MapStorageBesideAnotherCopyTest, AFileHeldByAnotherProgramForTwoSecondsRefusesTheSave) {
    constexpr double WAIT_SECONDS = 2;
    constexpr double LATEST_END_SECONDS = 4;
    for (const bool from_the_start : {true, false}) {
        SCOPED_TRACE(from_the_start ? "held from the start" : "held as the name is typed");
        write_user_file(5, 2);
        const std::string before = read_file("USERMAPS.DAT");
        const int other = ::open((dir() / "USERMAPS.DAT").c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        bool held = false;
        std::chrono::steady_clock::time_point held_at;
        const auto hold = [&] {
            if (!held) {
                ASSERT_EQ(::flock(other, LOCK_EX), 0);
                held_at = std::chrono::steady_clock::now();
            }
            held = true;
        };
        if (from_the_start) hold();
        front.on_waiting = [&] {
            if (text_at(23, 31, 8) == "Map name") hold();
        };
        size = 6;
        // Refused from the start, the save shows no list to pick from.
        ASSERT_FALSE(run_editor(from_the_start ? "ENTER F4" : "ENTER F4 DOWN DOWN ENTER \"mine\" ENTER"));
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - held_at;
        ::close(other);
        ASSERT_TRUE(held);
        EXPECT_GE(waited.count(), WAIT_SECONDS) << "the save gave up before its wait was over";
        EXPECT_LT(waited.count(), LATEST_END_SECONDS) << "the save waited past its limit";
        EXPECT_EQ(read_file("USERMAPS.DAT"), before);
        EXPECT_EQ(text_at(8, 54, 14), "Map not saved:");
        EXPECT_EQ(text_at(9, 54, 20), "another program held");
        EXPECT_EQ(text_at(10, 54, 22), "USERMAPS.DAT too long.");
        EXPECT_EQ(text_at(11, 54, 20), "Nothing was changed;");
        EXPECT_FALSE(file_is_open_after_run());
    }
}

TEST_F(MapStorageTest, NamesNeverWrittenShowAsBlanks) {
    std::string file = first_save_file("A\x07\x0d\x1b" "B" + nul(15));
    file[0] = '\x04';
    write_file("USERMAPS.DAT", file);
    ASSERT_FALSE(run_editor("ENTER F3 ENTER"));
    EXPECT_EQ(text_at(6, 2, 24), " 2│A   B               │");
    EXPECT_EQ(text_at(7, 2, 24), " 3│                    │");
}

}  // namespace
}  // namespace lm
