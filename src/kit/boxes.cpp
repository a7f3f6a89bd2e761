#include "kit/boxes.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/key_codes.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int SHADOW_FOREGROUND = 8;
constexpr int SHADOW_BACKGROUND = 7;

// One frame edge from top to bottom: each piece prints the edge character and steps the cursor
// back and down, so the edge is drawn without touching the cells beside it.
std::string vertical_edge(int height) {
    std::string edge;
    const std::string piece = {DOUBLE_VERTICAL, CURSOR_LEFT, CURSOR_DOWN};
    for (int i = 0; i < height - 2; ++i) edge += piece;
    return edge;
}

// Walks from column 1 of the row below the top line to the edge's column, then draws the edge.
// A frame of height 2 has no side pieces, but the walk still leaves the cursor in the edge's
// column, where callers of a taller frame find it too.
void draw_edge(int edge_column, int row, int height) {
    if (height < 2) return;
    screen_locate(row + 1, 1);
    screen_print(repeated(CURSOR_RIGHT, edge_column - 1) + vertical_edge(height));
}

}  // namespace

void draw_double_box(int column, int row, int width, int height) {
    screen_view_print();
    const std::string top = DOUBLE_TOP_LEFT + repeated(DOUBLE_HORIZONTAL, width - 2) + DOUBLE_TOP_RIGHT;
    const std::string bottom =
        DOUBLE_BOTTOM_LEFT + repeated(DOUBLE_HORIZONTAL, width - 2) + DOUBLE_BOTTOM_RIGHT;
    screen_locate(row, column);
    screen_print(top);
    draw_edge(column, row, height);
    screen_locate(row + height - 1, column);
    screen_print(bottom);
    draw_edge(column + width - 1, row, height);
}

void draw_shadow_panel(int column, int row, int width, int height, int colour) {
    screen_view_print();
    const std::string panel_row = repeated(' ', width);
    screen_locate(row, column);
    screen_color(std::nullopt, colour);
    screen_print(panel_row);
    screen_color(SHADOW_FOREGROUND, SHADOW_BACKGROUND);
    screen_print(std::string(1, LOWER_HALF_BLOCK));
    // Rows below the screen are left out rather than failing on an illegal cursor position.
    const int last_row = std::min(row + height - 1, screen_rows());
    for (int r = row + 1; r <= last_row; ++r) {
        screen_locate(r, column);
        screen_color(std::nullopt, colour);
        screen_print(panel_row + FULL_BLOCK);
    }
    // A panel ending on the last row of the 25-row screen (or on the row after) gets no bottom
    // shadow; neither does one whose shadow row is off the screen.
    const int shadow_row = row + height;
    if ((shadow_row <= 25 || shadow_row > 27) && shadow_row <= screen_rows()) {
        screen_color(std::nullopt, SHADOW_BACKGROUND);
        screen_locate(shadow_row, column + 1);
        screen_print(repeated(UPPER_HALF_BLOCK, width));
    }
    screen_color(std::nullopt, colour);
    screen_locate(row, column);
}

void draw_framed_panel(const SharedState& state, int column, int row, int width, int height, int colour) {
    if (in_color(state)) {
        draw_shadow_panel(column, row, width, height, colour);
        screen_color(15);
    }
    draw_double_box(column + 1, row, width - 2, height);
}

void clear_message_area(const SharedState& state) {
    set_screen_colors(state);
    const std::string line = repeated(DOUBLE_HORIZONTAL, 73);
    screen_locate(20, 5);
    screen_print(line);
    screen_locate(25, 5);
    screen_print(line);
    // Where the word-list screen's column divider meets the line.
    screen_locate(20, 25);
    screen_print(std::string(1, DOUBLE_HORIZONTAL_SINGLE_UP));
    for (int r = 21; r <= 24; ++r) {
        screen_locate(r, 2);
        screen_print(repeated(' ', 78));
    }
}

void sound_alert() {
    sound_tone(1500, 1);
    sound_tone(1000, 1);
}

bool wait_for_yes_or_no(OnEscape escape) {
    for (;;) {
        const std::string key = key_wait();
        if (key == "Y" || key == "y") return true;
        if (key == "N" || key == "n") return false;
        if (key == ESC_KEY && escape == OnEscape::AnswerNo) return false;
    }
}

}  // namespace lm
