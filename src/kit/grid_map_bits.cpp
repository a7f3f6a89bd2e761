/*
 * Packs and unpacks the off cells of a grid map's square as bits. Both loops walk the cells column
 * by column in the order GridMapSquare stores them, so the counter k is both the bit number and
 * the storage index.
 */
#include "kit/grid_map_bits.h"

#include <algorithm>

namespace lm {

GridMapSquare::GridMapSquare(int n) : n_(n), off_(static_cast<size_t>(n * n), false) {}

int GridMapSquare::on_count() const { return static_cast<int>(std::count(off_.begin(), off_.end(), false)); }

// Example: n = 5 gives 25 / 8 + 1 = 4 bytes, and the 25 bits end in bit 0 of the fourth byte. n =
// 4 gives 3 bytes, and the whole third byte stays 0.
int grid_map_bits_length(int n) { return n * n / 8 + 1; }

std::vector<uint8_t> pack_grid_map_bits(const GridMapSquare& square) {
    const int n = square.size();
    std::vector<uint8_t> bytes(static_cast<size_t>(grid_map_bits_length(n)), 0);
    int k = 0;
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y, ++k)
            if (square.is_off(x, y)) bytes[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(1u << (k % 8));
    return bytes;
}

std::optional<GridMapSquare> unpack_grid_map_bits(std::span<const uint8_t> bytes, int n) {
    if (n <= 0 || bytes.size() < static_cast<size_t>(grid_map_bits_length(n))) return std::nullopt;
    GridMapSquare square(n);
    int k = 0;
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y, ++k)
            square.set_off(x, y, (bytes[static_cast<size_t>(k / 8)] >> (k % 8)) & 1u);
    return square;
}

}  // namespace lm
