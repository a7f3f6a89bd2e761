/*
 * Builds the exit menu on display page 1 while page 0 stays on screen, then shows page 1 in one
 * switch. It draws three framed boxes: the menu lines from the text table, a fixed reminder to
 * make a backup, and a longer message also read from the text table. In colour each box is a
 * shadowed panel; in black and white its cells are only blanked.
 */
#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/screen_text.h"
#include "kit/text_table.h"
#include "shell/shell_screens.h"

namespace lm {

namespace {

constexpr int EXIT_MENU_PAGE = 1;
constexpr int MAIN_PAGE = 0;
constexpr int EXIT_MENU_LINES = 5;
constexpr int AUTHOR_MESSAGE_LINES = 12;

struct MenuBox {
    int column, row, width, height, colour;
};

// A panel with shadow in colour; in black and white only its cells are blanked. Both get a frame.
void draw_menu_box(const MenuBox& box, bool colour) {
    if (colour) {
        draw_shadow_panel(box.column, box.row, box.width, box.height, box.colour);
        screen_color(15);
    } else {
        for (int row = box.row; row < box.row + box.height; ++row) {
            print_at(row, box.column, std::string(box.width, ' '));
        }
    }
    // The frame sits one column inside the panel and is two columns narrower: the menu box at
    // column 8, width 28, gets its frame at column 9, width 26.
    draw_double_box(box.column + 1, box.row, box.width - 2, box.height);
}

// Restores the text table to the section, then prints that many consecutive texts on consecutive
// rows from first_row, all in column col.
void print_section(SharedState& state, TextSection section, int lines, int first_row, int col) {
    state.text_table.restore(section);
    for (int line = 0; line < lines; ++line) print_at(first_row + line, col, state.text_table.read_text());
}

}  // namespace

void show_exit_menu(SharedState& state) {
    const bool colour = in_color(state);
    // Draws on page 1 while page 0 stays visible, so the half-built menu is never seen.
    screen_mode(EXIT_MENU_PAGE, MAIN_PAGE);
    use_colors(state, 0, 7);
    screen_cls();

    draw_menu_box({8, 2, 28, 7, 5}, colour);
    print_section(state, TEXT_EXIT_MENU, EXIT_MENU_LINES, 3, 12);

    draw_menu_box({40, 3, 36, 5, 4}, colour);
    print_at(4, 46, "If you have made changes");
    print_at(5, 43, "in your files, making a backup");
    print_at(6, 43, "now would be a wonderful idea.");

    draw_menu_box({2, 11, 77, 14, 1}, colour);
    print_section(state, TEXT_AUTHOR_MESSAGE, AUTHOR_MESSAGE_LINES, 12, 5);

    // Only now does page 1 become visible.
    screen_mode(EXIT_MENU_PAGE, EXIT_MENU_PAGE);
}

}  // namespace lm
