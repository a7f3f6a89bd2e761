/*
 * Picks each screen colour pair from the display switch, using the second pair in black and white,
 * which defaults to grey on black.
 */
#include "kit/colours.h"

#include "console/console.h"

namespace lm {

bool in_color(const SharedState& state) { return state.color_display != 0; }

void use_colors(const SharedState& state, int fg, int bg, int mono_fg, int mono_bg) {
    if (in_color(state))
        screen_color(fg, bg);
    else
        screen_color(mono_fg, mono_bg);
}

void set_screen_colors(const SharedState& state) { use_colors(state, 15, 1); }

void set_field_colors(const SharedState& state) { use_colors(state, 0, 3, 0, 7); }

}  // namespace lm
