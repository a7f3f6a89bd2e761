#include "maker/grid_fill.h"

#include <algorithm>

#include "console/console.h"
#include "kit/key_codes.h"
#include "maker/maker_screen.h"

namespace lm {
namespace {

constexpr int LETTERS = 26;
constexpr int LOWER_CASE_OFFSET = 32;
// The shortest rest while a pause waits for the clock's next step.
constexpr double SHORTEST_REST = 0.005;

}  // namespace

int draw_random(int n) {
    const float product = rnd_next() * static_cast<float>(n);
    return static_cast<int>(product);
}

// The clock moves in steps of 1/18.2 second, so a pause ends with the first step that takes the
// elapsed time to its length.
void pace(float seconds) {
    if (seconds <= 0) return;
    const double start = clock_timer();
    for (;;) {
        const float elapsed = static_cast<float>(clock_elapsed_since(start));
        if (elapsed >= seconds) return;
        clock_pause(std::max(static_cast<double>(seconds - elapsed), SHORTEST_REST));
    }
}

MakerOutcome fill_grid(const ProgramState& state, MakerState& maker) {
    const int case_offset = state.puzzle_options[OPTION_PUZZLE_CASE] == setting::CASE_LOWER ? LOWER_CASE_OFFSET : 0;
    // The letters take the colours of the grid's inside. Placement sets them before every word,
    // but with no hidden words the progress box's colours would still be current.
    use_colors(state, 15, 1);
    for (int row = 1; row <= maker.grid_size; ++row) {
        for (int col = 1; col <= maker.grid_size; ++col) {
            if (maker.cell(row, col) == FREE_CELL) {
                maker.cell(row, col) = static_cast<char>('A' + draw_random(LETTERS) + case_offset);
                draw_grid_cell(maker, row, col);
                letter_pause(maker);
            }
            if (key_inkey() == ESC_KEY) return MakerOutcome::Quit;
        }
    }
    return MakerOutcome::Continue;
}

}  // namespace lm
