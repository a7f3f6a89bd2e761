// The disk-error screen: an overlay on page 2 with ten causes and four answers.
#include "puzzle/disk_error_screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "files/files_fixture.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// Fixture over the files fixture: each test queues keys, runs ask_disk_error_action, and then
// reads the screen, the page numbers and the answer it left.
class DiskErrorScreenTest : public test::FilesTest {
protected:
    // Page 0 holds a blue screen with a line of text, so the overlay and its restoring show.
    void prepare_main_page() {
        // Colour 15 on 1 gives attribute 1 * 16 + 15 = 0x1F on every cell of page 0, which the
        // restore test compares row by row afterwards.
        screen_color(15, 1);
        screen_cls();
        screen_locate(1, 1);
        screen_print("MAIN SCREEN");
    }

    // run returns false while the program is still waiting for a key, so a test with no keys can
    // inspect the dialog as it stands.
    bool ask(const std::string& script) {
        keys(script);
        return run([&] {
            // The main page is drawn inside the run, on the same console the dialog then draws
            // over.
            prepare_main_page();
            ask_disk_error_action(state, choice);
        });
    }

    // Starts at -1, outside the answers 1 to 4, and receives the digit the dialog accepts.
    int16_t choice = -1;
};

TEST_F(DiskErrorScreenTest, ShowsCausesAndAnswersInShadowedBoxesOnPage2) {
    EXPECT_FALSE(ask(""));  // still waiting for an answer

    EXPECT_EQ(machine.visible_page(), 2);
    EXPECT_EQ(row(1), "MAIN SCREEN");
    // The causes box starts after 25 blanks and is 28 rules plus two corners wide.
    EXPECT_EQ(row(2), sp(25) + "╔" + rep("═", 28) + "╗");
    EXPECT_EQ(row(3), sp(25) + "║" + sp(8) + "DISK ERROR" + sp(10) + "║");
    EXPECT_EQ(row(4), sp(25) + "║" + sp(6) + "Possible causes" + sp(7) + "║");
    EXPECT_EQ(row(5), sp(25) + "║" + sp(2) + "1. No such disk drive ()" + sp(2) + "║");
    EXPECT_EQ(row(13), sp(25) + "║" + sp(2) + "9. The file 'COMMAND.COM'" + sp(1) + "║");
    EXPECT_EQ(row(14), sp(25) + "║" + sp(5) + "not on the disk or bad" + sp(1) + "║");
    EXPECT_EQ(row(15), sp(25) + "║" + sp(1) + "10. Something stupid" + sp(7) + "║");
    EXPECT_EQ(row(16), sp(25) + "╚" + rep("═", 28) + "╝");
    EXPECT_EQ(row(18), sp(8) + "╔" + rep("═", 58) + "╗");
    EXPECT_EQ(row(19), sp(8) + "║" + sp(2) + "1. Problem is fixed, resume disk access." + sp(16) + "║");
    EXPECT_EQ(row(20), sp(8) + "║" + sp(2) + "2. Problem unknown or insurmountable, end disk access." + sp(2) + "║");
    EXPECT_EQ(row(21), sp(8) + "║" + sp(2) + "3. Problem unknown or insurmountable, restart program." + sp(2) + "║");
    EXPECT_EQ(row(22), sp(8) + "║" + sp(2) + "4. Problem unknown or insurmountable, quit program." + sp(5) + "║");
    EXPECT_EQ(row(23), sp(8) + "╚" + rep("═", 58) + "╝");

    EXPECT_EQ(attr_at(3, 35), 0x4F);   // white on red
    EXPECT_EQ(attr_at(19, 12), 0x1F);  // white on blue
    // The black shadow: two columns on the right below the first row, one row under the box.
    EXPECT_EQ(attr_at(2, 57), 0x1F);
    // Dividing by 16 keeps the background half of the attribute, where 0 is black.
    EXPECT_EQ(attr_at(3, 57) / 16, 0);
    EXPECT_EQ(attr_at(16, 58) / 16, 0);
    // Along the row under the box the shadow runs from column 27 to 58, and the cells just past
    // each end keep the main page's 0x1F.
    EXPECT_EQ(attr_at(17, 26), 0x1F);
    EXPECT_EQ(attr_at(17, 27) / 16, 0);
    EXPECT_EQ(attr_at(17, 58) / 16, 0);
    EXPECT_EQ(attr_at(17, 59), 0x1F);
    EXPECT_EQ(attr_at(24, 10) / 16, 0);
    EXPECT_EQ(alerts(), 3);
    EXPECT_FALSE(machine.cursor_shape().visible);
}

TEST_F(DiskErrorScreenTest, OnlyTheDigitsOneToFourAnswerAndTheMainPageComesBackUnchanged) {
    // Wrong digits, a letter, Enter, Esc, F1 and Space are all passed over; only the final "3"
    // ends the wait, so choice comes from that key alone.
    ASSERT_TRUE(ask(R"("0" "5" "9" "x" ENTER ESC F1 SPACE "3")"));

    EXPECT_EQ(choice, 3);
    EXPECT_EQ(machine.active_page(), 0);
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(row(1), "MAIN SCREEN");
    // Rows 2 to 25 must be blank with all 80 cells at 0x1F again, so neither the boxes nor their
    // shadows leave a trace on page 0.
    for (int r = 2; r <= 25; ++r) {
        EXPECT_EQ(row(r), "") << "row " << r;
        EXPECT_EQ(attrs(r), rep("1F", 80)) << "row " << r;
    }
}

TEST_F(DiskErrorScreenTest, EachAnswerIsReturned) {
    for (int answer = 1; answer <= 4; ++answer) {
        ASSERT_TRUE(ask("\"" + std::to_string(answer) + "\""));
        EXPECT_EQ(choice, answer);
    }
}

TEST_F(DiskErrorScreenTest, NamesTheDrivePrefixInTheFirstCause) {
    state.drive_prefix = "C:";
    EXPECT_FALSE(ask(""));
    // With "C:" the cause line fills the inside of the box exactly, with no padding before the
    // border, where the empty prefix left two blanks.
    EXPECT_EQ(row(5), sp(25) + "║" + sp(2) + "1. No such disk drive (C:)" + "║");
}

TEST_F(DiskErrorScreenTest, BlackAndWhiteHasBlackOnGreyBoxesWithoutShadow) {
    // With color_display at 0 every box cell is 0x70, and the cells the colour version darkened as
    // shadow keep the main page's 0x1F.
    state.color_display = 0;
    EXPECT_FALSE(ask(""));

    EXPECT_EQ(attr_at(3, 35), 0x70);
    EXPECT_EQ(attr_at(2, 25), 0x70);
    EXPECT_EQ(attr_at(19, 12), 0x70);
    EXPECT_EQ(attr_at(3, 57), 0x1F);
    EXPECT_EQ(attr_at(17, 30), 0x1F);
    EXPECT_EQ(attr_at(20, 70), 0x1F);
    EXPECT_EQ(attr_at(24, 10), 0x1F);
}

}  // namespace
}  // namespace lm
