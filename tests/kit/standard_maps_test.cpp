// The 57 standard grid maps of the built-in text table: each section holds the size its menu entry
// names and the cells of its drawing in data/maps, packed as GridMapBits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/grid_map_bits.h"
#include "kit/text_table.h"

namespace lm {
namespace {

struct StandardMap {
    TextSection section;
    const char* section_name;
    const char* drawing;  // in data/maps
};

const StandardMap STANDARD_MAPS[] = {
    {TEXT_STANDARD_MAP_01, "TEXT_STANDARD_MAP_01", "01_5_point_star.txt"},
    {TEXT_STANDARD_MAP_02, "TEXT_STANDARD_MAP_02", "02_6_point_star.txt"},
    {TEXT_STANDARD_MAP_03, "TEXT_STANDARD_MAP_03", "03_us_map.txt"},
    {TEXT_STANDARD_MAP_04, "TEXT_STANDARD_MAP_04", "04_spiral.txt"},
    {TEXT_STANDARD_MAP_05, "TEXT_STANDARD_MAP_05", "05_maze.txt"},
    {TEXT_STANDARD_MAP_06, "TEXT_STANDARD_MAP_06", "06_house.txt"},
    {TEXT_STANDARD_MAP_07, "TEXT_STANDARD_MAP_07", "07_boy_and_girl.txt"},
    {TEXT_STANDARD_MAP_08, "TEXT_STANDARD_MAP_08", "08_heart.txt"},
    {TEXT_STANDARD_MAP_09, "TEXT_STANDARD_MAP_09", "09_heart.txt"},
    {TEXT_STANDARD_MAP_10, "TEXT_STANDARD_MAP_10", "10_flower.txt"},
    {TEXT_STANDARD_MAP_11, "TEXT_STANDARD_MAP_11", "11_teddy_bear.txt"},
    {TEXT_STANDARD_MAP_12, "TEXT_STANDARD_MAP_12", "12_key.txt"},
    {TEXT_STANDARD_MAP_13, "TEXT_STANDARD_MAP_13", "13_trophy_cup.txt"},
    {TEXT_STANDARD_MAP_14, "TEXT_STANDARD_MAP_14", "14_heart.txt"},
    {TEXT_STANDARD_MAP_15, "TEXT_STANDARD_MAP_15", "15_spade.txt"},
    {TEXT_STANDARD_MAP_16, "TEXT_STANDARD_MAP_16", "16_diamond.txt"},
    {TEXT_STANDARD_MAP_17, "TEXT_STANDARD_MAP_17", "17_club.txt"},
    {TEXT_STANDARD_MAP_18, "TEXT_STANDARD_MAP_18", "18_bell.txt"},
    {TEXT_STANDARD_MAP_19, "TEXT_STANDARD_MAP_19", "19_computer.txt"},
    {TEXT_STANDARD_MAP_20, "TEXT_STANDARD_MAP_20", "20_high_heel.txt"},
    {TEXT_STANDARD_MAP_21, "TEXT_STANDARD_MAP_21", "21_butterfly.txt"},
    {TEXT_STANDARD_MAP_22, "TEXT_STANDARD_MAP_22", "22_picture_frame.txt"},
    {TEXT_STANDARD_MAP_23, "TEXT_STANDARD_MAP_23", "23_hammer.txt"},
    {TEXT_STANDARD_MAP_24, "TEXT_STANDARD_MAP_24", "24_plane.txt"},
    {TEXT_STANDARD_MAP_25, "TEXT_STANDARD_MAP_25", "25_cresent_moon.txt"},
    {TEXT_STANDARD_MAP_26, "TEXT_STANDARD_MAP_26", "26_hot_air_balloon.txt"},
    {TEXT_STANDARD_MAP_27, "TEXT_STANDARD_MAP_27", "27_stop_sign.txt"},
    {TEXT_STANDARD_MAP_28, "TEXT_STANDARD_MAP_28", "28_phone_handset.txt"},
    {TEXT_STANDARD_MAP_29, "TEXT_STANDARD_MAP_29", "29_bunny_head.txt"},
    {TEXT_STANDARD_MAP_30, "TEXT_STANDARD_MAP_30", "30_right_arrow.txt"},
    {TEXT_STANDARD_MAP_31, "TEXT_STANDARD_MAP_31", "31_smiley_face.txt"},
    {TEXT_STANDARD_MAP_32, "TEXT_STANDARD_MAP_32", "32_frown_face.txt"},
    {TEXT_STANDARD_MAP_33, "TEXT_STANDARD_MAP_33", "33_christmas_tree.txt"},
    {TEXT_STANDARD_MAP_34, "TEXT_STANDARD_MAP_34", "34_robot.txt"},
    {TEXT_STANDARD_MAP_35, "TEXT_STANDARD_MAP_35", "35_sailboat.txt"},
    {TEXT_STANDARD_MAP_36, "TEXT_STANDARD_MAP_36", "36_automobile.txt"},
    {TEXT_STANDARD_MAP_37, "TEXT_STANDARD_MAP_37", "37_train_engine.txt"},
    {TEXT_STANDARD_MAP_38, "TEXT_STANDARD_MAP_38", "38_ice_cream_cone.txt"},
    {TEXT_STANDARD_MAP_39, "TEXT_STANDARD_MAP_39", "39_snowman.txt"},
    {TEXT_STANDARD_MAP_40, "TEXT_STANDARD_MAP_40", "40_snowflake.txt"},
    {TEXT_STANDARD_MAP_41, "TEXT_STANDARD_MAP_41", "41_1st.txt"},
    {TEXT_STANDARD_MAP_42, "TEXT_STANDARD_MAP_42", "42_truck.txt"},
    {TEXT_STANDARD_MAP_43, "TEXT_STANDARD_MAP_43", "43_saturn.txt"},
    {TEXT_STANDARD_MAP_44, "TEXT_STANDARD_MAP_44", "44_umbrella.txt"},
    {TEXT_STANDARD_MAP_45, "TEXT_STANDARD_MAP_45", "45_baseball.txt"},
    {TEXT_STANDARD_MAP_46, "TEXT_STANDARD_MAP_46", "46_scissors.txt"},
    {TEXT_STANDARD_MAP_47, "TEXT_STANDARD_MAP_47", "47_calculator.txt"},
    {TEXT_STANDARD_MAP_48, "TEXT_STANDARD_MAP_48", "48_padlock.txt"},
    {TEXT_STANDARD_MAP_49, "TEXT_STANDARD_MAP_49", "49_clock.txt"},
    {TEXT_STANDARD_MAP_50, "TEXT_STANDARD_MAP_50", "50_hand.txt"},
    {TEXT_STANDARD_MAP_51, "TEXT_STANDARD_MAP_51", "51_t_shirt.txt"},
    {TEXT_STANDARD_MAP_52, "TEXT_STANDARD_MAP_52", "52_stapler.txt"},
    {TEXT_STANDARD_MAP_53, "TEXT_STANDARD_MAP_53", "53_rubber_stamp.txt"},
    {TEXT_STANDARD_MAP_54, "TEXT_STANDARD_MAP_54", "54_fish.txt"},
    {TEXT_STANDARD_MAP_55, "TEXT_STANDARD_MAP_55", "55_guitar.txt"},
    {TEXT_STANDARD_MAP_56, "TEXT_STANDARD_MAP_56", "56_bicycle.txt"},
    {TEXT_STANDARD_MAP_57, "TEXT_STANDARD_MAP_57", "57_us_flag.txt"},
};
constexpr int STANDARD_MAP_COUNT = 57;
constexpr int SECTIONS_BEFORE_THE_MAPS = 56;

// Words go only on letter cells, so a picture that is one thing is one piece of letter cells
// (cells joined by a side): a bit floating apart from it is a fault of the drawing. These maps
// show several things, or a shape inside an outline, and are that many pieces.
struct MapInPieces {
    int map;
    int pieces;
};
const MapInPieces MAPS_IN_PIECES[] = {
    {10, 2},   // FLOWER: the petals and the centre inside their ring
    {19, 3},   // COMPUTER: the monitor, the screen inside it, the keyboard
    {21, 5},   // BUTTERFLY: the body and four wings
    {22, 3},   // PICTURE FRAME: the frame, and inside its mat the landscape and the sun
    {27, 3},   // STOP SIGN: the sign and the insides of O and P
    {35, 2},   // SAILBOAT: the boat with its mainsail, and the jib
    {36, 3},   // AUTOMOBILE: the body and two wheels
    {37, 3},   // TRAIN ENGINE: the engine, its drive wheels and its small wheel
    {42, 3},   // TRUCK: the truck, its rear wheels and its front wheel
    {43, 3},   // SATURN: the ring and the planet above and below it
    {45, 3},   // BASEBALL: the ball cut by its two seams
    {47, 22},  // CALCULATOR: the case, the display and 20 keys
    {49, 3},   // CLOCK: the clock and its two bells
    {53, 2},   // RUBBER STAMP: the stamp and its print
    {57, 4},   // U.S. FLAG: the stars and the stripes beside them, and three stripes below
};

// Room for words: at least LONG_RUNS_AT_LEAST runs across of LONG_RUN letter cells or more.
constexpr int LONG_RUN = 6;
constexpr int LONG_RUNS_AT_LEAST = 10;

// The 60 entries of the chooser's standard list; entry c + 3 names map c.
std::vector<std::string> menu_entries() {
    TextTableReader reader;
    reader.restore(TEXT_STANDARD_MAP_MENU);
    std::vector<std::string> entries(static_cast<size_t>(reader.read_number()));
    for (std::string& entry : entries) entry = reader.read_text();
    return entries;
}

struct MapSection {
    int size = 0;
    std::vector<int> values;
    uint32_t end_position = 0;
};

MapSection read_map_section(TextSection section) {
    TextTableReader reader;
    reader.restore(section);
    MapSection map;
    map.size = reader.read_number();
    for (int i = 0; i < map.size * map.size / 8 + 1; ++i) map.values.push_back(reader.read_number());
    map.end_position = reader.position();
    return map;
}

// The drawing's rows as written: '#' a letter cell, '.' a blank one.
std::vector<std::string> read_drawing(const std::string& file) {
    const char* source = std::getenv("LETTERMAZE_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(source ? source : ".") / "data" / "maps" / file);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

GridMapSquare read_square(TextSection section) {
    const MapSection map = read_map_section(section);
    std::vector<uint8_t> bytes(map.values.begin(), map.values.end());
    return unpack_grid_map_bits(bytes, map.size).value();
}

int expected_pieces(int map) {
    for (const MapInPieces& entry : MAPS_IN_PIECES)
        if (entry.map == map) return entry.pieces;
    return 1;
}

// Marks the letter cell (x, y) and every letter cell joined to it through cell sides.
void mark_piece(const GridMapSquare& square, int x, int y, std::vector<std::vector<bool>>& marked) {
    const int n = square.size();
    std::vector<std::pair<int, int>> pending = {{x, y}};
    marked[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
    while (!pending.empty()) {
        const auto [cx, cy] = pending.back();
        pending.pop_back();
        for (const auto& [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
            if (nx < 1 || ny < 1 || nx > n || ny > n || square.is_off(nx, ny)) continue;
            std::vector<bool>::reference mark = marked[static_cast<size_t>(nx)][static_cast<size_t>(ny)];
            if (mark) continue;
            mark = true;
            pending.push_back({nx, ny});
        }
    }
}

int count_pieces(const GridMapSquare& square) {
    const int n = square.size();
    std::vector<std::vector<bool>> marked(static_cast<size_t>(n + 1), std::vector<bool>(static_cast<size_t>(n + 1)));
    int pieces = 0;
    for (int x = 1; x <= n; ++x)
        for (int y = 1; y <= n; ++y)
            if (!square.is_off(x, y) && !marked[static_cast<size_t>(x)][static_cast<size_t>(y)]) {
                ++pieces;
                mark_piece(square, x, y, marked);
            }
    return pieces;
}

// Runs across of at least `length` letter cells, each counted once.
int count_runs_across(const GridMapSquare& square, int length) {
    int runs = 0;
    for (int y = 1; y <= square.size(); ++y) {
        int run = 0;
        for (int x = 1; x <= square.size() + 1; ++x) {
            if (x <= square.size() && !square.is_off(x, y)) {
                ++run;
                continue;
            }
            if (run >= length) ++runs;
            run = 0;
        }
    }
    return runs;
}

uint32_t section_end(TextSection section) {
    return section + 1 < TEXT_SECTION_COUNT ? text_section_restore_point(static_cast<TextSection>(section + 1))
                                            : static_cast<uint32_t>(text_table_block().size());
}

TEST(StandardMapsTest, TheMapSectionsFollowTheNamedOnesAndEndTheTable) {
    ASSERT_EQ(std::size(STANDARD_MAPS), static_cast<size_t>(STANDARD_MAP_COUNT));
    EXPECT_EQ(TEXT_SECTION_COUNT, SECTIONS_BEFORE_THE_MAPS + STANDARD_MAP_COUNT);
    for (int c = 1; c <= STANDARD_MAP_COUNT; ++c) {
        const StandardMap& map = STANDARD_MAPS[c - 1];
        EXPECT_EQ(map.section, SECTIONS_BEFORE_THE_MAPS + c - 1);
        EXPECT_STREQ(text_section_name(map.section), map.section_name);
    }
}

TEST(StandardMapsTest, EverySectionHoldsItsDrawingPackedAtTheSizeItsMenuEntryNames) {
    const std::vector<std::string> entries = menu_entries();
    ASSERT_EQ(entries.size(), 60u);
    for (int c = 1; c <= STANDARD_MAP_COUNT; ++c) {
        const StandardMap& map = STANDARD_MAPS[c - 1];
        const std::string& entry = entries[static_cast<size_t>(c + 3 - 1)];
        SCOPED_TRACE(map.section_name + std::string(" ") + entry);
        const MapSection section = read_map_section(map.section);

        // Size: the number in front of the name; the values: INT(n * n / 8) + 1 bytes, then the
        // next section.
        const int n = section.size;
        EXPECT_EQ(std::to_string(n) + " - ", entry.substr(0, 5));
        EXPECT_EQ(section.end_position, section_end(map.section));
        ASSERT_EQ(section.values.size(), static_cast<size_t>(n * n / 8 + 1));
        std::vector<uint8_t> bytes;
        for (int value : section.values) {
            ASSERT_GE(value, 0);
            ASSERT_LE(value, 255);
            bytes.push_back(static_cast<uint8_t>(value));
        }
        // The bits after the last cell are 0.
        EXPECT_EQ(bytes.back() >> (n * n % 8), 0) << "last value " << static_cast<int>(bytes.back());

        // Unpacked, the section gives the drawing back cell for cell.
        const std::vector<std::string> drawing = read_drawing(map.drawing);
        ASSERT_EQ(drawing.size(), static_cast<size_t>(n)) << map.drawing;
        const GridMapSquare square = unpack_grid_map_bits(bytes, n).value();
        for (int y = 1; y <= n; ++y) {
            ASSERT_EQ(drawing[static_cast<size_t>(y - 1)].size(), static_cast<size_t>(n)) << "row " << y;
            for (int x = 1; x <= n; ++x)
                ASSERT_EQ(square.is_off(x, y) ? '.' : '#', drawing[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)])
                    << "cell (" << x << ", " << y << ")";
        }

        // Letter cells cover a quarter to nine tenths of the square.
        const double share = static_cast<double>(square.on_count()) / (n * n);
        EXPECT_GE(share, 0.25);
        EXPECT_LE(share, 0.90);
    }
}

TEST(StandardMapsTest, EveryMapIsOnePieceUnlessItShowsSeveralThingsAndHasRoomForWords) {
    for (int c = 1; c <= STANDARD_MAP_COUNT; ++c) {
        const StandardMap& map = STANDARD_MAPS[c - 1];
        SCOPED_TRACE(map.drawing);
        const GridMapSquare square = read_square(map.section);
        EXPECT_EQ(count_pieces(square), expected_pieces(c));
        EXPECT_GE(count_runs_across(square, LONG_RUN), LONG_RUNS_AT_LEAST);
    }
}

TEST(StandardMapsTest, DiamondIsTheSquareTiltedOnItsCorners) {
    const std::vector<int> expected = {
        255, 239, 255, 255, 143, 255, 255, 15, 254, 255, 15, 248, 255, 15, 224, 255, 15, 128, 255, 15,
        0,   254, 15,  0,   248, 15,  0,   224, 15, 0,   128, 15,  0,  0,   14,  0,   0,  8,   0,   0,
        32,  0,   0,   224, 0,   0,   224, 3,   0,  224, 15,  0,   224, 63, 0,   224, 255, 0,  224, 255,
        3,   224, 255, 15,  224, 255, 63,  224, 255, 255, 224, 255, 255, 227, 255, 255, 239, 255, 1};
    const MapSection diamond = read_map_section(TEXT_STANDARD_MAP_16);
    EXPECT_EQ(menu_entries()[15 + 3], "25 - DIAMOND");
    EXPECT_EQ(diamond.size, 25);
    EXPECT_EQ(diamond.values, expected);
    // Cell (x, y) is on exactly when |x - 13| + |y - 13| <= 12.
    const std::vector<std::string> drawing = read_drawing("16_diamond.txt");
    ASSERT_EQ(drawing.size(), 25u);
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 25; ++x)
            EXPECT_EQ(drawing[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)],
                      std::abs(x - 13) + std::abs(y - 13) <= 12 ? '#' : '.')
                << x << ", " << y;
}

}  // namespace
}  // namespace lm
