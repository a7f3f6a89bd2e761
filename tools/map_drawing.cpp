/*
 * Turns a text drawing into a GridMapSquare, or returns a message naming the first fault found.
 * The text is split into lines with any CR removed. The first line's width fixes n, and the line
 * count must equal n. Each line is then checked for width and characters while its cells are
 * marked.
 */
#include "map_drawing.h"

#include <vector>

namespace lm {
namespace {

// A final '\n' adds no empty line: "##\n##\n" gives two lines. "##\n\n" gives "##" and "". Empty
// text gives none.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string line_label(size_t index) { return "line " + std::to_string(index + 1) + ": "; }

}  // namespace

std::variant<GridMapSquare, std::string> read_map_drawing(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    if (lines.empty()) return std::string("the drawing is empty");
    // A first line of 25 cells demands 25 lines of 25 cells.
    const int n = static_cast<int>(lines.front().size());
    if (n < DRAWING_MIN_SIZE || n > DRAWING_MAX_SIZE)
        return line_label(0) + std::to_string(n) + " cells; a map is " + std::to_string(DRAWING_MIN_SIZE) +
               " to " + std::to_string(DRAWING_MAX_SIZE) + " cells wide";
    // The count is checked before any line's contents, so a wrong count is reported first.
    if (static_cast<int>(lines.size()) != n)
        return std::to_string(lines.size()) + " lines; a map " + std::to_string(n) + " cells wide has " +
               std::to_string(n) + " lines";
    GridMapSquare square(n);
    for (size_t y = 0; y < lines.size(); ++y) {
        if (static_cast<int>(lines[y].size()) != n)
            return line_label(y) + std::to_string(lines[y].size()) + " cells; the map is " + std::to_string(n) +
                   " wide";
        for (size_t x = 0; x < lines[y].size(); ++x) {
            const char c = lines[y][x];
            if (c != DRAWING_LETTER && c != DRAWING_BLANK)
                return line_label(y) + "column " + std::to_string(x + 1) + " holds '" + std::string(1, c) +
                       "'; a cell is '#' (letter) or '.' (blank)";
            // Columns and rows are passed 1-based, column first, with true for a '.' cell.
            square.set_off(static_cast<int>(x) + 1, static_cast<int>(y) + 1, c == DRAWING_BLANK);
        }
    }
    return square;
}

}  // namespace lm
