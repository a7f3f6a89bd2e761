// The packed form of a grid map's n x n square (GridMapBits), shared by the standard maps of the
// built-in text table and the user's map file: INT(n * n / 8) + 1 bytes, the cells taken column
// by column (each column from the top row down), bit 0 of each byte first, a bit of 1 for a cell
// that is switched off; the bits after the last cell are 0. Pure functions: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lm {

// The n x n square of a grid map. Cell (x, y) is column x, row y, both counted from 1; a cell is
// on (it may hold a letter) or off (it stays blank in the puzzle).
class GridMapSquare {
public:
    explicit GridMapSquare(int n);  // every cell on

    int size() const { return n_; }
    bool is_off(int x, int y) const { return off_[index(x, y)]; }
    void set_off(int x, int y, bool off) { off_[index(x, y)] = off; }
    int on_count() const;

    bool operator==(const GridMapSquare&) const = default;

private:
    // Cells are kept in the packing order, so cell k is bit k of the packed form.
    size_t index(int x, int y) const { return static_cast<size_t>((x - 1) * n_ + (y - 1)); }

    int n_;
    std::vector<bool> off_;
};

// INT(n * n / 8) + 1: the number of bytes that the packed form of an n x n square takes.
int grid_map_bits_length(int n);

// The packed form of the square, grid_map_bits_length(n) bytes.
std::vector<uint8_t> pack_grid_map_bits(const GridMapSquare& square);

// The n x n square that the first grid_map_bits_length(n) bytes describe; bytes after those are
// ignored (the user's map file keeps them in a 200-byte field). Refused when n is not positive or
// the bytes are too few.
std::optional<GridMapSquare> unpack_grid_map_bits(std::span<const uint8_t> bytes, int n);

}  // namespace lm
