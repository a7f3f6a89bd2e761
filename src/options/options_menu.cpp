// The options menu: the first screen, the main loop and the moves between options.
#include "options/options_menu.h"

#include "options/options_menu_state.h"

namespace lm {
namespace {

constexpr int OPTION_COLUMNS = 3;

}  // namespace

// In this order, since the instructions line rewrites the legend's "F2".
void draw_options_panels(OptionsMenu& menu) {
    show_option_values(menu.puzzle_options);
    draw_sample_grid(menu);
    show_answer_line_preview(menu);
    show_sample_clues(menu);
    draw_options_keys(menu);
    show_instructions_preview(menu);
}

// Options run down each column of four and on to the top of the next; across, to the same row of
// the next or previous column. Down from 12 and Up from 1 wrap around.
int option_after_move(int option, OptionMove move) {
    const int column = (option - 1) / OPTIONS_PER_COLUMN;
    switch (move) {
        case OptionMove::Down: return option % OPTION_COUNT + 1;
        case OptionMove::Up: return option == 1 ? OPTION_COUNT : option - 1;
        case OptionMove::Right: return column < OPTION_COLUMNS - 1 ? option + OPTIONS_PER_COLUMN : 0;
        case OptionMove::Left: return column > 0 ? option - OPTIONS_PER_COLUMN : 0;
    }
    return 0;
}

void set_puzzle_options(ProgramState& state, PuzzleOptions& puzzle_options, InstructionSets& instruction_sets,
                        const HeaderNames& header_names, GridMapColumns& grid_map_columns,
                        int16_t& grid_map_in_use) {
    OptionsMenu menu(state, puzzle_options, instruction_sets, header_names, grid_map_columns, grid_map_in_use);
    // The caller's field is finished; the grid-size field must open afresh, not go on from it.
    state.fep(FEP_ACTIVE) = 0;
    state.fep(FEP_KEEP_CURSOR) = 0;
    draw_options_panels(menu);
    menu.current_option = OPTION_GRID_SIZE;
    for (;;) {
        show_option_help(menu);
        const StepEnd end = is_number_option(menu.current_option) ? run_number_option_step(menu)
                                                                  : run_value_option_step(menu);
        if (end == StepEnd::MenuEnded) return;
    }
}

}  // namespace lm
