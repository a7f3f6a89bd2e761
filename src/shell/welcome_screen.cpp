/*
 * Shows the welcome screen and waits until the user starts with ENTER. state.color_display chooses
 * one of two layouts: shadowed coloured panels, or plain double boxes on black. The drawing steps
 * run as background, caption, text, key panel, then start panel, because the caption and the lower
 * panels sit on or over the big frame that is drawn first. TAB flips the mode and redraws the
 * whole screen, F1 opens help and ESC quits the program. Any other key is ignored.
 */
#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_table.h"
#include "puzzle/quit_program.h"
#include "shell/shell_screens.h"

namespace lm {

namespace {

constexpr int WELCOME_TEXT_LINES = 16;
constexpr int HELP_BACKGROUND_GREY = 7;
// The console keeps at most 15 keys, so 16 reads are sure to empty it.
constexpr int READS_TO_EMPTY_KEY_QUEUE = 16;

// Clears the screen and draws the big panel; returns the name of the other display mode.
std::string draw_background(bool colour) {
    if (colour) {
        screen_color(15, 7);
        screen_cls();
        draw_shadow_panel(2, 2, 77, 19, 1);
        screen_color(15);
    } else {
        screen_color(7, 0);
        screen_cls();
    }
    draw_double_box(3, 2, 75, 19);
    // The name returned is the mode that TAB would switch to, and it is printed in the key panel's
    // label.
    return colour ? "B & W" : "Color";
}

// The small title box astride the big frame's top border.
void draw_caption(bool colour) {
    if (colour) screen_color(15, 1);
    // Blanks the 30 cells on row 1 where the caption box crosses the big frame's top border.
    print_at(1, 25, std::string(30, ' '));
    if (colour) {
        screen_color(8, 7);
        screen_print(std::string(1, LOWER_HALF_BLOCK));  // the corner of the caption's shadow
        screen_color(15, 1);
    }
    draw_double_box(26, 1, 28, 3);
    print_at(2, 26,
             DOUBLE_VERTICAL_DOUBLE_LEFT + std::string(" Welcome to 'Letter Maze' ") + DOUBLE_VERTICAL_DOUBLE_RIGHT);
}

void draw_welcome_text(SharedState& state, bool colour) {
    if (colour) screen_color(11);
    state.text_table.restore(TEXT_WELCOME);
    // Restoring the text table to the welcome section makes each read_text return the next line,
    // filling rows 4 to 19 at column 5.
    for (int line = 0; line < WELCOME_TEXT_LINES; ++line) print_at(4 + line, 5, state.text_table.read_text());
    print_at(3, 10, "Version 6");
    print_at(3, 58, "Revised 10-5-16");
}

void draw_key_panel(bool colour, const std::string& other_mode) {
    if (colour) {
        draw_shadow_panel(2, 21, 50, 4, 4);
        screen_color(15);
    } else {
        draw_double_box(2, 21, 50, 4);
    }
    screen_locate(22, 8, false);
    screen_print("[TAB] = " + other_mode + " display     [F1] = Help");
    print_at(23, 20, "[ESC] = Quit");
    // In colour, the inner box is drawn inside the shadow panel after the text. In black and
    // white, the single outer box drawn earlier is the only frame.
    if (colour) draw_double_box(3, 21, 48, 4);
}

void draw_start_panel(bool colour) {
    if (colour) {
        draw_shadow_panel(52, 21, 27, 4, 5);
        screen_color(15);
        draw_double_box(53, 21, 25, 4);
        screen_color(8);
        print_at(21, 79, FULL_BLOCK);  // joins the shadows of the big panel and of this one
        screen_color(15);
    } else {
        draw_double_box(52, 21, 27, 4);
    }
    print_at(22, 58, "Press RETURN or");
    print_at(23, 58, "ENTER to start.");
}

void draw_welcome_screen(SharedState& state) {
    const bool colour = state.color_display != 0;
    const std::string other_mode = draw_background(colour);
    draw_caption(colour);
    draw_welcome_text(state, colour);
    draw_key_panel(colour, other_mode);
    draw_start_panel(colour);
    // Emptying the key queue drops keys pressed while the screen was being drawn, so they cannot
    // start the program or quit it.
    for (int i = 0; i < READS_TO_EMPTY_KEY_QUEUE; ++i) key_inkey();
}

}  // namespace

void show_welcome_screen(SharedState& state) {
    draw_welcome_screen(state);
    for (;;) {
        const std::string key = key_wait();
        if (key == ENTER_KEY) return;
        if (key == ESC_KEY) quit_program(state);
        if (key == F1_KEY) {
            // Help opens over the welcome screen, and the loop then waits for the next key without
            // redrawing.
            show_help(state, HELP_BACKGROUND_GREY);
        } else if (key == TAB_KEY) {
            // Only a value of 1 turns colour off. Any other value becomes 1, so a nonzero value
            // other than 1 stays in colour after the flip.
            state.color_display = state.color_display == 1 ? 0 : 1;
            draw_welcome_screen(state);
        }
    }
}

}  // namespace lm
