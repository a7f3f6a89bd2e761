// The grid-map chooser: its three lists, 15 entries a page, the keys that move the highlight, and
// the name field of the save list.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "grid_map_fixture.h"
#include "gridmaps/map_chooser.h"
#include "gridmaps/user_map_file.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Chooser tests on the grid-map fixture. Each run_chooser call queues new keys and starts the
// chooser again.
class MapChooserTest : public test::GridMapTest {
protected:
    // The chooser's result is kept in choice. The return value is false when the keys ran out
    // while the chooser still waited, so the tests with ASSERT_FALSE read the screen as the
    // chooser left it.
    bool run_chooser(const std::string& script, ChooserMode mode) {
        keys(script);
        return run([&] { choice = choose_grid_map(state, state.header_names, mode); });
    }
    // A file whose list holds `maps` maps named MAP 2, MAP 3, ... in entries 2 on.
    void write_maps(int maps) {
        // A file of 134 records of 100 bytes. Byte 0 holds maps + 1, so the count includes entry
        // 1. Each name is blank-padded to 20 characters at its record and offset.
        std::string file(static_cast<size_t>(100 * 134), '\0');
        file[0] = static_cast<char>(maps + 1);
        for (int entry = 2; entry <= maps + 1; ++entry) {
            const std::string name = "MAP " + std::to_string(entry);
            const size_t at = static_cast<size_t>(100 * (user_map_name_record(entry) - 1) + user_map_name_offset(entry));
            file.replace(at, 20, name + std::string(20 - name.size(), ' '));
            // Byte entry - 1 of the record that starts at byte 1300 gets 5, the size for that
            // entry.
            file[static_cast<size_t>(1300 + entry - 1)] = '\x05';
        }
        write_file("USERMAPS.DAT", file);
    }
    // The list rows are 5 to 19. The highlighted entry carries 0x30 in column 5, as the attributes
    // of row 5 show in the first test. The result is 0 when no row carries it.
    int highlighted_row() const {
        for (int r = 5; r <= 19; ++r)
            if (attr_at(r, 5) == 0x30) return r;
        return 0;
    }

    MapChoice choice;
};

TEST_F(MapChooserTest, TheStandardListComesFirstOverTheWordListScreen) {
    ASSERT_FALSE(run_chooser("", ChooserMode::Standard));
    EXPECT_EQ(row(1), "        CLASS              Biology              Cells           Page 1 of 4");
    EXPECT_EQ(row(3), "║  STANDARD GRID MAPS   │                    GRID MAP LOADER                   ║");
    EXPECT_EQ(row(5), "║ 1│GOTO USER MAPS      │                                                      ║");
    EXPECT_EQ(row(6), "║ 2│ALL LETTERS ON      │                                                      ║");
    EXPECT_EQ(row(7), "║ 3│ALL LETTERS OFF     │                                                      ║");
    EXPECT_EQ(row(8), "║ 4│39 - 5 POINT STAR   │                                                      ║");
    EXPECT_EQ(row(10), "║ 6│39 - U.S. MAP       │                       [F1] = Help                    ║");
    EXPECT_EQ(row(11), "║ 7│35 - SPIRAL         │                      [ESC] = Cancel                  ║");
    EXPECT_EQ(row(19), "║15│39 - KEY            │                                                      ║");
    EXPECT_EQ(row(22), "║                          --> CHOOSE GRID MAP <--                             ║");
    EXPECT_EQ(row(23), "║             Use arrow keys and PAGE UP/PAGE DOWN, then press ENTER.          ║");
    // Columns 1 to 4 carry 1F, the 20 columns of entry 1's name carry the 30 highlight, and the
    // other 56 columns carry 1F.
    EXPECT_EQ(attrs(5), "1F" + rep("1F", 3) + rep("30", 20) + rep("1F", 56));
    EXPECT_EQ(attr_at(1, 65), 0x30);
}

TEST_F(MapChooserTest, PageKeysJumpFifteenAndStopAtEntryFortyFive) {
    // Three PgDn presses from entry 1 reach entry 46, the first of page 4, which shows entries 46
    // to 60.
    ASSERT_FALSE(run_chooser("PGDN PGDN PGDN", ChooserMode::Standard));
    EXPECT_EQ(text_at(1, 65, 6), "Page 4");
    EXPECT_EQ(row(5), "║46│39 - SATURN         │                                                      ║");
    EXPECT_EQ(row(19), "║60│39 - U.S. FLAG      │                                                      ║");
    EXPECT_EQ(highlighted_row(), 5);
    // PgDn from entry 1 twice reaches 31, and fourteen Downs reach 45 on row 19. The last PgDn
    // leaves it there.
    ASSERT_FALSE(run_chooser("PGDN PGDN DOWN " + rep("DOWN ", 13) + "PGDN", ChooserMode::Standard));
    EXPECT_EQ(text_at(1, 65, 6), "Page 3");
    EXPECT_EQ(highlighted_row(), 19);  // entry 45: PgDn does nothing
    ASSERT_FALSE(run_chooser("PGDN PGDN DOWN " + rep("DOWN ", 13) + "DOWN PGUP UP", ChooserMode::Standard));
    EXPECT_EQ(text_at(1, 65, 6), "Page 2");
    EXPECT_EQ(highlighted_row(), 19);  // 46, 31, 30
    // From entry 46, only fourteen of the twenty Downs move the highlight. The rest stop at entry
    // 60, the last one.
    ASSERT_TRUE(run_chooser(rep("PGDN ", 3) + rep("DOWN ", 20) + "ENTER", ChooserMode::Standard));
    EXPECT_EQ(choice.choice, 60);
    EXPECT_EQ(choice.mode, ChooserMode::Standard);
}

