// How a PC text attribute is shown in a terminal: the PC numbers its colours blue-green-red from
// the low bit, terminals red-green-blue, so red and blue (and cyan and brown) change places.
#pragma once

#include <cstdint>

namespace lm {

// A PC colour (0-15) as the terminal's colour number (0-15, 8-15 the bright ones).
int terminal_color(int pc_color);

// What one cell's attribute asks of the terminal.
struct TerminalStyle {
    int fg = 7;           // terminal colour number, 0-15 (0-7 when the terminal has 8 colours)
    int bg = 0;           // terminal colour number, 0-7
    bool bold = false;    // a bright foreground shown as bold (terminals of 8 colours)
    bool blink = false;
    bool reverse = false; // a cell on a coloured background on a terminal without colours
    bool operator==(const TerminalStyle&) const = default;
};

// The style of an attribute (fg + 16 x bg, + 128 blinking) on a terminal of `colors` colours
// (0 for none, 8, or 16 and more).
TerminalStyle terminal_style(uint8_t attribute, int colors);

// The colour pair a style uses: with 16 colours 1 + fg + 16 x bg (129 pairs); with 8 colours
// fg + 8 x bg, which fits the 64 pairs such terminals have when pair 0 is set to black on black.
int color_pair_number(const TerminalStyle& style, int colors);

}  // namespace lm
