// The grid-map editor's key loop: the cursor, the path modes, switching cells, rows and columns,
// and the keys that open the dialogs.
#include "gridmaps/grid_map_editor.h"

#include <algorithm>

#include "console/console.h"
#include "gridmaps/concept_screen.h"
#include "gridmaps/map_editor_state.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"

namespace lm {
namespace {

// Passed to show_help for F1; the chooser passes 1 for its own help.
constexpr int GREY_SCREEN = 7;
constexpr int WINDOW_ROWS = 25;  // map rows the scroll layout shows
// Pitch and length of the click that every scroll of the window makes.
constexpr double CLICK_FREQUENCY = 1000;
constexpr double CLICK_TICKS = 0.2;

// Scan codes of the function keys the editor answers (F1 to F10 follow one another).
constexpr int SCAN_F2 = scan::F1 + 1;
constexpr int SCAN_F3 = scan::F1 + 2;
constexpr int SCAN_F4 = scan::F1 + 3;
constexpr int SCAN_F5 = scan::F1 + 4;
constexpr int SCAN_F6 = scan::F1 + 5;
constexpr int SCAN_F7 = scan::F1 + 6;
constexpr int SCAN_F8 = scan::F1 + 7;
constexpr int SCAN_F9 = scan::F1 + 8;
constexpr int SCAN_F10 = scan::F1 + 9;
// Ctrl+F2 is worked out from CTRL_F1 the same way; it prints the map just as F12 does.
constexpr int SCAN_CTRL_F2 = scan::CTRL_F1 + 1;

// Only TAB and ESC give Leave; every other plain key keeps the loop turning.
enum class LoopEnd { GoOn, Leave };

void use_cursor_colours(const MapEditor& editor) { use_colors(editor.state, 31, 3, 0, 7); }

// Steps 1 to 4 of a turn: the path acts on the cursor's cell, which is then shown highlighted.
void show_cursor(MapEditor& editor) {
    use_cursor_colours(editor);
    read_cursor_cell(editor);
    const int x = editor.cursor_x();
    const int y = editor.cursor_y();
    if (editor.path_mode == PATH_OFF) {
        editor.cell_char = CELL_OFF;
        editor.set_cell(x, y, false);
    } else if (editor.path_mode == PATH_ON) {
        editor.cell_char = grid_cell_letter(x, y, editor.size);
        editor.set_cell(x, y, true);
    }
    // Drawn in the cursor colours; move_cursor_to and the page keys redraw it plain before the
    // cursor leaves it.
    draw_cell_char(editor, x, y);
}

// The keys typed ahead, such as a held arrow, are dropped so that they do not sound one alert
// each.
void refuse_move() {
    sound_alert();
    flush_keys();
}

// cell_char still holds this cell's character from show_cursor, so the highlight is replaced by
// the plain cell; the next turn highlights the new cell.
void move_cursor_to(MapEditor& editor, int x, int y) {
    draw_plain_cell(editor);
    editor.put_cursor(x, y);
}

void click() { sound_tone(CLICK_FREQUENCY, CLICK_TICKS); }

// The scroll layout's window moved: the rows are drawn again and the cursor keeps its column.
void scroll_to(MapEditor& editor, int offset, int cursor_row) {
    click();
    const int x = editor.cursor_x();
    editor.scroll_offset = offset;
    editor.origin_row = -offset;
    draw_scroll_window(editor);
    editor.put_cursor(x, cursor_row);
}

// In the scroll layout these are the window's first and last screen rows, where up and down scroll
// instead of moving.
bool on_top_screen_row(const MapEditor& editor) { return editor.screen_row_of(editor.cursor_y()) == 1; }
bool on_bottom_screen_row(const MapEditor& editor) { return editor.screen_row_of(editor.cursor_y()) == WINDOW_ROWS; }
// The largest scroll offset: for size 39 it is 14, so the window shows map rows 15 to 39.
int last_offset(const MapEditor& editor) { return editor.size - WINDOW_ROWS; }

// In the scroll layout at the top of the window, the window scrolls up one row and the cursor
// moves with it, unless the window already starts at map row 1. Otherwise the cursor moves,
// stopping at row 1.
void key_up(MapEditor& editor) {
    const int y = editor.cursor_y();
    if (editor.scroll_mode == 1 && on_top_screen_row(editor)) {
        if (editor.scroll_offset == 0)
            refuse_move();
        else
            scroll_to(editor, editor.scroll_offset - 1, y - 1);
    } else if (y <= 1) {
        refuse_move();
    } else {
        move_cursor_to(editor, editor.cursor_x(), y - 1);
    }
}

// Mirrors key_up: at the window's bottom it scrolls down until offset last_offset; otherwise it
// stops at row size.
void key_down(MapEditor& editor) {
    const int y = editor.cursor_y();
    if (editor.scroll_mode == 1 && on_bottom_screen_row(editor)) {
        if (editor.scroll_offset >= last_offset(editor))
            refuse_move();
        else
            scroll_to(editor, editor.scroll_offset + 1, y + 1);
    } else if (y >= editor.size) {
        refuse_move();
    } else {
        move_cursor_to(editor, editor.cursor_x(), y + 1);
    }
}

void key_page_up(MapEditor& editor) {
    // Done first because neither scroll_to nor put_cursor redraws the cell that is being left.
    draw_plain_cell(editor);
    if (editor.scroll_mode == 1)
        scroll_to(editor, 0, 1);
    else
        editor.put_cursor(editor.cursor_x(), 1);
}

void key_page_down(MapEditor& editor) {
    draw_plain_cell(editor);
    if (editor.scroll_mode == 1)
        scroll_to(editor, last_offset(editor), editor.size);
    else
        editor.put_cursor(editor.cursor_x(), editor.size);
}

void toggle_cursor_cell(MapEditor& editor) {
    const int x = editor.cursor_x();
    const int y = editor.cursor_y();
    const bool was_on = editor.cell_on(x, y);
    editor.set_cell(x, y, !was_on);
    // Must be refreshed, because draw_plain_cell prints whatever cell_char holds.
    editor.cell_char = editor.shown_char(x, y);
    draw_plain_cell(editor);
}

// F5 to F8: the cursor's row or column switched off or on, cell by cell on the screen.
void set_row(MapEditor& editor, bool on) {
    // The cursor's own cell is drawn plain here as well; show_cursor highlights it again on the
    // next turn.
    use_map_colours(editor);
    const int y = editor.cursor_y();
    for (int x = 1; x <= editor.size; ++x) {
        editor.set_cell(x, y, on);
        editor.cell_char = editor.shown_char(x, y);
        draw_cell_char(editor, x, y);
    }
}

void set_column(MapEditor& editor, bool on) {
    use_map_colours(editor);
    const int x = editor.cursor_x();
    for (int y = 1; y <= editor.size; ++y) {
        editor.set_cell(x, y, on);
        editor.cell_char = editor.shown_char(x, y);
        draw_cell_char(editor, x, y);
    }
}

void set_path_mode(MapEditor& editor, int mode) {
    // The mode changes no cell by itself; it acts at the next show_cursor, on the cell under the
    // cursor.
    editor.path_mode = mode;
    draw_path_keys(editor);
}

void print_keeping_cursor(MapEditor& editor) {
    // The cursor is kept across print_grid_map, so editing resumes at the same cell.
    const int x = editor.cursor_x();
    const int y = editor.cursor_y();
    print_grid_map(editor);
    editor.put_cursor(x, y);
}

void act_on_extended_key(MapEditor& editor, int scan_code) {
    // HOME and END never refuse; they go straight to column 1 or column size. Unknown scan codes
    // are ignored.
    switch (scan_code) {
        case scan::LEFT:
            if (editor.cursor_x() <= 1) refuse_move(); else move_cursor_to(editor, editor.cursor_x() - 1, editor.cursor_y());
            break;
        case scan::RIGHT:
            if (editor.cursor_x() >= editor.size) refuse_move(); else move_cursor_to(editor, editor.cursor_x() + 1, editor.cursor_y());
            break;
        case scan::UP: key_up(editor); break;
        case scan::DOWN: key_down(editor); break;
        case scan::HOME: move_cursor_to(editor, 1, editor.cursor_y()); break;
        case scan::END: move_cursor_to(editor, editor.size, editor.cursor_y()); break;
        case scan::PGUP: key_page_up(editor); break;
        case scan::PGDN: key_page_down(editor); break;
        case scan::F1: show_help(editor.state, GREY_SCREEN); break;
        case SCAN_F2: resize_map(editor); break;
        case SCAN_F3: load_grid_map(editor); break;
        case SCAN_F4: save_grid_map(editor); break;
        case SCAN_F5: set_row(editor, false); break;
        case SCAN_F6: set_column(editor, false); break;
        case SCAN_F7: set_row(editor, true); break;
        case SCAN_F8: set_column(editor, true); break;
        case SCAN_F9: set_path_mode(editor, PATH_OFF); break;
        case SCAN_F10: set_path_mode(editor, PATH_ON); break;
        case scan::F11:
        case scan::CTRL_F1: set_path_mode(editor, NO_PATH); break;
        case scan::F12:
        case SCAN_CTRL_F2: print_keeping_cursor(editor); break;
        default: break;
    }
}

// TAB and ESC are the only ways out of the editor; they differ only in the value they leave in
// grid_map_in_use.
LoopEnd act_on_plain_key(MapEditor& editor, int code) {
    switch (code) {
        case ' ': toggle_cursor_cell(editor); break;
        case KEY_BACKSPACE: move_image(editor); break;
        case '/': flip_map(editor); break;
        case KEY_TAB:
            editor.grid_map_in_use = 1;
            return LoopEnd::Leave;
        case KEY_ESC:
            editor.grid_map_in_use = 0;
            return LoopEnd::Leave;
        default: break;
    }
    return LoopEnd::GoOn;
}

void run_key_loop(MapEditor& editor) {
    for (;;) {
        // Every turn starts here, so a path mode acts on each cell the cursor reaches after each
        // key.
        show_cursor(editor);
        const std::string key = key_wait();
        // A NUL first byte marks an extended key whose scan code is the second byte. The byte is
        // cast to unsigned char so codes above 127 do not turn negative. An empty key does
        // nothing.
        if (key.size() >= 2 && key[0] == '\0') {
            act_on_extended_key(editor, static_cast<unsigned char>(key[1]));
        } else if (!key.empty() && act_on_plain_key(editor, static_cast<unsigned char>(key[0])) == LoopEnd::Leave) {
            return;
        }
    }
}

}  // namespace

void edit_grid_map(SharedState& state, GridMapColumns& grid_map_columns, const HeaderNames& header_names,
                   int16_t& size, int16_t& grid_map_in_use, const std::string& printer_setup) {
    // The map holds 40 columns: a size it cannot hold never reaches the drawing or the cursor.
    size = static_cast<int16_t>(std::clamp<int>(size, GRID_MIN_SIZE, GRID_MAX_SIZE));
    // The size and the map are settled before the concept screen, so ESC there still returns them
    // clamped and passed through make_map_whole.
    make_map_whole(grid_map_columns);
    if (!show_map_concept(state)) return;
    MapEditor editor{state, grid_map_columns, header_names, size, grid_map_in_use, printer_setup};
    // With no path, the first show_cursor changes no cell.
    editor.path_mode = NO_PATH;
    draw_map_screen(editor);
    draw_map_keys(editor);
    run_key_loop(editor);
}

}  // namespace lm
