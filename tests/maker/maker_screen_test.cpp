/*
 * Tests the screen the maker lays out after start_maker and set_up_maker_screen. The cases cover
 * the frame, its shadows and panels for several sizes, the switch to 43 rows for large grids, tall
 * maps on the 25-row screen, and black and white without panels or shadows. They also cover the
 * progress box and each letter's screen position. The last test refuses the 43-row switch and
 * checks that the clipped grid still shows its top part and makes the same puzzle.
 */
#include <gtest/gtest.h>

#include "maker_fixture.h"

namespace lm {
namespace {

class MakerScreenTest : public test::MakerTest {
protected:
    // ASSERT_TRUE inside this void helper returns only from the helper, so the test goes on after
    // a failure.
    void set_up_screen(const std::string& size) {
        set_option(OPTION_GRID_SIZE, size);
        ASSERT_TRUE(run([&] {
            start_maker(state, maker);
            set_up_maker_screen(state, maker);
        }));
    }
    // A map of rows 1..height and columns 1..width switched on.
    void map_rectangle(int height, int width) {
        state.grid_map_in_use = 1;
        for (int c = 1; c <= GRID_MAP_DIM; ++c) {
            std::string& column = state.grid_map_columns[static_cast<size_t>(c)];
            column = std::string(GRID_MAP_DIM, '-');
            // Only columns 1..width get spaces, in their first height rows. Every other cell stays
            // '-'.
            if (c <= width) column.replace(0, static_cast<size_t>(height), static_cast<size_t>(height), ' ');
        }
    }
    // Every letter of the grid stands where the layout puts it (rows past 25 of a clipped grid not).
    void expect_letters_on_screen() {
        // The cell in row r, column c is expected at screen row frame_top + r and screen column
        // grid_left + c * cell_width + 1.
        for (int r = 1; r <= maker.grid_size; ++r) {
            if (maker.grid_clipped != 0 && r > 25) continue;
            for (int c = 1; c <= maker.grid_size; ++c)
                ASSERT_EQ(text_at(maker.frame_top + r, maker.grid_left + c * maker.cell_width + 1, 1),
                          std::string(1, maker.cell(r, c)))
                    << "cell " << r << "," << c;
        }
    }
};

// A 10 x 10 grid fits the 25-row screen with two columns per cell. The frame spans rows 8..19, its
// shadow runs down column 39, and row 20 holds the shadow below it.
TEST_F(MakerScreenTest, TenByTenGridIsFramedOnTheNormalScreen) {
    set_up_screen("   10");
    EXPECT_EQ(machine.rows(), 25);
    EXPECT_EQ(maker.frame_top, 8);
    EXPECT_EQ(maker.grid_left, 15);
    EXPECT_EQ(maker.cell_width, 2);
    EXPECT_EQ(row(7), "");
    EXPECT_EQ(row(8), "                ╔═══════════════════╗ ▄");
    for (int r = 9; r <= 18; ++r) EXPECT_EQ(row(r), "                ║                   ║ █") << r;
    EXPECT_EQ(row(19), "                ╚═══════════════════╝ █");
    EXPECT_EQ(row(20), "                ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
    EXPECT_EQ(attr_at(1, 1), 0x7F);    // the grey screen
    EXPECT_EQ(attr_at(8, 17), 0x1F);   // frame
    EXPECT_EQ(attr_at(12, 18), 0x1F);  // a cell
    EXPECT_EQ(attr_at(8, 39), 0x78);   // corner shadow
    EXPECT_EQ(attr_at(12, 39), 0x18);  // row shadow
    EXPECT_EQ(attr_at(20, 30), 0x78);  // shadow row
}

// Size 30 switches to 43 rows and one column per cell, with the frame from row 7 to row 38 and
// nothing clipped.
TEST_F(MakerScreenTest, ThirtyByThirtyGridTakesFortyThreeRowsAndOneColumnPerCell) {
    set_up_screen("   30");
    EXPECT_EQ(machine.rows(), 43);
    EXPECT_EQ(maker.frame_top, 7);
    EXPECT_EQ(maker.grid_left, 10);
    EXPECT_EQ(maker.cell_width, 1);
    EXPECT_EQ(maker.grid_clipped, 0);
    EXPECT_EQ(row(7), "          ╔══════════════════════════════╗ ▄");
    EXPECT_EQ(text_at(38, 10, 34), " ╚══════════════════════════════╝ ");
    EXPECT_EQ(row(39), "          ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
}

// All cases use size 25 and a 10-wide map. A height of 22 ends the frame on row 24 with its shadow
// on 25. A height of 23 ends the frame on 25, and 24 leaves row 25 on a side. A height of 25 sets
// frame_top to 0, so the top line is off screen.
TEST_F(MakerScreenTest, TallGridsUseTheTopAndBottomRowsOfTheNormalScreen) {
    struct Case {
        int height;
        int frame_top;
        std::string first_row;  // column 17 of row 1 .. row 25
        std::string last_row;
        bool shadow_on_25;
    };
    for (const Case& c : {Case{22, 1, "╔", "▀", true}, Case{23, 1, "╔", "╚", false}, Case{24, 1, "╔", "║", false},
                          Case{25, 0, "║", "║", false}}) {
        map_rectangle(c.height, 10);
        set_up_screen("   25");
        EXPECT_EQ(machine.rows(), 25);
        EXPECT_EQ(maker.frame_top, c.frame_top) << c.height;
        EXPECT_EQ(text_at(1, 17, 1), c.first_row) << c.height;
        EXPECT_EQ(text_at(25, 17, 1), c.last_row) << c.height;
        if (c.height == 22) {
            EXPECT_EQ(text_at(24, 17, 1), "╚");
        }
    }
}

// A 20 x 20 map trims size 30, so the screen keeps 25 rows and two columns per cell.
TEST_F(MakerScreenTest, MapThatTrimsALargeGridKeepsTheNormalScreen) {
    map_rectangle(20, 20);
    set_up_screen("   30");
    EXPECT_EQ(machine.rows(), 25);
    EXPECT_EQ(maker.cell_width, 2);
    EXPECT_EQ(maker.frame_top, 3);
    EXPECT_EQ(maker.grid_left, 5);
}

// Column 54, next to the panels, keeps the grey screen's blank and attribute.
TEST_F(MakerScreenTest, GridOfWidth25StaysClearOfThePanels) {
    set_up_screen("   25");
    EXPECT_EQ(row(1), " ║                                                 ║");
    EXPECT_EQ(text_at(12, 54, 1), " ");
    EXPECT_EQ(attr_at(12, 54), 0x7F);
}

// build(false) stops after placement. In black and white everything uses 0x07, no shadow is drawn
// at row 8, column 39 or along row 20, and the box frame at row 20, column 55 has no shadow beside
// it.
TEST_F(MakerScreenTest, BlackAndWhiteHasNoPanelsAndNoShadows) {
    state.color_display = 0;
    set_words({"cat"});
    build(false);
    EXPECT_EQ(attr_at(1, 1), 0x07);
    EXPECT_EQ(attr_at(9, 17), 0x07);
    EXPECT_EQ(text_at(8, 39, 1), " ");
    EXPECT_EQ(text_at(20, 17, 23), std::string(23, ' '));
    EXPECT_EQ(text_at(20, 55, 1), "╔");
    EXPECT_EQ(attr_at(20, 55), 0x07);
    EXPECT_EQ(text_at(21, 54, 1), " ");
    EXPECT_EQ(attr_at(21, 54), 0x07);
}

// Names are shown in capitals and centred in 20 columns. "giraffes everywhere!" keeps only its 18
// letters, dropping the space and the '!'.
TEST_F(MakerScreenTest, ProgressBoxNamesTheWordAndTheKeys) {
    set_words({"cat", "elephant", "giraffes everywhere!"});
    ASSERT_TRUE(run([&] {
        start_maker(state, maker);
        set_up_maker_screen(state, maker);
        prepare_hidden_words(state, maker);
        draw_progress_box(state);
        // Setting word_number directly picks the word that announce_word shows; the count shows 3
        // words.
        maker.word_number = 2;
        announce_word(state, maker);
    }));
    EXPECT_EQ(text_at(3, 60, 13), "Word  2 of  3");
    EXPECT_EQ(text_at(5, 56, 20), "      ELEPHANT      ");
    EXPECT_EQ(maker.word_length, 8);
    EXPECT_EQ(text_at(21, 56, 19), "Press TAB to resize");
    EXPECT_EQ(text_at(22, 56, 19), " or restart puzzle.");
    EXPECT_EQ(text_at(23, 57, 18), "Press ESC to quit.");
    EXPECT_EQ(attr_at(3, 60), 0x6F);
    EXPECT_EQ(attr_at(21, 54) >> 4, 6);  // the brown panel
    maker.word_number = 1;
    run([&] { announce_word(state, maker); });
    EXPECT_EQ(text_at(5, 56, 20), " GIRAFFESEVERYWHERE ");
}

// Letter positions are checked on both screens: 10 with two columns per cell and 30 with 43 rows.
TEST_F(MakerScreenTest, LettersStandInTheirCellsOnBothScreens) {
    set_words({"cat", "dog", "horse", "sheep"});
    for (const char* size : {"   10", "   30"}) {
        set_option(OPTION_GRID_SIZE, size);
        ASSERT_EQ(build(), MakerOutcome::Continue);
        expect_letters_on_screen();
    }
}

// The first build runs on 43 rows and gives the grid the clipped runs must match.
TEST_F(MakerScreenTest, RefusedFortyThreeRowsShowTheTopOfTheGridAndStillReseedAndPace) {
    set_words({"cat", "dog", "horse", "sheep"});
    set_option(OPTION_GRID_SIZE, "   30");
    set_option(OPTION_SPEED, " SLOW");
    front.set_clock(50000);
    machine.set_seed(327680);
    ASSERT_EQ(build(), MakerOutcome::Continue);
    const std::vector<std::string> tall_grid = grid();

    // When the 43-row switch is refused, the maker stays on 25 rows with grid_clipped set to 1 and
    // one column per cell.
    front.refuse_43_rows = true;
    for (bool with_dispatcher : {true, false}) {
        // The second pass clears the error dispatcher, so the refusal is met without the installed
        // hook.
        if (!with_dispatcher) machine.set_error_dispatcher(nullptr);
        front.set_clock(50000);
        machine.set_seed(327680);
        // Grid rows past 25 are filled without being drawn; a few idle keys keep the headless
        // console from taking that quiet stretch for a wait for a key.
        keys("SPACE SPACE SPACE SPACE");
        ASSERT_EQ(build(), MakerOutcome::Continue);
        EXPECT_EQ(machine.rows(), 25);
        EXPECT_EQ(maker.grid_clipped, 1);
        EXPECT_EQ(maker.cell_width, 1);
        EXPECT_EQ(maker.grid_left, 10);
        // The slow pauses are still set with the clipped grid.
        EXPECT_FLOAT_EQ(maker.letter_delay, 0.02f);
        EXPECT_FLOAT_EQ(maker.word_delay, 1.0f);
        EXPECT_EQ(text_at(12, 56, 19), "The top 25 lines of");
        EXPECT_EQ(text_at(13, 56, 20), "the puzzle are shown");
        // Both the first and the last screen rows show the frame's sides at columns 11 and 42.
        for (int r : {1, 25}) {
            EXPECT_EQ(text_at(r, 11, 1), "║");
            EXPECT_EQ(text_at(r, 42, 1), "║");
        }
        EXPECT_EQ(grid(), tall_grid) << "the same clock gives the same puzzle";
        expect_letters_on_screen();
    }
}

}  // namespace
}  // namespace lm
