// Every standard grid map takes a puzzle of a usual size in every difficulty mode: ten words of
// four to six letters are all placed, and only on the cells that the map leaves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/grid_map_bits.h"
#include "kit/text_table.h"
#include "maker_fixture.h"

namespace lm {
namespace {

constexpr int STANDARD_MAP_COUNT = 57;
const std::vector<std::string> MODES = {"MODE1", "MODE2", "MODE3", "MODE4", "MODE5"};
const std::vector<std::string> WORDS = {"able",  "brave", "cactus", "delta", "eagle",
                                        "forest", "glow", "harbor", "island", "jump"};

GridMapSquare standard_map(int number) {
    TextTableReader reader;
    reader.restore(static_cast<TextSection>(TEXT_STANDARD_MAP_01 + number - 1));
    const int n = reader.read_number();
    std::vector<uint8_t> bytes;
    for (int i = 0; i < grid_map_bits_length(n); ++i) bytes.push_back(static_cast<uint8_t>(reader.read_number()));
    return unpack_grid_map_bits(bytes, n).value();
}

class StandardMapPlacementTest : public test::MakerTest {
protected:
    // Loads the map as the grid-map editor leaves it: the whole 40 x 40 map on, then the square's
    // off cells; the map in use and the grid size set to the map's.
    void use_map(const GridMapSquare& square) {
        for (int x = 1; x <= GRID_MAP_DIM; ++x) {
            std::string& column = state.grid_map_columns[static_cast<size_t>(x)];
            column = std::string(GRID_MAP_DIM, CELL_ON);
            for (int y = 1; y <= square.size() && x <= square.size(); ++y)
                if (square.is_off(x, y)) column[static_cast<size_t>(y - 1)] = CELL_OFF;
        }
        state.grid_map_in_use = 1;
        const std::string size = std::to_string(square.size());
        set_option(OPTION_GRID_SIZE, std::string(5 - size.size(), ' ') + size);
    }

    // The maker moves the smallest rectangle holding every on cell to row 1, column 1.
    static std::pair<int, int> shape_origin(const GridMapSquare& square) {
        int min_x = square.size(), min_y = square.size();
        for (int x = 1; x <= square.size(); ++x)
            for (int y = 1; y <= square.size(); ++y)
                if (!square.is_off(x, y)) {
                    min_x = std::min(min_x, x);
                    min_y = std::min(min_y, y);
                }
        return {min_x, min_y};
    }

    // Letters standing on cells that the map switches off.
    int letters_off_the_map(const GridMapSquare& square) const {
        const auto [origin_x, origin_y] = shape_origin(square);
        int count = 0;
        for (int row = 1; row <= maker.grid_size; ++row)
            for (int col = 1; col <= maker.grid_size; ++col) {
                const char c = maker.cell(row, col);
                if (c == FREE_CELL || c == BLOCKED_CELL) continue;
                const int x = col + origin_x - 1, y = row + origin_y - 1;
                if (x > square.size() || y > square.size() || square.is_off(x, y)) ++count;
            }
        return count;
    }
};

TEST_F(StandardMapPlacementTest, TenWordsOfFourToSixLettersFitEveryMapInEveryMode) {
    set_words(WORDS);
    int letters = 0;
    for (const std::string& word : WORDS) letters += static_cast<int>(word.size());
    for (int number = 1; number <= STANDARD_MAP_COUNT; ++number) {
        const GridMapSquare square = standard_map(number);
        use_map(square);
        for (const std::string& mode : MODES) {
            SCOPED_TRACE("map " + std::to_string(number) + " " + mode);
            set_option(OPTION_DIFFICULTY, mode);
            front.set_clock(1000.0 + 131.0 * number);
            ASSERT_EQ(build(false), MakerOutcome::Continue);
            ASSERT_EQ(maker.word_count, static_cast<int>(WORDS.size()));
            for (int e = 1; e <= maker.word_count; ++e)
                EXPECT_FALSE(maker.puzzle_entries[static_cast<size_t>(e)].entry_location.empty()) << "entry " << e;
            EXPECT_EQ(letter_count(), letters);
            EXPECT_EQ(letters_off_the_map(square), 0);
        }
    }
}

}  // namespace
}  // namespace lm
