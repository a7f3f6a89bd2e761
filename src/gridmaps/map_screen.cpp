// The map screen: its four layouts, the cells with their letters, the key panel with its legend
// and path lines, and the scroll window used when the console refuses 43 rows.
#include <string>

#include "console/console.h"
#include "gridmaps/map_editor_state.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/error_hook.h"

namespace lm {
namespace {

// The row counts asked of the console: tall when the size is over 25 and the console grants it,
// otherwise normal.
constexpr int NORMAL_ROWS = 25;
constexpr int TALL_ROWS = 43;
constexpr int LARGEST_BOXED_SIZE = 22;    // up to here the cells fit a box on 25 rows
constexpr int LARGEST_NORMAL_SIZE = 25;   // 23 to 25 fill the rows with a hand-drawn frame
constexpr int KEYS_TO_FLUSH = 16;         // one more than the console keeps pending
constexpr int LEGEND_LINES = 17;
constexpr int PATH_LINES = 3;
constexpr int PATH_LINE_FIRST_ROW = 12;
// A path line shows a legend line from its sixth character on, at most 20 characters, starting at
// column 59.
constexpr int PATH_LINE_COLUMN = 59;   // where the sixth character of a legend line stands
constexpr int PATH_LINE_SKIP = 5;      // the blanks of the legend line left out
constexpr int PATH_LINE_WIDTH = 20;
constexpr int MAP_BACKGROUND = 1;
constexpr int SCREEN_FOREGROUND = 15;
constexpr int SCREEN_BACKGROUND = 7;

// The key panel: a box over columns 53 to 77 and rows 3 to 21, on a blue panel in colour.
constexpr int KEY_BOX_COLUMN = 53;
constexpr int KEY_BOX_ROW = 3;
constexpr int KEY_BOX_WIDTH = 25;
constexpr int KEY_BOX_HEIGHT = 19;

void use_screen_grey(const MapEditor& editor) { use_colors(editor.state, SCREEN_FOREGROUND, SCREEN_BACKGROUND, 7, 0); }

// In colour a shadow panel goes under the box, one column to the left and two wider; the double
// box is drawn in both modes.
void draw_key_panel_frame(const MapEditor& editor) {
    if (in_color(editor.state)) {
        screen_color(15, MAP_BACKGROUND);
        draw_shadow_panel(KEY_BOX_COLUMN - 1, KEY_BOX_ROW, KEY_BOX_WIDTH + 2, KEY_BOX_HEIGHT, MAP_BACKGROUND);
        screen_color(15);
    }
    draw_double_box(KEY_BOX_COLUMN, KEY_BOX_ROW, KEY_BOX_WIDTH, KEY_BOX_HEIGHT);
}

// The frame of sizes 23 to 25: the sides on every row, and a top and a bottom line where the
// cells leave a row free for them.
void draw_hand_drawn_frame(const MapEditor& editor) {
    // Each side row is 2n + 1 characters: 2n - 1 cell columns between the two verticals, so n = 23
    // gives 47 blanks.
    const int n = editor.size;
    const std::string side_row = DOUBLE_VERTICAL + blanks(2 * n - 1) + DOUBLE_VERTICAL;
    for (int row = 1; row <= NORMAL_ROWS; ++row) print_at(row, 1, side_row);
    const std::string across = repeated(DOUBLE_HORIZONTAL, 2 * n - 1);
    if (n == 23) print_at(1, 1, DOUBLE_TOP_LEFT + across + DOUBLE_TOP_RIGHT);
    if (n <= 24) print_at(NORMAL_ROWS, 1, DOUBLE_BOTTOM_LEFT + across + DOUBLE_BOTTOM_RIGHT);
}

void draw_boxed_frame(const MapEditor& editor) {
    const int n = editor.size;
    // Example: ten two-wide cells give 2 * 10 + 3 = 23 columns; one-wide cells add only 2; the
    // height is n + 2.
    const int box_width = editor.cell_width * n + (editor.cell_width == 2 ? 3 : 2);
    if (in_color(editor.state)) {
        draw_shadow_panel(editor.origin_col - 1, editor.origin_row, box_width + 2, n + 2, MAP_BACKGROUND);
        screen_color(15);
    }
    draw_double_box(editor.origin_col, editor.origin_row, box_width, n + 2);
}

// draw_cell_char prints editor.cell_char, so it is set before each cell; afterwards it holds the
// last cell's character.
void draw_every_cell(MapEditor& editor) {
    for (int y = 1; y <= editor.size; ++y) {
        for (int x = 1; x <= editor.size; ++x) {
            editor.cell_char = editor.shown_char(x, y);
            draw_cell_char(editor, x, y);
        }
    }
}

// Asks for 43 rows under the quiet handler; false when the console refused them.
bool tall_screen_granted(MapEditor& editor) {
    // Cleared first, so that only an error raised by this request counts; both the error and the
    // row count the console reports must agree.
    editor.state.disk_error_choice = 0;
    {
        ErrorHandlerScope quiet(ERROR_HANDLER_MAP_SCREEN_ROWS);
        screen_width(TALL_ROWS);
    }
    return editor.state.disk_error_choice == 0 && screen_rows() == TALL_ROWS;
}

// 25 rows showing 25 map rows at a time, with the map row numbers at the left.
void draw_scroll_layout(MapEditor& editor) {
    // The fallback layout: 25 rows, scroll_mode 1 and scroll_offset 0, so the window opens on map
    // rows 1 to 25; the side row is n wide because cells are one column here.
    screen_width(NORMAL_ROWS);
    use_screen_grey(editor);
    screen_cls();
    draw_key_panel_frame(editor);
    if (!in_color(editor.state)) use_map_colours(editor);
    editor.origin_row = 0;
    editor.scroll_mode = 1;
    const std::string side_row = DOUBLE_VERTICAL + blanks(editor.size) + DOUBLE_VERTICAL;
    for (int row = 1; row <= NORMAL_ROWS; ++row) print_at(row, editor.origin_col, side_row);
    editor.scroll_offset = 0;
    draw_scroll_window(editor);
    editor.put_cursor(1, 1);
}

}  // namespace

// draw_cell_char skips any map row whose screen row lies outside 1 to screen_rows(), such as rows
// outside the window in scroll mode.
bool MapEditor::row_visible(int y) const {
    const int row = screen_row_of(y);
    return row >= 1 && row <= screen_rows();
}

void use_map_colours(const MapEditor& editor) { use_colors(editor.state, 15, MAP_BACKGROUND, 7, 0); }

void use_warning_colours(const MapEditor& editor) { use_colors(editor.state, 31, MAP_BACKGROUND, 23, 0); }

// Example: n = 39 asks for 43 rows with origin_col 25 - 19 = 6 and origin_row 21 - 19 = 2; n = 10
// uses 25 rows with two-wide cells, origin_col 15 and origin_row 7.
void draw_map_screen(MapEditor& editor) {
    editor.put_cursor(1, 1);
    const int n = editor.size;
    if (n > LARGEST_NORMAL_SIZE) {
        // Cleared before the tall request; only draw_scroll_layout sets it to 1.
        editor.scroll_mode = 0;
        const bool tall = tall_screen_granted(editor);
        editor.cell_width = 1;
        editor.origin_col = 25 - n / 2;
        if (!tall) {
            draw_scroll_layout(editor);
            return;
        }
        editor.origin_row = 21 - n / 2;
    } else {
        screen_width(NORMAL_ROWS);
        editor.scroll_mode = 0;
        editor.cell_width = 2;
        editor.origin_col = 25 - n;
        editor.origin_row = 12 - n / 2;
    }
    use_screen_grey(editor);
    screen_cls();
    // draw_path_keys highlights the path line whose number equals path_mode, so this reset decides
    // what the legend shows.
    editor.path_mode = NO_PATH;
    draw_key_panel_frame(editor);
    if (!in_color(editor.state)) use_map_colours(editor);
    if (n > LARGEST_BOXED_SIZE && n <= LARGEST_NORMAL_SIZE) {
        // The hand-drawn frame starts at column 1, so the cell origin moves to 0.
        editor.origin_col = 0;
        draw_hand_drawn_frame(editor);
    } else {
        draw_boxed_frame(editor);
    }
    use_map_colours(editor);
    draw_every_cell(editor);
    editor.put_cursor(1, 1);
}

void clear_key_panel(MapEditor& editor) {
    use_map_colours(editor);
    for (int row = KEY_PANEL_FIRST_ROW; row <= KEY_PANEL_LAST_ROW; ++row)
        print_at(row, KEY_PANEL_COLUMN, blanks(KEY_PANEL_WIDTH));
}

// The legend comes from the text table, then the size is printed as "[##]" on row 5, and the three
// path lines are redrawn over legend rows 12 to 14.
void draw_map_keys(MapEditor& editor) {
    clear_key_panel(editor);
    TextTableReader& reader = editor.state.text_table;
    reader.restore(TEXT_MAP_EDITOR_KEYS);
    for (int i = 1; i <= LEGEND_LINES; ++i) print_at(KEY_PANEL_FIRST_ROW - 1 + i, KEY_PANEL_COLUMN, reader.read_text());
    print_at(5, 55, text_format_using("[##]", {static_cast<double>(editor.size)}));
    draw_path_keys(editor);
}

void draw_path_keys(MapEditor& editor) {
    TextTableReader& reader = editor.state.text_table;
    reader.restore(TEXT_MAP_PATH_KEYS);
    for (int i = 1; i <= PATH_LINES; ++i) {
        const std::string line = reader.read_text();
        if (i == editor.path_mode)
            use_colors(editor.state, 14, MAP_BACKGROUND, 0, 7);
        else
            use_colors(editor.state, 9, MAP_BACKGROUND, 7, 0);
        // A line of five characters or fewer shows as empty rather than failing in substr.
        const std::string shown = line.size() > PATH_LINE_SKIP ? line.substr(PATH_LINE_SKIP, PATH_LINE_WIDTH) : "";
        print_at(PATH_LINE_FIRST_ROW - 1 + i, PATH_LINE_COLUMN, shown);
    }
    use_map_colours(editor);
}

void read_cursor_cell(MapEditor& editor) { editor.cell_char = editor.shown_char(editor.cursor_x(), editor.cursor_y()); }

void draw_plain_cell(MapEditor& editor) {
    use_map_colours(editor);
    draw_cell_char(editor, editor.cursor_x(), editor.cursor_y());
}

void draw_cell_char(MapEditor& editor, int x, int y) {
    if (!editor.row_visible(y)) return;
    print_at(editor.screen_row_of(y), editor.screen_col_of(x), editor.cell_char);
}

// Example: with scroll_offset 10, screen row 1 is numbered 11 and shows map row 11; the numbers
// stand three columns left of the cells, in reversed colours.
void draw_scroll_window(MapEditor& editor) {
    use_colors(editor.state, 0, 7, 7, 0);
    for (int i = 1; i <= NORMAL_ROWS; ++i)
        print_at(i, editor.origin_col - 3, text_format_using("##", {static_cast<double>(i + editor.scroll_offset)}));
    use_map_colours(editor);
    for (int i = 1; i <= NORMAL_ROWS; ++i) {
        const int y = i + editor.scroll_offset;
        for (int x = 1; x <= editor.size; ++x) {
            editor.cell_char = editor.shown_char(x, y);
            print_at(i, editor.screen_col_of(x), editor.cell_char);
        }
    }
}

// Drains pending keys, so keys typed before a report cannot dismiss it.
void flush_keys() {
    for (int i = 0; i < KEYS_TO_FLUSH; ++i) key_inkey();
}

// Lines start on row 8, each fitted to the panel width; with two lines the prompt lands on row 11,
// after a blank row. After any key, the legend is drawn again.
void report_in_key_panel(MapEditor& editor, const std::vector<std::string>& lines) {
    clear_key_panel(editor);
    int row = 8;
    for (const std::string& line : lines) print_at(row++, KEY_PANEL_COLUMN, fitted(line, KEY_PANEL_WIDTH));
    use_warning_colours(editor);
    print_at(row + 1, KEY_PANEL_COLUMN, "   Press any key.");
    sound_alert();
    flush_keys();
    key_wait();
    draw_map_keys(editor);
}

}  // namespace lm
