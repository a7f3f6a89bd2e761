/*
 * Tests word placement in the maker. It covers the location code of a cell, the directions each
 * difficulty mode may choose from a start cell, and built grids that hold every letter with each
 * word readable from its location in an allowed direction. It also covers the search for room for
 * a word of a given length, and two grids pinned byte for byte to a fixed clock. The local rule
 * table, allowed, states the mode rules on its own, so the maker is measured against it rather
 * than against itself. Most tests build through the fixture, which seeds from the front end's
 * clock; the direction test sets the seed and start cell itself and calls choose_direction
 * directly.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <utility>

#include "maker_fixture.h"

namespace lm {
namespace {

using Direction = std::pair<int, int>;  // step_col, step_row
// Each pair is a column step then a row step; DOWN is a row step of +1, so row numbers grow going
// down the grid.
const Direction RIGHT{1, 0}, LEFT{-1, 0}, DOWN{0, 1}, UP{0, -1};
// Diagonals name their row movement first: UP_RIGHT is (1, -1), one column right and one row up.
const Direction DOWN_RIGHT{1, 1}, UP_LEFT{-1, -1}, UP_RIGHT{1, -1}, DOWN_LEFT{-1, 1};

const std::vector<std::string> MODES = {"MODE1", "MODE2", "MODE3", "MODE4", "MODE5"};

// Parity of a cell: (1,1) sums to 2 and is even, (1,2) sums to 3 and is odd. The modes use it to
// pick which diagonal line a start cell lies on.
bool odd_cell(int col, int row) { return (col + row) % 2 == 1; }
// True for the first two and last two positions of a line; on a size 15 grid positions 1, 2, 14
// and 15 are in the band, and 3 to 13 are not.
bool in_band(int position, int size) { return position <= 2 || position > size - 2; }

// Whether the difficulty may give a word starting at (col, row) this direction.
bool allowed(const std::string& mode, int col, int row, int size, Direction d) {
    // std::set orders the pairs lexicographically, so count tells whether d is one of the four
    // straight steps.
    const std::set<Direction> straight = {RIGHT, LEFT, DOWN, UP};
    if (mode == "MODE1") return d == RIGHT;
    if (mode == "MODE2") return d == RIGHT || d == DOWN;
    if (mode == "MODE3") return straight.count(d) != 0;
    // MODE4 gives right, down and one diagonal fixed by parity: odd cells fall (down-right) and
    // even cells rise (up-right). From (1,2), whose sum is 3, the diagonal is DOWN_RIGHT.
    if (mode == "MODE4") return d == RIGHT || d == DOWN || d == (odd_cell(col, row) ? DOWN_RIGHT : UP_RIGHT);
    // Only MODE5 and any other mode text reach this point, and for them all four straight steps
    // are allowed from any cell.
    if (straight.count(d) != 0) return true;
    // A diagonal is allowed only along the cell's own line, in either direction, and only when
    // neither the column nor the row lies in the two-cell edge band. On a 5 x 5 grid that leaves
    // only column 3 and row 3, so (3,3), with sum 6, may rise, while (2,2) may not fall.
    const bool on_line = odd_cell(col, row) ? (d == DOWN_RIGHT || d == UP_LEFT) : (d == UP_RIGHT || d == DOWN_LEFT);
    return on_line && !in_band(col, size) && !in_band(row, size);
}

// Adds one check on a built puzzle to the shared maker fixture: whether an entry's word reads from
// its location in some direction the mode allows.
class PlacementTest : public test::MakerTest {
protected:
    // The direction in which the entry's word reads from its location, among those allowed.
    bool placed_as_allowed(const PuzzleEntry& entry, const std::string& mode) {
        const std::string& code = entry.entry_location;
        // The location letter is turned back into a column: 'A' (65) gives 1 and 'Z' gives 26.
        // Lower case continues the count, so 'a' (97) gives 27 and 'm' gives 39, matching
        // location_code.
        const int col = code[0] <= 'Z' ? code[0] - 64 : code[0] - 70;
        // Everything after the letter is the row number, so "a12" gives row 12.
        const int row = std::stoi(code.substr(1));
        // Every direction is tried because the entry stores only a start cell; a short word may
        // read in more than one direction, and one reading that is also allowed is enough.
        for (Direction d : {RIGHT, LEFT, DOWN, UP, DOWN_RIGHT, UP_LEFT, UP_RIGHT, DOWN_LEFT}) {
            bool reads = true;
            for (size_t k = 0; k < entry.entry_word.size() && reads; ++k) {
                const int c = col + static_cast<int>(k) * d.first, r = row + static_cast<int>(k) * d.second;
                // Leaving the grid ends the reading as a failure instead of indexing past it; cell
                // takes the row first and the column second.
                reads = c >= 1 && c <= maker.grid_size && r >= 1 && r <= maker.grid_size &&
                        maker.cell(r, c) == entry.entry_word[k];
            }
            // A reading in a forbidden direction does not end the search, since another direction
            // may read the same letters.
            if (reads && allowed(mode, col, row, maker.grid_size, d)) return true;
        }
        // False when no direction reads the word, or when only forbidden directions do.
        return false;
    }
};

// Columns 1 to 26 are capital letters and 27 onwards are lower case, so 39, the largest grid size,
// is 'm'. The row is written in decimal with no padding.
TEST_F(PlacementTest, LocationCodeNamesColumnByLetterAndRowByNumber) {
    EXPECT_EQ(location_code(1, 1), "A1");
    EXPECT_EQ(location_code(6, 9), "F9");
    EXPECT_EQ(location_code(26, 3), "Z3");
    EXPECT_EQ(location_code(27, 12), "a12");
    EXPECT_EQ(location_code(39, 39), "m39");
}

// Draws a start cell and a first column step for each of 4000 seeds and lets choose_direction
// settle the direction. Every result must obey the rule table, and over all seeds each mode must
// produce exactly its expected set.
TEST_F(PlacementTest, EachModeGivesExactlyItsDirectionsOverManySeeds) {
    // One set per entry of MODES, in the same order; in MODE4 the only diagonals are the two that
    // move right.
    const std::vector<std::set<Direction>> expected = {
        {RIGHT},
        {RIGHT, DOWN},
        {RIGHT, DOWN, LEFT, UP},
        {RIGHT, DOWN, UP_RIGHT, DOWN_RIGHT},
        {RIGHT, DOWN, LEFT, UP, UP_RIGHT, DOWN_RIGHT, UP_LEFT, DOWN_LEFT},
    };
    maker.grid_size = 15;
    maker.word_length = 5;
    for (size_t m = 0; m < MODES.size(); ++m) {
        std::set<Direction> seen;
        for (uint32_t seed = 0; seed < 4000; ++seed) {
            // 40503 is odd, so multiplying by it modulo 2^32 maps the 4000 seeds to 4000 distinct
            // generator states.
            machine.set_seed(seed * 40503u);
            maker.word_number = static_cast<int16_t>(1 + seed % 8);
            // The start cell and the first column step come from the generator just reseeded, so
            // each seed fixes the whole case.
            maker.start_col = static_cast<int16_t>(draw_random(15) + 1);
            maker.start_row = static_cast<int16_t>(draw_random(15) + 1);
            maker.step_col = static_cast<int16_t>(draw_random(2) * 2 - 1);
            // choose_direction writes step_col and step_row back into maker, and the pair is then
            // checked as one Direction.
            choose_direction(maker, difficulty_of(MODES[m]));
            const Direction d{maker.step_col, maker.step_row};
            // The check uses the start cell the test drew, so a diagonal passes only if that
            // cell's parity and band allow it.
            ASSERT_TRUE(allowed(MODES[m], maker.start_col, maker.start_row, 15, d))
                << MODES[m] << " from " << maker.start_col << "," << maker.start_row << " step " << d.first << ","
                << d.second;
            seen.insert(d);
        }
        // Comparing whole sets also fails when a mode never produces one of its directions in 4000
        // tries.
        EXPECT_EQ(seen, expected[m]) << MODES[m];
    }
}

// Twelve words of 4 to 8 letters on a 15 x 15 grid, with 15 clock values for each mode. A cell
// shared by two words holds one letter for both, so letter_count would come out below the summed
// lengths.
TEST_F(PlacementTest, WordsNeverShareACellAndReadInAnAllowedDirection) {
    const std::vector<std::string> words = {"alphabet", "bravo", "charlie", "delta", "echo", "foxtrot",
                                            "golf", "hotel", "india", "juliett", "kilo", "lima"};
    set_words(words);
    set_option(OPTION_GRID_SIZE, "   15");
    const int letters = std::accumulate(words.begin(), words.end(), 0,
                                        [](int sum, const std::string& w) { return sum + static_cast<int>(w.size()); });
    for (const std::string& mode : MODES) {
        set_option(OPTION_DIFFICULTY, mode);
        for (int i = 0; i < 15; ++i) {
            // The build seeds itself from the clock, so each i gives the mode a different starting
            // point.
            front.set_clock(1000.0 + 977.0 * i);
            ASSERT_EQ(build(false), MakerOutcome::Continue) << mode << " clock " << i;
            EXPECT_EQ(letter_count(), letters) << mode << " clock " << i;
            for (int e = 1; e <= maker.word_count; ++e)
                EXPECT_TRUE(placed_as_allowed(maker.puzzle_entries[static_cast<size_t>(e)], mode))
                    << mode << " clock " << i << " entry " << e;
        }
    }
}

// In MODE1 every word reads right, so a six-letter word on a six-wide grid can only start in
// column A, and the three words must take three different rows.
TEST_F(PlacementTest, WordAsLongAsTheGridStartsInColumnAInModeOne) {
    set_words({"abcdef", "ghijkl", "mnopqr"});
    set_option(OPTION_GRID_SIZE, "    6");
    set_option(OPTION_DIFFICULTY, "MODE1");
    ASSERT_EQ(build(false), MakerOutcome::Continue);
    std::set<std::string> rows;
    for (int e = 1; e <= 3; ++e) {
        const std::string& code = maker.puzzle_entries[static_cast<size_t>(e)].entry_location;
        EXPECT_EQ(code[0], 'A');
        rows.insert(code.substr(1));
    }
    // Three distinct rows show that no two words were put on the same line.
    EXPECT_EQ(rows.size(), 3u);
}

// "1999" cleans to an empty word, which still becomes an entry: it gets a location on the first
// attempt and adds no letters to the grid.
TEST_F(PlacementTest, WordWithoutLettersTakesItsFirstStartCell) {
    set_words({"1999"});
    ASSERT_EQ(build(false), MakerOutcome::Continue);
    EXPECT_EQ(maker.placement_attempts, 1);
    EXPECT_EQ(letter_count(), 0);
    EXPECT_FALSE(maker.puzzle_entries[1].entry_location.empty());
}

// The seed is read after preparation and before placement, so only place_words is measured: with
// an empty list it must not advance the generator.
TEST_F(PlacementTest, NoWordsDrawNoRandomNumbers) {
    uint32_t before = 0;
    ASSERT_TRUE(run([&] {
        start_maker(state, maker);
        set_up_maker_screen(state, maker);
        prepare_hidden_words(state, maker);
        before = rnd_seed();
        EXPECT_EQ(place_words(state, maker), MakerOutcome::Continue);
    }));
    // rnd_seed is read again after run returns; an equal value means no number was drawn.
    EXPECT_EQ(rnd_seed(), before);
}

// Each case fills a 5 x 5 grid with X, frees a few cells and asks whether a three-letter word
// still has room in the mode's directions.
TEST_F(PlacementTest, RoomIsLookedForInEveryDirectionTheModeCanReach) {
    struct Case {
        std::vector<std::pair<int, int>> free_cells;  // col, row on a 5 x 5 grid
        std::string mode;
        bool room;
    };
    // In the first case only (3,3) may start a diagonal, and up-right from it reaches (4,2) and
    // (5,1). In the MODE4 cases (1,2) sums to 3, is odd and may fall, which MODE5 forbids because
    // column 1 is in the band.
    const std::vector<Case> cases = {
        {{{3, 3}, {4, 2}, {5, 1}}, "MODE5", true},   // the rising diagonal through the centre
        {{{2, 2}, {3, 3}, {4, 4}}, "MODE5", false},  // the falling one starts in the outer band
        {{{2, 2}, {3, 3}, {4, 4}}, "MODE4", false},  // even start cells only rise
        {{{1, 2}, {2, 3}, {3, 4}}, "MODE4", true},   // odd start cells fall
        {{{1, 2}, {2, 3}, {3, 4}}, "MODE5", false},
        {{{3, 1}, {3, 2}, {3, 3}}, "MODE2", true},
        {{{3, 1}, {3, 2}, {3, 3}}, "MODE1", false},
        {{{1, 5}, {2, 5}, {3, 5}}, "MODE1", true},
        {{{5, 1}, {4, 1}}, "MODE3", false},  // only two cells for three letters
    };
    maker.grid_size = 5;
    for (const Case& c : cases) {
        // Every line is refilled with X first, so cells freed by an earlier case do not carry over
        // into the next one.
        for (int r = 1; r <= GRID_LINES; ++r) maker.grid_lines[static_cast<size_t>(r)] = std::string(GRID_LINES, 'X');
        for (auto [col, row] : c.free_cells) maker.cell(row, col) = ' ';
        // The 3 is the length of the word looked for.
        EXPECT_EQ(any_position_left(maker, difficulty_of(c.mode), 3), c.room) << c.mode;
    }
}

// Both grids were worked out step by step from the generator, the seed taken from the clock, the
// sort order and the rules of the difficulty, independently of this code.
TEST_F(PlacementTest, FixedClockGivesTheSameGridByteForByte) {
    set_words({"cat", "dog", "bird"});
    set_option(OPTION_GRID_SIZE, "    6");
    set_option(OPTION_DIFFICULTY, "MODE1");
    front.set_clock(36000);
    ASSERT_EQ(build(), MakerOutcome::Continue);
    EXPECT_EQ(grid(), (std::vector<std::string>{
                          "YQCATL",
                          "BIRDSK",
                          "LAMXVK",
                          "SGZOPO",
                          "DCNUBV",
                          "VDOGJX",
                      }));
    // Entries keep word-list order: CAT reads from column C of row 1, DOG from column B of row 6
    // and BIRD from column A of row 2.
    EXPECT_EQ(maker.puzzle_entries[1].entry_location, "C1");
    EXPECT_EQ(maker.puzzle_entries[2].entry_location, "B6");
    EXPECT_EQ(maker.puzzle_entries[3].entry_location, "A2");
}

TEST_F(PlacementTest, FixedClockGivesTheSameDiagonalGridByteForByte) {
    set_words({"owl", "hen", "duck", "swan"});
    set_option(OPTION_GRID_SIZE, "    7");
    set_option(OPTION_DIFFICULTY, "MODE5");
    front.set_clock(45000);
    ASSERT_EQ(build(), MakerOutcome::Continue);
    EXPECT_EQ(grid(), (std::vector<std::string>{
                          "OWLRUID",
                          "NSOXYPV",
                          "IEIXYBB",
                          "ECHSEHB",
                          "AAWHSAD",
                          "TAKIMXD",
                          "NMDUCKA",
                      }));
    // OWL right from A1, HEN up and left from C4, DUCK right from C7, SWAN down and left from D4.
    EXPECT_EQ(maker.puzzle_entries[1].entry_location, "A1");
    // C4 is column 3, row 4; its sum of 7 is odd, so its line falls and up-left is the other way
    // along it. Neither 3 nor 4 lies in the band of a size 7 grid (1, 2, 6, 7).
    EXPECT_EQ(maker.puzzle_entries[2].entry_location, "C4");
    EXPECT_EQ(maker.puzzle_entries[3].entry_location, "C7");
    // D4 sums to 8, which is even, so it lies on a rising line and down-left is allowed; S, W, A
    // and N run from it to the corner cell A7.
    EXPECT_EQ(maker.puzzle_entries[4].entry_location, "D4");
}

}  // namespace
}  // namespace lm
