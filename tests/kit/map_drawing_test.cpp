// The drawings of the standard grid maps are read at build time; a malformed one stops the build
// with a message that says where it is wrong.
#include "map_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace lm {
namespace {

std::string refusal(const std::string& text) {
    auto result = read_map_drawing(text);
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "accepted";
}

TEST(MapDrawingTest, LetterCellsAreOnAndBlankCellsOff) {
    const std::string text = "#....\n.#...\r\n..#..\n...#.\n....#";  // CR LF and no last line end
    auto result = read_map_drawing(text);
    ASSERT_TRUE(std::holds_alternative<GridMapSquare>(result)) << refusal(text);
    const GridMapSquare& square = std::get<GridMapSquare>(result);
    EXPECT_EQ(square.size(), 5);
    EXPECT_EQ(square.on_count(), 5);
    EXPECT_FALSE(square.is_off(3, 3));
    EXPECT_TRUE(square.is_off(2, 1));
}

TEST(MapDrawingTest, MalformedDrawingsAreRefusedWithTheirFault) {
    const std::string row = ".....\n";
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        {"", "the drawing is empty"},
        {"....\n....\n....\n....\n", "line 1: 4 cells; a map is 5 to 39 cells wide"},
        {row + row + row + row, "4 lines; a map 5 cells wide has 5 lines"},
        {row + row + row + row + row + row, "6 lines; a map 5 cells wide has 5 lines"},
        {row + "......\n" + row + row + row, "line 2: 6 cells; the map is 5 wide"},
        {row + row + row + "..x..\n" + row, "line 4: column 3 holds 'x'; a cell is '#' (letter) or '.' (blank)"},
        {row + row + ". ...\n" + row + row, "line 3: column 2 holds ' '; a cell is '#' (letter) or '.' (blank)"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.why) << c.text;
}

}  // namespace
}  // namespace lm
