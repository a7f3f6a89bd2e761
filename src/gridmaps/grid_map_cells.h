// The grid map's cells as the editor sees them: the 40 x 40 map with column x (1-40) in element x
// and row y (1-40) in character y, the pattern letter of each cell of an n x n square, and the
// whole-square changes of moving and flipping. Pure functions: no screen, no files.
#pragma once

#include "puzzle/program_state.h"

namespace lm {

// The sizes the editor works on: the map has 40 columns, so a square of 39 leaves a spare one.
constexpr int GRID_MIN_SIZE = 5;
constexpr int GRID_MAX_SIZE = 39;

// Whether cell (x, y) is on. Only a cell holding exactly a blank is on; anything else is off.
bool map_cell_on(const GridMapColumns& map, int x, int y);
void set_map_cell(GridMapColumns& map, int x, int y, bool on);
// Every element made 40 characters long (a short one padded with cells that are on), so that
// every cell of the 40 x 40 map can be read and written.
void make_map_whole(GridMapColumns& map);
// Every one of the 40 x 40 cells switched on or off.
void set_all_map_cells(GridMapColumns& map, bool on);

// The letter the editor shows for cell (x, y) of an n x n square, and the printout prints: "A"
// on the middle of each side of the outer ring, one letter further for each step toward a corner
// and for each ring inward, in lower case on every other ring (the outer ring is upper case for
// an even size, lower case for an odd one).
char grid_cell_letter(int x, int y, int n);

// The four ways a move shifts the square; the values are the code page 437 arrows shown for them.
enum class MoveDirection : int { None = 0, Up = 24, Down = 25, Right = 26, Left = 27 };

// Shifts the n x n square by `distance` cells (0 to n - 1); cells pushed past the edge are lost
// and the vacated ones are off. Cells outside the square are untouched.
void move_map_square(GridMapColumns& map, int n, MoveDirection direction, int distance);

// The four axes of a flip: 1 the diagonal from the top left, 2 the horizontal middle line, 3 the
// diagonal from the bottom left, 4 the vertical middle line.
constexpr int FLIP_AXIS_COUNT = 4;
void flip_map_square(GridMapColumns& map, int n, int axis);

}  // namespace lm
