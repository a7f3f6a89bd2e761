// A standard grid map as drawn in data/maps: n lines of n cells, '#' a cell that holds a letter
// and '.' a blank one, so that the shape can be seen by opening the file.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "kit/grid_map_bits.h"

namespace lm {

constexpr char DRAWING_LETTER = '#';
constexpr char DRAWING_BLANK = '.';
constexpr int DRAWING_MIN_SIZE = 5;   // the grid sizes a puzzle can have
constexpr int DRAWING_MAX_SIZE = 39;

// The square a drawing shows, or why it is refused ("line 3: 24 cells, the map is 25 wide").
// Lines may end in LF or CR LF; the last line may lack its line end.
std::variant<GridMapSquare, std::string> read_map_drawing(std::string_view text);

}  // namespace lm
