// What the routines of the options menu share: the menu's run (its arguments and the locals of one
// run) and the routines that the menu's files call in one another. Not for other subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/colours.h"
#include "puzzle/program_state.h"

namespace lm {

constexpr int OPTIONS_PER_COLUMN = 4;
constexpr int OPTION_VALUES_FIRST_ROW = 21;
constexpr std::array<int, 3> OPTION_VALUE_COLUMNS = {2, 30, 56};
constexpr int SEND_TO_VALUE_COUNT = 5;
// The background that help and the other overlays use for their lower shadow: the blue screen.
constexpr int OPTIONS_SCREEN_BACKGROUND = 1;

// One run of the options menu. Everything but the references starts afresh at every F5.
struct OptionsMenu {
    OptionsMenu(ProgramState& state, PuzzleOptions& puzzle_options, InstructionSets& instruction_sets,
                const HeaderNames& header_names, GridMapColumns& grid_map_columns, int16_t& grid_map_in_use)
        : state(state), puzzle_options(puzzle_options), instruction_sets(instruction_sets),
          header_names(header_names), grid_map_columns(grid_map_columns), grid_map_in_use(grid_map_in_use) {}

    ProgramState& state;  // colours, field-editor slots, edit_col/edit_row, text table, exit key
    PuzzleOptions& puzzle_options;
    InstructionSets& instruction_sets;
    const HeaderNames& header_names;
    GridMapColumns& grid_map_columns;
    int16_t& grid_map_in_use;

    int current_option = 0;
    int option_key = 0;
    std::string field_text;
    std::string field_picture;
    std::array<std::string, SEND_TO_VALUE_COUNT + 1> send_to_values{};  // 1 to 5
    int send_to_index = 0;
    int help_option_shown = 0;

    std::string& value(int option) { return puzzle_options[static_cast<size_t>(option)]; }
    std::string& current_value() { return value(current_option); }
};

// How a step of the current option ended.
enum class StepEnd {
    OtherOption,  // current_option now names another option
    MenuEnded,    // state.menu_exit_key is set
    SameOption,   // the grid-map editor ran from a value option; its step runs again
};

// ---- layout and colours (options_layout.cpp) ----
// The screen colours are the word-list screen's (set_screen_colors); the current option's value
// stands out in white on cyan, or black on grey in black and white.
void use_highlight_colours(const SharedState& state);
int option_row(int option);
int option_column(int option);
// The value as stored, at its place, in the colours in force.
void print_option_value(const PuzzleOptions& puzzle_options, int option);
void show_option_values(const PuzzleOptions& puzzle_options);

// ---- the first screen and moving between options (options_menu.cpp) ----
// Values, sample, legend and instructions line, over the frame of draw_options_layout.
void draw_options_panels(OptionsMenu& menu);
enum class OptionMove { Down, Up, Right, Left };
// The option a move leads to, or 0 when the move is not taken from that option.
int option_after_move(int option, OptionMove move);

// ---- the steps (option_values.cpp, option_number_fields.cpp) ----
bool is_number_option(int option);
StepEnd run_value_option_step(OptionsMenu& menu);
StepEnd run_number_option_step(OptionsMenu& menu);
// Whether a grid-size field's text, once stored through its picture, is a size from 5 to 39.
bool grid_size_acceptable(const std::string& field_text);

// ---- the sample puzzle (sample_puzzle.cpp) ----
void draw_sample_grid(OptionsMenu& menu);
void draw_sample_grid_rows(OptionsMenu& menu);
void show_answer_line_preview(OptionsMenu& menu);
void show_instructions_preview(OptionsMenu& menu);
void show_sample_clues(OptionsMenu& menu);
// The grid size beside the sample grid, in the screen colours.
void show_grid_size_marker(OptionsMenu& menu);

// ---- the panels (options_panels.cpp) ----
void show_option_help(OptionsMenu& menu);
void draw_option_help(OptionsMenu& menu);  // whatever help_option_shown says
void draw_options_keys(OptionsMenu& menu);
void open_grid_map_editor(OptionsMenu& menu);
void redraw_options_screen(OptionsMenu& menu);

}  // namespace lm
