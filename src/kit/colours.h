// Colour pairs chosen by the display switch (color_display): one pair for the colour display and
// one for black and white. The names follow the console's screen_color.
#pragma once

#include "kit/shared_state.h"

namespace lm {

bool in_color(const SharedState& state);

// fg on bg on the colour display, mono_fg on mono_bg in black and white.
void use_colors(const SharedState& state, int fg, int bg, int mono_fg = 7, int mono_bg = 0);

// White on blue, or grey on black in black and white: the word-list screen and the screens over it.
void set_screen_colors(const SharedState& state);
// Black on cyan, or black on grey in black and white: the colours of the field being edited.
void set_field_colors(const SharedState& state);

}  // namespace lm
