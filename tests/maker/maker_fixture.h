// A headless console with a puzzle ready to be made: default options, a blank map, colour on, and
// the program's own error hook, whose quiet handler answers the 43-row switch and keeps the first
// error of a file step.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "maker/grid_fill.h"
#include "maker/grid_shape.h"
#include "maker/make_puzzle.h"
#include "maker/maker_screen.h"
#include "maker/maker_state.h"
#include "maker/word_placement.h"
#include "maker/word_preparation.h"
#include "puzzle/error_hook.h"
#include "support/console_fixture.h"

namespace lm::test {

class MakerTest : public ConsoleTest {
protected:
    MakerTest() : hook(state) {
        state.color_display = 1;
        state.puzzle_options = {"",      "   10", "MODE5", "   NO", "   NO", "3 60 3", "   NO",
                                " DISK", "    1", " FAST", "   NO", "   NO", "UPPER"};
        for (int col = 1; col <= GRID_MAP_DIM; ++col) state.grid_map_columns[static_cast<size_t>(col)] = std::string(GRID_MAP_DIM, ' ');
    }

    void set_option(int option, const std::string& value) { state.puzzle_options[static_cast<size_t>(option)] = value; }

    // Hidden words on lines 1, 2, ... (no clues).
    void set_words(const std::vector<std::string>& words) {
        for (size_t i = 0; i < words.size(); ++i) state.word_list[i + 1][WORD_COLUMN_HIDDEN] = words[i];
    }

    // Makes the puzzle; true when make_puzzle returned (false when it still waited for a key).
    bool make() {
        return run([&] { make_puzzle(state, maker); });
    }

    // The maker's stages from its start to the placed words, or to the filled grid, without the
    // destination menu; the screen keeps what they drew.
    MakerOutcome build(bool fill = true) {
        MakerOutcome outcome = MakerOutcome::Continue;
        maker = MakerState{};
        const bool returned = run([&] {
            start_maker(state, maker);
            set_up_maker_screen(state, maker);
            use_colors(state, 15, 1);
            prepare_hidden_words(state, maker);
            draw_progress_box(state);
            outcome = place_words(state, maker);
            if (fill && outcome == MakerOutcome::Continue) outcome = fill_grid(state, maker);
        });
        EXPECT_TRUE(returned) << "the maker still waited for a key";
        return outcome;
    }

    // The square of the grid, one text per row.
    std::vector<std::string> grid() const {
        std::vector<std::string> rows;
        for (int r = 1; r <= maker.grid_size; ++r)
            rows.push_back(maker.grid_lines[static_cast<size_t>(r)].substr(0, static_cast<size_t>(maker.grid_size)));
        return rows;
    }

    // Letters in the square (placed words, or placed and filled).
    int letter_count() const {
        int count = 0;
        for (const std::string& row : grid())
            for (char c : row)
                if (c != ' ' && c != '-') ++count;
        return count;
    }

    bool directory_is_empty() const { return std::filesystem::is_empty(dir()); }

    ProgramState state;
    ErrorHookInstallation hook;
    MakerState maker;
};

}  // namespace lm::test
