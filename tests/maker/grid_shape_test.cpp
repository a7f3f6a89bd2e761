/*
 * Tests how start_maker turns the grid size option and the grid map into the maker's square.
 * Without a map the whole square is free. With a map, the switched-on cells are moved to the top
 * left and cut to the square, and every other cell is blocked with '-'. The size is also clamped
 * to 5..39 and written back into the option.
 */
#include <gtest/gtest.h>

#include "maker/grid_shape.h"
#include "maker_fixture.h"

namespace lm {
namespace {

class GridShapeTest : public test::MakerTest {
protected:
    // Switches every cell of the map off, then on in rows r1..r2 and columns c1..c2.
    void map_rectangle(int r1, int r2, int c1, int c2) {
        // Setting grid_map_in_use to 1 makes start_maker take the shape from the map instead of
        // the whole square.
        state.grid_map_in_use = 1;
        for (int c = 1; c <= GRID_MAP_DIM; ++c) {
            // Columns are indexed from 1, and each column string holds its rows from index 0, so
            // row r is character r-1.
            std::string& column = state.grid_map_columns[static_cast<size_t>(c)];
            // In the map, '-' switches a cell off and ' ' switches it on.
            column = std::string(GRID_MAP_DIM, '-');
            if (c >= c1 && c <= c2)
                for (int r = r1; r <= r2; ++r) column[static_cast<size_t>(r - 1)] = ' ';
        }
    }
    void map_cell(int r, int c, char value) {
        state.grid_map_columns[static_cast<size_t>(c)][static_cast<size_t>(r - 1)] = value;
    }
    void start(const std::string& size) {
        set_option(OPTION_GRID_SIZE, size);
        start_maker(state, maker);
    }
    // Cells of the square that are free, as a count, and whether all of them lie in h x w.
    int free_cells_outside(int h, int w) const {
        int count = 0;
        for (int r = 1; r <= maker.grid_size; ++r)
            for (int c = 1; c <= maker.grid_size; ++c)
                if (maker.cell(r, c) != '-' && (r > h || c > w)) ++count;
        return count;
    }
};

// The size option "   12" gives a 12 x 12 square of spaces, with 60 printed lines and a top margin
// of 3.
TEST_F(GridShapeTest, WithoutMapTheWholeSquareIsFree) {
    start("   12");
    EXPECT_EQ(maker.grid_size, 12);
    EXPECT_EQ(maker.grid_height, 12);
    EXPECT_EQ(maker.grid_width, 12);
    for (const std::string& row : grid()) EXPECT_EQ(row, std::string(12, ' '));
    EXPECT_EQ(maker.printed_lines, 60);
    EXPECT_EQ(maker.top_margin, 3);
}

// Rows 4..9 and columns 6..15 make a shape 6 high and 10 wide. Once it is moved to row 1, column
// 1, the hole at map row 5, column 8 lands at row 5-3=2, column 8-5=3.
TEST_F(GridShapeTest, ShapeMovesToTheTopLeftAndTheRestIsBlocked) {
    map_rectangle(4, 9, 6, 15);
    map_cell(5, 8, '-');  // a hole two rows and three columns into the shape
    start("   20");
    EXPECT_EQ(maker.grid_height, 6);
    EXPECT_EQ(maker.grid_width, 10);
    EXPECT_EQ(free_cells_outside(6, 10), 0);
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 10; ++c) EXPECT_EQ(maker.cell(r, c), (r == 2 && c == 3) ? '-' : ' ') << r << "," << c;
}

// A shape already at row 1 and column 1 keeps its place. Row 8, below its 7 rows, is blocked.
TEST_F(GridShapeTest, ShapeTouchingRowAndColumnOneIsOnlyCut) {
    map_rectangle(1, 7, 1, 4);
    start("   10");
    EXPECT_EQ(maker.grid_height, 7);
    EXPECT_EQ(maker.grid_width, 4);
    EXPECT_EQ(maker.cell(1, 1), ' ');
    EXPECT_EQ(maker.cell(8, 1), '-');
}

// Every free cell lies in rows 30..40, past a 20 square. The shape then comes out as 1 x 1, and
// even that cell is blocked, so every row is all '-'.
TEST_F(GridShapeTest, FreeCellsOnlyOutsideTheSquareGiveOneBlockedCell) {
    map_rectangle(30, 40, 1, 40);
    start("   20");
    EXPECT_EQ(maker.grid_height, 1);
    EXPECT_EQ(maker.grid_width, 1);
    for (const std::string& row : grid()) EXPECT_EQ(row, std::string(20, '-'));
}

// The fixture's map is all spaces, so size 39 keeps the full 39 x 39.
TEST_F(GridShapeTest, AllFreeMapOfSize39GivesTheFullGrid) {
    state.grid_map_in_use = 1;
    start("   39");
    EXPECT_EQ(maker.grid_height, 39);
    EXPECT_EQ(maker.grid_width, 39);
}

// 'X' is neither ' ' nor '-', and it comes out as a blocked cell.
TEST_F(GridShapeTest, ForeignCharactersInTheMapCountAsBlocked) {
    map_rectangle(1, 5, 1, 5);
    map_cell(3, 3, 'X');
    start("    5");
    EXPECT_EQ(maker.cell(3, 3), '-');
}

// An empty, zero or negative value becomes 5, and 45 becomes 39. The value used is written back
// right-aligned in five characters.
TEST_F(GridShapeTest, SizeOutsideFiveToThirtyNineIsBroughtIntoRangeAndWrittenBack) {
    struct Case {
        std::string option;
        int size;
        std::string written;
    };
    for (const Case& c : {Case{"    0", 5, "    5"}, Case{"", 5, "    5"}, Case{"   45", 39, "   39"},
                          Case{"  -12", 5, "    5"}, Case{"   12", 12, "   12"}, Case{"   39", 39, "   39"}}) {
        start(c.option);
        EXPECT_EQ(maker.grid_size, c.size) << c.option;
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], c.written) << c.option;
    }
}

}  // namespace
}  // namespace lm
