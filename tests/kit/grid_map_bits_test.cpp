/*
 * Checks packing a GridMapSquare into bytes and back. Each cell is one bit, taken down each column
 * from x = 1, starting at the low bit of byte 0. A set bit marks an off cell. An n-wide square
 * takes n * n / 8 + 1 bytes. Unpacking must rebuild the same square, ignore bytes past that length
 * and refuse too few.
 */
#include "kit/grid_map_bits.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lm {
namespace {

using Cell = std::pair<int, int>;  // x (column), y (row)

// Starts with every cell on, which is why the "all on" case packs to zeros, then switches off the
// listed (x, y) cells, counted from 1.
GridMapSquare square_with_off(int n, const std::vector<Cell>& off_cells) {
    GridMapSquare square(n);
    for (auto [x, y] : off_cells) square.set_off(x, y, true);
    return square;
}

TEST(GridMapBitsTest, FiveByFiveSquaresPackColumnByColumnLowBitFirst) {
    struct Case {
        const char* what;
        std::vector<Cell> off_cells;
        std::vector<uint8_t> bytes;
    };
    // Cell (x, y) is bit (x - 1) * 5 + (y - 1). The top row is bits 0, 5, 10, 15 and 20, so byte 0
    // gets 1 + 32 = 33, byte 1 gets 4 + 128 = 132 and byte 2 gets 16.
    const std::vector<Case> cases = {
        {"all on", {}, {0, 0, 0, 0}},
        {"top row off", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {33, 132, 16, 0}},
        {"left column off", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}, {31, 0, 0, 0}},
        {"only (5, 5) off", {{5, 5}}, {0, 0, 0, 1}},
        {"only (2, 1) off", {{2, 1}}, {32, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GridMapSquare square = square_with_off(5, c.off_cells);
        EXPECT_EQ(pack_grid_map_bits(square), c.bytes);
        EXPECT_EQ(unpack_grid_map_bits(c.bytes, 5), square);
        EXPECT_EQ(square.on_count(), 25 - static_cast<int>(c.off_cells.size()));
    }
}

TEST(GridMapBitsTest, LengthIsAnEighthOfTheCellsPlusOneAndTheSpareBitsStayZero) {
    const std::vector<std::pair<int, int>> lengths = {{5, 4},    {25, 79},   {28, 99},  {30, 113},
                                                      {31, 121}, {33, 137}, {35, 154}, {39, 191}};
    // For n = 28, 784 / 8 is 98 with nothing left over, yet the length is 99, so the last byte
    // holds no cell and must stay 0.
    for (auto [n, length] : lengths) {
        SCOPED_TRACE(n);
        EXPECT_EQ(grid_map_bits_length(n), length);
        GridMapSquare all_off(n);
        for (int x = 1; x <= n; ++x)
            for (int y = 1; y <= n; ++y) all_off.set_off(x, y, true);
        const std::vector<uint8_t> bytes = pack_grid_map_bits(all_off);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(length));
        // n * n cells fill the bits before the spare ones; a multiple of 4 leaves a whole spare byte.
        EXPECT_EQ(bytes.back(), (1 << (n * n % 8)) - 1);
        EXPECT_EQ(bytes[bytes.size() - 2], 255);
        EXPECT_EQ(unpack_grid_map_bits(bytes, n), all_off);
    }
}

TEST(GridMapBitsTest, UnpackingReadsOnlyTheSquaresBytesAndRefusesTooFew) {
    GridMapSquare square = square_with_off(7, {{1, 7}, {7, 1}, {4, 4}});
    std::vector<uint8_t> bytes = pack_grid_map_bits(square);
    bytes.resize(200, 0xFF);  // the user's file keeps the bits in a 200-byte field
    EXPECT_EQ(unpack_grid_map_bits(bytes, 7), square);
    bytes.resize(static_cast<size_t>(grid_map_bits_length(7) - 1));
    EXPECT_EQ(unpack_grid_map_bits(bytes, 7), std::nullopt);
    // A size of 0 is refused as well, though six bytes remain.
    EXPECT_EQ(unpack_grid_map_bits(bytes, 0), std::nullopt);
}

}  // namespace
}  // namespace lm
