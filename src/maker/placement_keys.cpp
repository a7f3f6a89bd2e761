/*
 * Handles the keys read during word placement and the grid-size prompt TAB opens.
 * ask_new_grid_size draws a framed panel, then edits a two-character field starting from the
 * stored size until ENTER or ESC, checks the typed size, and either stores it and asks for a
 * restart or removes the panel.
 */
#include "maker/placement_keys.h"

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"
#include "kit/text_util.h"
#include "maker/maker_screen.h"
#include "options/options_menu.h"
#include "puzzle/puzzle_file_io.h"

namespace lm {
namespace {

constexpr int HELP_BACKGROUND = 7;
constexpr int PROMPT_ROW = 9;
constexpr int FIELD_ROW = 12;
constexpr int FIELD_COLUMN = 65;
constexpr int FIELD_WIDTH = 2;
const std::string SIZE_PICTURE = "##";

void draw_resize_prompt(const SharedState& state) {
    draw_framed_panel(state, 54, PROMPT_ROW, 24, 5, 5);
    screen_locate(10, 56);
    screen_print("Enter new size. 5-39");
    screen_locate(11, 56);
    screen_print("   or press [ESC]   ");
}

// Blanks the prompt's rows on the grey screen and gives the grid's colours back.
void remove_resize_prompt(const SharedState& state) {
    use_colors(state, 15, 7);
    for (int row = PROMPT_ROW; row <= 16; ++row) {
        screen_locate(row, 54);
        screen_print(std::string(25, ' '));
    }
    use_colors(state, 15, 1);
}

// The current size as the field shows it: the last two characters of option 1.
std::string current_size_text(const ProgramState& state) {
    // Right-aligns the option to 2 and keeps its last 2 characters: "7" shows as " 7", and a
    // longer text keeps only its end.
    const std::string option = right_aligned(state.puzzle_options[OPTION_GRID_SIZE], FIELD_WIDTH);
    return option.substr(option.size() - FIELD_WIDTH);
}

// Edits the size until ENTER or ESC; returns the ending key, the field's text in `text`.
int16_t edit_size_field(ProgramState& state, std::string& text) {
    state.edit_col = FIELD_COLUMN;
    state.edit_row = FIELD_ROW;
    set_up_field(state, FieldSetup{.length = FIELD_WIDTH, .foreground = 15, .background = 2,
                                   .line_width = FIELD_WIDTH});
    state.fep(FEP_ACTIVE) = 0;
    int16_t key = 0;
    do {
        std::string command;
        edit_field(state, command, key, state.edit_col, state.edit_row, text, SIZE_PICTURE);
    } while (key != KEY_ENTER && key != KEY_ESC);
    std::string finish = EDIT_CMD_FINISH;
    edit_field(state, finish, key, state.edit_col, state.edit_row, text, SIZE_PICTURE);
    return key;
}

}  // namespace

MakerOutcome ask_new_grid_size(ProgramState& state) {
    draw_resize_prompt(state);
    for (;;) {
        // The field restarts from the stored size on every pass, so rejected text is not kept.
        std::string text = current_size_text(state);
        const int16_t key = edit_size_field(state, text);
        const double size = text_val(text);
        // The range check comes before the key, so ESC with out-of-range text also sounds the
        // alert and asks again.
        if (size < MIN_GRID_SIZE || size > MAX_GRID_SIZE) {
            sound_alert();
            continue;
        }
        if (key == KEY_ENTER) {
            state.puzzle_options[OPTION_GRID_SIZE] = grid_size_text(to_int16(size));
            write_size_byte(state);
            return MakerOutcome::Restart;
        }
        remove_resize_prompt(state);
        return MakerOutcome::Continue;
    }
}

MakerOutcome answer_placement_key(ProgramState& state, const std::string& key) {
    if (key == ESC_KEY) return MakerOutcome::Quit;
    if (key == F1_KEY) {
        show_help(state, HELP_BACKGROUND);
        // After help, only a colour display gets colours 15 on 1 back.
        if (state.color_display != 0) screen_color(15, 1);
    } else if (key == TAB_KEY) {
        return ask_new_grid_size(state);
    }
    return MakerOutcome::Continue;
}

}  // namespace lm
