/*
 * Turns a page of text cells into a buffer of 32-bit pixels. draw sizes the buffer to rows x 80
 * cells, paints every cell from its glyph and attribute, then paints the cursor over them. Colours
 * come from the 16-entry table in vga_color, and pixel_of packs them with alpha always 0xFF.
 */
#include "console/front/window_raster.h"

#include <array>

namespace lm {

Rgb vga_color(int index) {
    static constexpr std::array<Rgb, 16> palette = {{
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    }};
    // Only the low four bits count, so 17 gives the same blue as 1.
    return palette[static_cast<size_t>(index & 15)];
}

uint32_t pixel_of(Rgb color) {
    return static_cast<uint32_t>(color.r) | (static_cast<uint32_t>(color.g) << 8) |
           (static_cast<uint32_t>(color.b) << 16) | 0xFF000000u;
}

Rgb rgb_of_pixel(uint32_t pixel) {
    return Rgb{static_cast<uint8_t>(pixel & 0xFF), static_cast<uint8_t>((pixel >> 8) & 0xFF),
               static_cast<uint8_t>((pixel >> 16) & 0xFF)};
}

bool cursor_covers_line(const RasterCursor& cursor, int pixel_line) {
    int scan_line = pixel_line / 2;
    return scan_line >= cursor.start_line && scan_line <= cursor.stop_line;
}

void ScreenRaster::draw_cell(int row, int col, const Cell& cell, bool text_blink_on) {
    // Bits 0-3 give the text colour, bits 4-6 the background, and bit 7 the blink. In the blink's
    // off phase a blinking cell shows only its background.
    uint32_t fg = pixel_of(vga_color(cell.attr & 15));
    uint32_t bg = pixel_of(vga_color((cell.attr >> 4) & 7));
    bool text_shows = !(cell.attr & 128) || text_blink_on;
    const auto& glyph = font_.glyphs[cell.ch];
    for (int line = 0; line < CELL_HEIGHT; ++line) {
        uint32_t* out = &pixels_[static_cast<size_t>(row * CELL_HEIGHT + line) * WIDTH + col * CELL_WIDTH];
        uint8_t bits = text_shows ? glyph[line] : 0;
        // The glyph byte's high bit is the leftmost pixel.
        for (int x = 0; x < CELL_WIDTH; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
    }
}

// The cursor is drawn in the colour of the text of the cell it stands on, as the PC draws it.
void ScreenRaster::draw_cursor(const RasterCursor& cursor, const Cell& under) {
    uint32_t color = pixel_of(vga_color(under.attr & 15));
    for (int line = 0; line < CELL_HEIGHT; ++line) {
        if (!cursor_covers_line(cursor, line)) continue;
        uint32_t* out =
            &pixels_[static_cast<size_t>((cursor.row - 1) * CELL_HEIGHT + line) * WIDTH + (cursor.col - 1) * CELL_WIDTH];
        for (int x = 0; x < CELL_WIDTH; ++x) out[x] = color;
    }
}

void ScreenRaster::draw(const std::vector<Cell>& cells, int rows, const RasterCursor& cursor, bool text_blink_on,
                        bool cursor_blink_on) {
    rows_ = rows;
    // The buffer is resized on every call, so a switch between 25 and 43 rows needs no other step.
    pixels_.resize(static_cast<size_t>(WIDTH) * rows * CELL_HEIGHT);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 80; ++col) draw_cell(row, col, cells[static_cast<size_t>(row) * 80 + col], text_blink_on);
    // A cursor outside the drawn rows is skipped, which keeps the cell lookup in range.
    bool cursor_on_screen = cursor.row >= 1 && cursor.row <= rows && cursor.col >= 1 && cursor.col <= 80;
    if (cursor.visible && cursor_blink_on && cursor_on_screen)
        draw_cursor(cursor, cells[static_cast<size_t>(cursor.row - 1) * 80 + (cursor.col - 1)]);
}

}  // namespace lm
