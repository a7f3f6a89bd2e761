// The window's picture of the screen, drawn on the CPU: rows x 80 cells of 8 x 16 pixels in the
// 16 VGA colours, with blinking text and the cursor in its shape. The window then only scales it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/front/window_font.h"
#include "console/machine.h"

namespace lm {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of the VGA text mode, by PC colour number.
Rgb vga_color(int index);

// A pixel as the window's texture holds it: bytes R, G, B, A in memory order.
uint32_t pixel_of(Rgb color);
Rgb rgb_of_pixel(uint32_t pixel);

struct RasterCursor {
    bool visible = false;
    int row = 1;  // 1-based
    int col = 1;
    int start_line = 7;  // 0-7, as the program sets them
    int stop_line = 7;
};

// The pixel lines (0-15) the cursor covers: the program's scan lines 0-7 each stand for two.
bool cursor_covers_line(const RasterCursor& cursor, int pixel_line);

class ScreenRaster {
public:
    static constexpr int CELL_WIDTH = BitmapFont::WIDTH;
    static constexpr int CELL_HEIGHT = BitmapFont::HEIGHT;
    static constexpr int WIDTH = 80 * CELL_WIDTH;

    explicit ScreenRaster(const BitmapFont& font) : font_(font) {}

    // Draws the cells. Blinking text shows only in the blink's on phase; the cursor only while
    // the cursor's own blink is on.
    void draw(const std::vector<Cell>& cells, int rows, const RasterCursor& cursor, bool text_blink_on,
              bool cursor_blink_on);

    int width() const { return WIDTH; }
    int height() const { return rows_ * CELL_HEIGHT; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * WIDTH + x]; }

private:
    void draw_cell(int row, int col, const Cell& cell, bool text_blink_on);
    void draw_cursor(const RasterCursor& cursor, const Cell& under);

    const BitmapFont& font_;
    int rows_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace lm