TEST_F(MapChooserTest, WithoutTheFileTheUserListHoldsOnlyTheWayBack) {
    // Without USERMAPS.DAT, ENTER on entry 1 opens the user list. Down and PgDn then cannot leave
    // entry 1, since it is the only entry.
    ASSERT_FALSE(run_chooser("ENTER DOWN PGDN", ChooserMode::Standard));
    EXPECT_EQ(row(3), "║   USER'S GRID MAPS    │                    GRID MAP LOADER                   ║");
    EXPECT_EQ(row(5), "║ 1│GOTO STANDARD MAPS  │                                                      ║");
    EXPECT_EQ(row(6), "║ 2│                    │                                                      ║");
    EXPECT_EQ(highlighted_row(), 5);
    // ENTER on "GOTO STANDARD MAPS" brings the standard list back.
    ASSERT_FALSE(run_chooser("ENTER DOWN PGDN ENTER", ChooserMode::Standard));
    EXPECT_EQ(row(5), "║ 1│GOTO USER MAPS      │                                                      ║");
    // ESC in the user list ends the chooser with choice 0.
    ASSERT_TRUE(run_chooser("ENTER ESC", ChooserMode::Standard));
    EXPECT_EQ(choice.choice, 0);
}

TEST_F(MapChooserTest, TheUserListStopsAtItsLastMapAndLeavesTheFileOpen) {
    write_maps(3);
    // With three maps, the entries are 2 to 4, and PgDn goes no further than entry 4 on row 8.
    ASSERT_FALSE(run_chooser("ENTER PGDN", ChooserMode::Standard));
    EXPECT_EQ(row(8), "║ 4│MAP 4               │                                                      ║");
    EXPECT_EQ(row(9), "║ 5│                    │                                                      ║");
    EXPECT_EQ(highlighted_row(), 8);
    // The fourth Down is dropped at entry 4. The chooser returns with file 2 still open, so the
    // test closes it.
    ASSERT_TRUE(run_chooser("ENTER DOWN DOWN DOWN DOWN ENTER", ChooserMode::Standard));
    EXPECT_EQ(choice.choice, 4);
    EXPECT_EQ(choice.mode, ChooserMode::User);
    EXPECT_TRUE(machine.files().is_open(2));
    file_close(2);
}

TEST_F(MapChooserTest, TheSaveListOffersANewEntryAfterTheMapsAndReturnsTheCountToWrite) {
    write_maps(3);
    ASSERT_FALSE(run_chooser("", ChooserMode::Save));
    EXPECT_EQ(row(3), "║   USER'S GRID MAPS    │                    GRID MAP SAVER                    ║");
    EXPECT_EQ(row(5), "║ 1│CANCEL              │   You can save your map by writing over a current map║");
    EXPECT_EQ(row(6), "║ 2│MAP 2               │file or you can save your map to a new map file.      ║");
    EXPECT_EQ(row(9), "║ 5│****Save new map****│                                                      ║");
    EXPECT_EQ(row(18), "║14│                    │                Note; you cannot go past              ║");
    EXPECT_EQ(row(19), "║15│                    │                  ***Save new map***                  ║");
    // PgDn reaches entry 5, "Save new map". The typed name is returned in upper case, blank-padded
    // to 20, and shown on that row. The count to write grows to 5.
    ASSERT_TRUE(run_chooser("PGDN ENTER \"new one\" ENTER", ChooserMode::Save));
    EXPECT_EQ(choice.choice, 5);
    EXPECT_EQ(choice.count, 5);
    EXPECT_EQ(choice.name, "NEW ONE             ");
    EXPECT_EQ(text_at(9, 5, 20), "NEW ONE             ");
    file_close(2);
    // Overwriting entry 3 keeps the count at 4. ENTER in the name field takes the map's current
    // name as it stands.
    ASSERT_TRUE(run_chooser("DOWN DOWN ENTER ENTER", ChooserMode::Save));
    EXPECT_EQ(choice.choice, 3);
    EXPECT_EQ(choice.count, 4);
    EXPECT_EQ(choice.name, "MAP 3               ");
    file_close(2);
}

TEST_F(MapChooserTest, AFullFileOffersOnlyOverwritingAndEscInTheNameFieldGoesBackToTheList) {
    write_maps(59);
    // With 59 maps, entries 2 to 60 are all maps and no "Save new map" entry appears. The last row
    // shows MAP 60 beside the note.
    ASSERT_FALSE(run_chooser("PGDN PGDN PGDN " + rep("DOWN ", 14), ChooserMode::Save));
    EXPECT_EQ(row(19), "║60│MAP 60              │                  ***Save new map***                  ║");
    EXPECT_EQ(highlighted_row(), 19);
    // ESC in the name field after typing "x" brings back the list prompt, with the highlight still
    // on entry 10 on row 14.
    ASSERT_FALSE(run_chooser(rep("DOWN ", 9) + "ENTER \"x\" ESC", ChooserMode::Save));
    EXPECT_EQ(row(22), "║                          --> CHOOSE GRID MAP <--                             ║");
    EXPECT_EQ(highlighted_row(), 14);
    file_close(2);
    // After ESC, ENTER opens the field again. An empty entry is accepted, and entry 10 comes back
    // with the full count of 60.
    ASSERT_TRUE(run_chooser(rep("DOWN ", 9) + "ENTER \"x\" ESC ENTER \"\" ENTER", ChooserMode::Save));
    EXPECT_EQ(choice.choice, 10);
    EXPECT_EQ(choice.count, 60);
    file_close(2);
    // ENTER on entry 1, CANCEL, gives choice 0.
    ASSERT_TRUE(run_chooser("ENTER", ChooserMode::Save));
    EXPECT_EQ(choice.choice, 0);
    file_close(2);
}

}  // namespace
}  // namespace lm
