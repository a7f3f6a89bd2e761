/*
 * Turns a PC cell attribute into the colour numbers, bold, blink and reverse flags a terminal
 * takes, and picks the colour pair for them.
 */
#include "console/front/terminal_colors.h"

namespace lm {

int terminal_color(int pc_color) {
    // Swaps bits 0 and 2 and keeps the rest: PC 1 (blue) gives 4, PC 6 (brown) gives 3.
    int blue = pc_color & 1;
    int red = (pc_color >> 2) & 1;
    return (pc_color & 0b1010) | (blue << 2) | red;
}

TerminalStyle terminal_style(uint8_t attribute, int colors) {
    int pc_fg = attribute & 15;
    int pc_bg = (attribute >> 4) & 7;
    TerminalStyle style;
    style.blink = (attribute & 128) != 0;
    if (colors <= 0) {
        // No colours: light on dark is normal, anything on a coloured background reverse.
        style.fg = 7;
        style.bg = 0;
        style.reverse = pc_bg != 0;
        style.bold = pc_fg >= 8;
        return style;
    }
    style.fg = terminal_color(pc_fg);
    style.bg = terminal_color(pc_bg);
    // With 8 colours, attribute 0x1E's foreground 14 becomes terminal 11, then 3 with bold.
    if (colors < 16 && style.fg >= 8) {
        style.fg -= 8;
        style.bold = true;
    }
    return style;
}

int color_pair_number(const TerminalStyle& style, int colors) {
    if (colors >= 16) return 1 + style.fg + 16 * style.bg;
    return (style.fg & 7) + 8 * style.bg;
}

}  // namespace lm
