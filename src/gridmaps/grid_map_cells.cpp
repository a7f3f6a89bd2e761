/*
 * Reads and changes single cells of the 40 x 40 grid map and works out whole-square moves, flips
 * and pattern letters. Column x is element x, and row y is character y - 1 of it. Reads out of
 * range give off; writes out of range do nothing, and a write to a short column pads it first.
 * Moves and flips copy the map and rebuild each cell of the square from the copy, so no cell is
 * read after it has been overwritten.
 */
#include "gridmaps/grid_map_cells.h"

#include <cmath>
#include <cstdlib>

namespace lm {
namespace {

// Character y of element x, or nothing when either lies outside the 40 x 40 map.
const char* cell_at(const GridMapColumns& map, int x, int y) {
    if (x < 1 || x > GRID_MAP_DIM || y < 1 || y > GRID_MAP_DIM) return nullptr;
    const std::string& column = map[static_cast<size_t>(x)];
    // A cell past the end of a short column reads as off.
    if (static_cast<size_t>(y) > column.size()) return nullptr;
    return &column[static_cast<size_t>(y - 1)];
}

}  // namespace

bool map_cell_on(const GridMapColumns& map, int x, int y) {
    const char* cell = cell_at(map, x, y);
    return cell != nullptr && *cell == CELL_ON;
}

void set_map_cell(GridMapColumns& map, int x, int y, bool on) {
    if (x < 1 || x > GRID_MAP_DIM || y < 1 || y > GRID_MAP_DIM) return;
    std::string& column = map[static_cast<size_t>(x)];
    // A short column is padded with on cells first, so writing row y never indexes past its end.
    if (column.size() < static_cast<size_t>(GRID_MAP_DIM)) column.resize(GRID_MAP_DIM, CELL_ON);
    column[static_cast<size_t>(y - 1)] = on ? CELL_ON : CELL_OFF;
}

void make_map_whole(GridMapColumns& map) {
    for (int x = 1; x <= GRID_MAP_DIM; ++x) {
        std::string& column = map[static_cast<size_t>(x)];
        if (column.size() < static_cast<size_t>(GRID_MAP_DIM)) column.resize(GRID_MAP_DIM, CELL_ON);
    }
}

void set_all_map_cells(GridMapColumns& map, bool on) {
    for (int x = 1; x <= GRID_MAP_DIM; ++x)
        map[static_cast<size_t>(x)] = std::string(GRID_MAP_DIM, on ? CELL_ON : CELL_OFF);
}

// The square is cut into four triangles by its diagonals; in each, the ring is the distance from
// the nearest side and the letter climbs with the distance from the middle of that side.
char grid_cell_letter(int x, int y, int n) {
    const double centre = (n + 1) / 2.0;
    auto steps_from_middle = [centre](int along) { return static_cast<int>(std::trunc(std::fabs(along - centre))); };
    int ring = 0;
    int along = 0;
    // With n = 5, cell (3, 1) is in the top triangle: ring 1, along 3, 0 steps, and 1 + 5 is even,
    // so it gets 'a'. Cell (1, 1) falls in the left triangle with 2 steps, so it gets 'c'. Cells
    // on a diagonal go to the left or bottom triangle.
    if (y < x && x + y <= n) {
        ring = y, along = x;  // top
    } else if (y < x) {
        ring = n + 1 - x, along = y;  // right
    } else if (x + y <= n) {
        ring = x, along = y;  // left
    } else {
        ring = n + 1 - y, along = x;  // bottom
    }
    const bool lower_case = (ring + n) % 2 == 0;
    return static_cast<char>('A' + (ring - 1) + steps_from_middle(along) + (lower_case ? 'a' - 'A' : 0));
}

void move_map_square(GridMapColumns& map, int n, MoveDirection direction, int distance) {
    if (distance < 0 || distance >= n) return;
    int dx = 0;
    int dy = 0;
    switch (direction) {
        // Left 2 makes cell (1, y) take the value of (3, y), so the pattern moves left.
        case MoveDirection::Left: dx = distance; break;
        case MoveDirection::Right: dx = -distance; break;
        case MoveDirection::Up: dy = distance; break;
        case MoveDirection::Down: dy = -distance; break;
        case MoveDirection::None: return;
    }
    const GridMapColumns old = map;
    for (int x = 1; x <= n; ++x) {
        for (int y = 1; y <= n; ++y) {
            const int from_x = x + dx;
            const int from_y = y + dy;
            // Sources outside the square give off cells.
            const bool inside = from_x >= 1 && from_x <= n && from_y >= 1 && from_y <= n;
            set_map_cell(map, x, y, inside && map_cell_on(old, from_x, from_y));
        }
    }
}

void flip_map_square(GridMapColumns& map, int n, int axis) {
    if (axis < 1 || axis > FLIP_AXIS_COUNT) return;
    const GridMapColumns old = map;
    for (int x = 1; x <= n; ++x) {
        for (int y = 1; y <= n; ++y) {
            int from_x = x;
            int from_y = y;
            switch (axis) {
                case 1: from_x = y, from_y = x; break;
                case 2: from_y = n + 1 - y; break;
                // Axis 3 with n = 5 makes (1, 1) take the value of (5, 5).
                case 3: from_x = n + 1 - y, from_y = n + 1 - x; break;
                case 4: from_x = n + 1 - x; break;
            }
            set_map_cell(map, x, y, map_cell_on(old, from_x, from_y));
        }
    }
}

}  // namespace lm
