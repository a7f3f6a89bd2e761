// The map's cells: the pattern letters, and moving and flipping the square.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridmaps/grid_map_cells.h"

namespace lm {
namespace {

// A map with every cell on. from_pattern starts from it, so cells a pattern does not cover stay
// on, and the move tests rely on that to see that nothing outside the square changed.
GridMapColumns all_on() {
    GridMapColumns map;
    set_all_map_cells(map, true);
    return map;
}

// Rows top to bottom of the n x n square: letters of on cells, "-" for off ones.
std::vector<std::string> letter_rows(const GridMapColumns& map, int n) {
    // Each row is built from the cell letters, which depend only on the position and the size n,
    // with "-" for off cells and a blank between cells.
    std::vector<std::string> rows;
    for (int y = 1; y <= n; ++y) {
        std::string row;
        for (int x = 1; x <= n; ++x) {
            if (x > 1) row += ' ';
            row += map_cell_on(map, x, y) ? grid_cell_letter(x, y, n) : '-';
        }
        rows.push_back(row);
    }
    return rows;
}

// Rows of "#" (on) and "." (off), for the moves and flips.
std::vector<std::string> pattern(const GridMapColumns& map, int n) {
    std::vector<std::string> rows;
    for (int y = 1; y <= n; ++y) {
        std::string row;
        // Here there is no blank between cells: "#" marks an on cell and "." an off one, so the
        // expected patterns can be written as compact strings.
        for (int x = 1; x <= n; ++x) row += map_cell_on(map, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// rows[y][x] sets cell (x + 1, y + 1), on for "#" and off for any other character. Because the map
// starts all on, cells past the end of a row, or below the last row, stay on.
GridMapColumns from_pattern(const std::vector<std::string>& rows) {
    GridMapColumns map = all_on();
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            set_map_cell(map, static_cast<int>(x + 1), static_cast<int>(y + 1), rows[y][x] == '#');
    return map;
}

// Each expected square is symmetric about both middle lines and both diagonals. For size 5, for
// example, row 1 and row 5 match, and so do column 1 and row 1.
TEST(GridCellLetters, RingsOfSizesFiveSixAndSeven) {
    const GridMapColumns map = all_on();
    EXPECT_EQ(letter_rows(map, 5), (std::vector<std::string>{"c b a b c", "b C B C b", "a B c B a", "b C B C b",
                                                             "c b a b c"}));
    EXPECT_EQ(letter_rows(map, 6), (std::vector<std::string>{"C B A A B C", "B c b b c B", "A b C C b A",
                                                             "A b C C b A", "B c b b c B", "C B A A B C"}));
    EXPECT_EQ(letter_rows(map, 7),
              (std::vector<std::string>{"d c b a b c d", "c D C B C D c", "b C d c d C b", "a B c D c B a",
                                        "b C d c d C b", "c D C B C D c", "d c b a b c d"}));
}

// Cells (1,1), (2,1) and (1,2) are switched off, and the same three in each of the other corners.
// The expected rows match the map drawn on the editor's concept screen.
TEST(GridCellLetters, SizeSixWithThreeCellsOffInEachCornerIsTheConceptScreensMap) {
    GridMapColumns map = all_on();
    for (int corner_x : {1, 6})
        for (int corner_y : {1, 6}) {
            // The step points into the square: +1 from the left or top edge, -1 from the right or
            // bottom edge.
            const int step_x = corner_x == 1 ? 1 : -1;
            const int step_y = corner_y == 1 ? 1 : -1;
            set_map_cell(map, corner_x, corner_y, false);
            set_map_cell(map, corner_x + step_x, corner_y, false);
            set_map_cell(map, corner_x, corner_y + step_y, false);
        }
    EXPECT_EQ(letter_rows(map, 6), (std::vector<std::string>{"- - A A - -", "- c b b c -", "A b C C b A",
                                                             "A b C C b A", "- c b b c -", "- - A A - -"}));
}

// At size 39, centre cell (20,20) gives 'T', corner (1,1) gives 't', and the middle of the top
// edge, (20,1), gives 'a'.
TEST(GridCellLetters, TheLargestSizeReachesT) {
    EXPECT_EQ(grid_cell_letter(20, 20, 39), 'T');
    EXPECT_EQ(grid_cell_letter(1, 1, 39), 't');
    EXPECT_EQ(grid_cell_letter(20, 1, 39), 'a');
    // Every letter of every size is one of A to T, in either case.
    for (int n = 5; n <= 39; ++n)
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y) {
                const char c = grid_cell_letter(x, y, n);
                // On a failure, the message gives the size and both coordinates.
                EXPECT_TRUE((c >= 'A' && c <= 'T') || (c >= 'a' && c <= 't')) << n << " " << x << " " << y;
            }
}

TEST(GridMapCells, AnyCharacterButABlankIsOff) {
    GridMapColumns map = all_on();
    // Each column element holds its cells top to bottom from index 0, so map[3][4] is cell (3,5).
    map[3][4] = 'x';
    EXPECT_FALSE(map_cell_on(map, 3, 5));
    EXPECT_TRUE(map_cell_on(map, 3, 4));
    // Outside the map, and in a short element, nothing is on and nothing is written.
    map[2] = "  ";
    // Column 2 now holds only two characters, so (2,3) lies past its end. Column 41 and column 0
    // lie outside the map.
    EXPECT_FALSE(map_cell_on(map, 2, 3));
    EXPECT_FALSE(map_cell_on(map, 41, 1));
    EXPECT_FALSE(map_cell_on(map, 0, 1));
    set_map_cell(map, 41, 1, false);
    set_map_cell(map, 1, 0, false);
    // make_map_whole pads the short column 2 back to 40 blanks. The two writes outside the map
    // added nothing to it.
    make_map_whole(map);
    EXPECT_EQ(map[2], std::string(40, ' '));
}

TEST(MoveMapSquare, EachWayShiftsAndSwitchesOffWhatItVacates) {
    const std::vector<std::string> start = {"#...", "##..", "#.#.", "#..#"};
    struct Case {
        MoveDirection direction;
        int distance;
        std::vector<std::string> result;
    };
    // Left by 1 turns row "##.." into "#...": old column 2 becomes column 1 and column 4 is
    // switched off. Up by 2 moves rows 3 and 4 to the top and switches off rows 3 and 4.
    const Case cases[] = {
        {MoveDirection::Left, 1, {"....", "#...", ".#..", "..#."}},
        {MoveDirection::Right, 1, {".#..", ".##.", ".#.#", ".#.."}},
        {MoveDirection::Up, 2, {"#.#.", "#..#", "....", "...."}},
        {MoveDirection::Down, 1, {"....", "#...", "##..", "#.#."}},
        {MoveDirection::Right, 3, {"...#", "...#", "...#", "...#"}},  // only old column 1 survives
        {MoveDirection::Left, 0, start},
    };
    for (const Case& c : cases) {
        GridMapColumns map = from_pattern(start);
        move_map_square(map, 4, c.direction, c.distance);
        EXPECT_EQ(pattern(map, 4), c.result) << static_cast<int>(c.direction) << " by " << c.distance;
        // Every cell outside the 4 x 4 square must still be on, as from_pattern left it. The
        // ASSERT stops at the first cell that is not.
        for (int x = 1; x <= 40; ++x)
            for (int y = 1; y <= 40; ++y)
                if (x > 4 || y > 4) {
                    ASSERT_TRUE(map_cell_on(map, x, y)) << "outside the square " << x << "," << y;
                }
    }
}

TEST(MoveMapSquare, LeftByThreeOnSizeTenKeepsColumnsFourToTen) {
    GridMapColumns map = all_on();
    // The off marker column 4 and the off cell (1,1) show where the columns went. After the move,
    // old column 4 is column 1 and old columns 5 to 10 (all on) are columns 2 to 7. Columns 8 to
    // 10 are vacated and switched off, and old (1,1) has shifted out of the square.
    for (int y = 1; y <= 10; ++y) set_map_cell(map, 4, y, false);  // a marker column
    set_map_cell(map, 1, 1, false);
    move_map_square(map, 10, MoveDirection::Left, 3);
    for (int y = 1; y <= 10; ++y) {
        EXPECT_FALSE(map_cell_on(map, 1, y));
        for (int x = 8; x <= 10; ++x) EXPECT_FALSE(map_cell_on(map, x, y));
        for (int x = 2; x <= 7; ++x) EXPECT_TRUE(map_cell_on(map, x, y));
    }
    // A distance outside 0 to n - 1 changes nothing.
    const GridMapColumns before = map;
    // With n = 10, the distance 10 lies just past the accepted 0 to 9, and -1 and 40 lie outside
    // it as well.
    for (int distance : {-1, 10, 40}) {
        move_map_square(map, 10, MoveDirection::Right, distance);
        EXPECT_EQ(map, before);
    }
}

TEST(FlipMapSquare, TheFourAxes) {
    const std::vector<std::string> start = {"##..", "#...", "...#", "...."};
    // For axis 1, cell (x, y) goes to (y, x). The on cell (4,3) of row 3 "...#" lands at (3,4),
    // which gives row 4 "..#.".
    const std::vector<std::vector<std::string>> flipped = {
        {"##..", "#...", "....", "..#."},  // 1: main diagonal
        {"....", "...#", "#...", "##.."},  // 2: top and bottom exchanged
        {".#..", "....", "...#", "..##"},  // 3: anti-diagonal
        {"..##", "...#", "#...", "...."},  // 4: left and right exchanged
    };
    for (int axis = 1; axis <= 4; ++axis) {
        GridMapColumns map = from_pattern(start);
        flip_map_square(map, 4, axis);
        EXPECT_EQ(pattern(map, 4), flipped[static_cast<size_t>(axis - 1)]) << "axis " << axis;
        // Each flip is its own inverse, so a second flip on the same axis gives back the start.
        flip_map_square(map, 4, axis);
        EXPECT_EQ(pattern(map, 4), start) << "twice on axis " << axis;
    }
}

TEST(FlipMapSquare, OneThenThreeTurnsLikeTwoThenFourAndLeavesTheRestAlone) {
    GridMapColumns a = from_pattern({"##...", "#....", "...#.", ".....", "....#"});
    // These two cells lie just outside the 5 x 5 square. They must stay off after the flips, so
    // the flips work only inside the square.
    set_map_cell(a, 6, 1, false);
    set_map_cell(a, 1, 6, false);
    GridMapColumns b = a;
    flip_map_square(a, 5, 1);
    flip_map_square(a, 5, 3);
    flip_map_square(b, 5, 2);
    flip_map_square(b, 5, 4);
    // Both pairs are a reflection on one diagonal and then the other, or on one middle line and
    // then the other. Each pair turns the square half way round, so the two maps must match.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(map_cell_on(a, 6, 1));
    EXPECT_FALSE(map_cell_on(a, 1, 6));
}

}  // namespace
}  // namespace lm
