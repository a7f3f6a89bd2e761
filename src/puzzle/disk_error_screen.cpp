#include "puzzle/disk_error_screen.h"

#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"

namespace lm {
namespace {

constexpr int MAIN_PAGE = 0;
constexpr int OVERLAY_PAGE = 2;
constexpr int WHITE = 15;
constexpr int BLACK = 0;
constexpr int GREY = 7;
constexpr int RED = 4;
constexpr int BLUE = 1;
constexpr int ALERTS = 3;

struct PlacedText {
    int row;
    int col;
    const char* text;
};

// A box with a black shadow two columns wide on its right (below its first row) and one row
// deep under it; in black and white the box is black on grey and has no shadow.
void draw_shadowed_box(const ProgramState& state, int col, int row, int width, int height, int colour) {
    const bool in_colour = in_color(state);
    auto box_colours = [&] { use_colors(state, WHITE, colour, BLACK, GREY); };
    const std::string row_blanks(static_cast<size_t>(width), ' ');
    box_colours();
    screen_locate(row, col);
    screen_print(row_blanks);
    for (int r = row + 1; r <= row + height - 1; ++r) {
        box_colours();
        screen_locate(r, col);
        screen_print(row_blanks);
        if (in_colour) {
            screen_color(std::nullopt, BLACK);
            screen_print("  ");
        }
    }
    if (in_colour) {
        screen_color(std::nullopt, BLACK);
        screen_locate(row + height, col + 2);
        screen_print(row_blanks);
    }
    box_colours();
    draw_double_box(col + 1, row, width - 2, height);
}

void print_lines(const PlacedText* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        screen_locate(lines[i].row, lines[i].col);
        screen_print(lines[i].text, true);
    }
}

void draw_causes(const ProgramState& state) {
    draw_shadowed_box(state, 25, 2, 32, 15, RED);
    screen_locate(3, 35);
    screen_print("DISK ERROR", true);
    screen_locate(4, 33);
    screen_print("Possible causes", true);
    screen_locate(5, 29);
    screen_print("1. No such disk drive (" + state.drive_prefix + ")", true);
    static constexpr PlacedText causes[] = {
        {6, 29, "2. No disk in drive"},
        {7, 29, "3. Wrong disk in drive"},
        {8, 29, "4. Disk not formatted"},
        {9, 29, "5. Disk write protected"},
        {10, 29, "6. Disk full"},
        {11, 29, "7. Disk inserted wrong"},
        {12, 29, "8. Disk door not closed"},
        {13, 29, "9. The file 'COMMAND.COM'"},
        {14, 32, "not on the disk or bad"},
        {15, 28, "10. Something stupid"},
    };
    print_lines(causes, std::size(causes));
}

void draw_answers(const ProgramState& state) {
    draw_shadowed_box(state, 8, 18, 62, 6, BLUE);
    static constexpr PlacedText answers[] = {
        {19, 12, "1. Problem is fixed, resume disk access."},
        {20, 12, "2. Problem unknown or insurmountable, end disk access."},
        {21, 12, "3. Problem unknown or insurmountable, restart program."},
        {22, 12, "4. Problem unknown or insurmountable, quit program."},
    };
    print_lines(answers, std::size(answers));
}

// The value of a key as a number: a digit gives its value, anything else 0.
int16_t key_value(const std::string& key) {
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return static_cast<int16_t>(key[0] - '0');
    return 0;
}

}  // namespace

void ask_disk_error_action(ProgramState& state, int16_t& choice) {
    // Drawn on a spare page while the main page stays visible, so it never shows half drawn.
    screen_mode(OVERLAY_PAGE, MAIN_PAGE);
    screen_pcopy(MAIN_PAGE, OVERLAY_PAGE);
    screen_locate(std::nullopt, std::nullopt, false);
    draw_causes(state);
    draw_answers(state);
    screen_mode(OVERLAY_PAGE, OVERLAY_PAGE);
    for (int i = 0; i < ALERTS; ++i) sound_alert();

    choice = 0;
    while (choice < DISK_ERROR_RESUME || choice > DISK_ERROR_QUIT) choice = key_value(key_wait());

    screen_mode(MAIN_PAGE, MAIN_PAGE);
}

}  // namespace lm
