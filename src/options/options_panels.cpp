// The panels of the options screen around the sample: the help of the current option on the
// left, the key legend on the right, and the hand-over to the grid-map editor with the full
// redraw that follows it.
#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "options/grid_map_link.h"
#include "options/options_menu.h"
#include "options/options_menu_state.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

constexpr int HELP_PANEL_LINES = 15;
constexpr int HELP_PANEL_WIDTH = 23;
constexpr int PANEL_TOP_ROW = 4;
constexpr int HELP_PANEL_COLUMN = 2;
constexpr int LEGEND_DIVIDER_COLUMN = 66;
constexpr int LEGEND_COLUMN = 68;
constexpr int LEGEND_LINES = 15;
constexpr int MAP_STATE_ROW = 17;
constexpr int MAP_STATE_COLUMN = 71;
constexpr int FULL_SCREEN_ROWS = 25;

const TextSection HELP_SECTIONS[OPTION_COUNT] = {
    TEXT_OPTION_HELP_GRID_SIZE,     TEXT_OPTION_HELP_DIFFICULTY,        TEXT_OPTION_HELP_GRADE,
    TEXT_OPTION_HELP_ANSWER_SHEET,  TEXT_OPTION_HELP_PRINTER_SETUP,     TEXT_OPTION_HELP_PRINT_INSTRUCTIONS,
    TEXT_OPTION_HELP_SEND_TO,       TEXT_OPTION_HELP_COPIES,            TEXT_OPTION_HELP_SPEED,
    TEXT_OPTION_HELP_ALPHABETIZE_CLUES, TEXT_OPTION_HELP_HIDDEN_WORDS_ONLY, TEXT_OPTION_HELP_PUZZLE_CASE,
};

}  // namespace

void show_option_help(OptionsMenu& menu) {
    if (menu.current_option == menu.help_option_shown) return;
    menu.help_option_shown = menu.current_option;
    draw_option_help(menu);
}

// Each line is padded to the panel's width, which wipes the previous help without a clearing.
void draw_option_help(OptionsMenu& menu) {
    set_screen_colors(menu.state);
    TextTableReader& reader = menu.state.text_table;
    reader.restore(HELP_SECTIONS[menu.help_option_shown - 1]);
    for (int i = 1; i <= HELP_PANEL_LINES; ++i)
        print_at(PANEL_TOP_ROW + i, HELP_PANEL_COLUMN, fitted(reader.read_text(), HELP_PANEL_WIDTH));
}

void draw_options_keys(OptionsMenu& menu) {
    print_at(PANEL_TOP_ROW, LEGEND_DIVIDER_COLUMN, SINGLE_DOWN_TEE);
    print_at(20, LEGEND_DIVIDER_COLUMN, DOUBLE_HORIZONTAL_SINGLE_UP);
    for (int row = PANEL_TOP_ROW + 1; row <= 19; ++row) print_at(row, LEGEND_DIVIDER_COLUMN, SINGLE_VERTICAL);
    TextTableReader& reader = menu.state.text_table;
    reader.restore(TEXT_OPTIONS_KEYS);
    for (int i = 1; i <= LEGEND_LINES; ++i) {
        const std::string item = reader.read_text();
        if (!item.empty()) print_at(PANEL_TOP_ROW + i, LEGEND_COLUMN, item);
    }
    print_at(MAP_STATE_ROW, MAP_STATE_COLUMN, menu.grid_map_in_use != 0 ? " (NOW ON)" : "(NOW OFF)");
}

void open_grid_map_editor(OptionsMenu& menu) {
    // The editor's map holds sizes 5 to 39 only: a size outside them (only a damaged puzzle file
    // holds one) is refused, and has to be mended in the grid-size field first.
    if (!grid_size_acceptable(menu.value(OPTION_GRID_SIZE))) {
        sound_alert();
        return;
    }
    int16_t grid_map_size = grid_size_in_range(menu.value(OPTION_GRID_SIZE));
    std::string printer_setup = menu.value(OPTION_PRINTER_SETUP);
    if (!run_grid_map_editor(menu.state, menu.grid_map_columns, menu.header_names, grid_map_size,
                             menu.grid_map_in_use, printer_setup))
        return;
    screen_width(FULL_SCREEN_ROWS);
    menu.value(OPTION_GRID_SIZE) = grid_size_text(grid_map_size);
    redraw_options_screen(menu);
}

void redraw_options_screen(OptionsMenu& menu) {
    draw_word_list_screen(menu.state, menu.header_names);
    draw_options_layout(menu.state);
    draw_options_panels(menu);
    // The help panel was wiped with the rest, so it is drawn whatever help_option_shown says.
    menu.help_option_shown = menu.current_option;
    draw_option_help(menu);
}

}  // namespace lm
