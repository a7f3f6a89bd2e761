// The state one run of the grid-map editor shares between its screen, its key loop and its
// dialogs (resize, move, flip, print, load, save), and the routines they call on each other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gridmaps/grid_map_cells.h"
#include "kit/shared_state.h"
#include "puzzle/program_state.h"

namespace lm {

enum PathMode : int { PATH_OFF = 1, PATH_ON = 2, NO_PATH = 3 };

struct MapEditor {
    SharedState& state;
    GridMapColumns& map;
    const HeaderNames& header_names;
    int16_t& size;
    int16_t& grid_map_in_use;
    const std::string& printer_setup;

    int path_mode = 0;
    int cell_width = 0;  // screen columns per map column
    int origin_row = 0;  // cell (x, y) stands at row y + origin_row, column x * cell_width + origin_col
    int origin_col = 0;
    int scroll_mode = 0;    // 1 while 43 rows were refused and 25 rows show part of the map
    int scroll_offset = 0;  // map rows above the window in the scroll layout
    char cell_char = ' ';   // what the next cell drawing prints

    // The cursor is the program-wide edit_col and edit_row.
    int cursor_x() const { return state.edit_col; }
    int cursor_y() const { return state.edit_row; }
    void put_cursor(int x, int y) {
        state.edit_col = static_cast<int16_t>(x);
        state.edit_row = static_cast<int16_t>(y);
    }

    bool cell_on(int x, int y) const { return map_cell_on(map, x, y); }
    void set_cell(int x, int y, bool on) { set_map_cell(map, x, y, on); }
    // The letter of an on cell, "-" for an off one.
    char shown_char(int x, int y) const { return cell_on(x, y) ? grid_cell_letter(x, y, size) : CELL_OFF; }

    int screen_row_of(int y) const { return y + origin_row; }
    int screen_col_of(int x) const { return x * cell_width + origin_col; }
    // Whether map row y stands on one of the rows the screen shows.
    bool row_visible(int y) const;
};

// ---- the map screen (map_screen.cpp) ----
constexpr int KEY_PANEL_FIRST_ROW = 4;
constexpr int KEY_PANEL_LAST_ROW = 20;
constexpr int KEY_PANEL_COLUMN = 54;
constexpr int KEY_PANEL_WIDTH = 23;

// White on blue, or grey on black: the map, the key panel, its texts and dialogs.
void use_map_colours(const MapEditor& editor);
// The warnings of the dialogs: blinking white, or blinking grey, on the panel.
void use_warning_colours(const MapEditor& editor);
// The full redraw: the layout for the size (asking for 43 rows from 26 on), every cell, the
// cursor on cell (1, 1) and, outside the scroll layout, no path.
void draw_map_screen(MapEditor& editor);
void draw_map_keys(MapEditor& editor);
void draw_path_keys(MapEditor& editor);
void clear_key_panel(MapEditor& editor);
// cell_char becomes the letter of the cursor's cell when it is on, else "-".
void read_cursor_cell(MapEditor& editor);
// Prints cell_char at the cursor's cell in the map colours.
void draw_plain_cell(MapEditor& editor);
// Prints cell_char at cell (x, y) in the colours in force, when that cell is on the screen.
void draw_cell_char(MapEditor& editor, int x, int y);
void draw_scroll_window(MapEditor& editor);
// Reads the keyboard 16 times without waiting, dropping the keys typed ahead of an alert.
void flush_keys();
// A failure told in the key panel: the lines (of at most 23 characters), the alert, a key, and
// the legend again.
void report_in_key_panel(MapEditor& editor, const std::vector<std::string>& lines);

// ---- the dialogs ----
void resize_map(MapEditor& editor);  // map_resize.cpp
void move_image(MapEditor& editor);  // map_move.cpp
void flip_map(MapEditor& editor);    // map_flip.cpp
void print_grid_map(MapEditor& editor);  // map_printing.cpp
void load_grid_map(MapEditor& editor);   // map_loading.cpp
void save_grid_map(MapEditor& editor);   // map_saving.cpp

}  // namespace lm
