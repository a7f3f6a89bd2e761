#include "maker/make_puzzle.h"

#include "console/console.h"
#include "maker/destination_menu.h"
#include "maker/grid_fill.h"
#include "maker/grid_shape.h"
#include "maker/maker_screen.h"
#include "maker/output_channels.h"
#include "maker/word_placement.h"
#include "maker/word_preparation.h"

namespace lm {
namespace {

constexpr int NORMAL_ROWS = 25;

void back_to_normal_rows() {
    if (screen_rows() != NORMAL_ROWS) screen_width(NORMAL_ROWS);
}

// The name box shows the name as it was typed: the extension it was given comes off again, or the
// name could never be accepted a second time.
void forget_extension(MakerState& maker) {
    std::string& name = maker.output_file_name;
    const std::string& extension = maker.output_extension;
    if (!extension.empty() && name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.erase(name.size() - extension.size());
}

// From the restart point to the filled grid: Continue, or Quit after ESC, or Restart after a new
// size was accepted.
MakerOutcome build_puzzle(ProgramState& state, MakerState& maker) {
    start_maker(state, maker);
    set_up_maker_screen(state, maker);
    use_colors(state, 15, 1);
    prepare_hidden_words(state, maker);
    draw_progress_box(state);
    const MakerOutcome placed = place_words(state, maker);
    if (placed != MakerOutcome::Continue) return placed;
    return fill_grid(state, maker);
}

}  // namespace

void make_puzzle(ProgramState& state) {
    MakerState maker;
    make_puzzle(state, maker);
}

MakerOutcome make_filled_grid(ProgramState& state, MakerState& maker) {
    maker = MakerState{};
    MakerOutcome outcome;
    do {
        outcome = build_puzzle(state, maker);
    } while (outcome == MakerOutcome::Restart);
    return outcome;
}

void make_puzzle(ProgramState& state, MakerState& maker) {
    MakerOutcome outcome = make_filled_grid(state, maker);
    // An output file that cannot be written has been reported; the user chooses again.
    while (outcome == MakerOutcome::Continue) {
        outcome = choose_destination(state, maker);
        if (outcome == MakerOutcome::Continue &&
            write_puzzle_to_destination(state, maker) == OutputOutcome::Written)
            break;
        forget_extension(maker);
    }
    back_to_normal_rows();
}

}  // namespace lm
