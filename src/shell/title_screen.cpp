/*
 * Draws the title screen: a grey panel in a double frame holding "Letter" and "Maze" in large
 * block letters and a byline, then waits for a key. Each letter is a 7-by-9 bitmap. letter_row
 * folds two bitmap rows into one screen cell using full, upper-half or lower-half block
 * characters. draw_block_word joins a word's letters with gaps and centres the result, one screen
 * row at a time.
 */
#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "shell/shell_screens.h"

namespace lm {

namespace {

constexpr int LETTER_WIDTH = 7;
constexpr int LETTER_GAP = 2;
constexpr int LETTER_ROWS = 5;
constexpr int LETTER_PIXEL_ROWS = 9;  // half-rows; the tenth, the lower half of the last row, stays empty

using LetterPixels = std::array<std::string_view, LETTER_PIXEL_ROWS>;

// Each letter drawn on a grid of 7 columns by 9 half-rows ('#' = ink).
LetterPixels letter_pixels(char letter) {
    switch (letter) {
    case 'L':
        return {"##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "##     ", "#######",
                "#######"};
    case 'M':
        return {"##   ##", "### ###", "#######", "## # ##", "##   ##", "##   ##", "##   ##", "##   ##",
                "##   ##"};
    case 'a':
        return {"       ", "       ", " ##### ", "     ##", " ######", "##   ##", "##   ##", "##  ###",
                " ### ##"};
    case 'e':
        return {"       ", "       ", " ##### ", "##   ##", "##   ##", "#######", "##     ", "##   ##",
                " ##### "};
    case 'r':
        return {"       ", "       ", "## ### ", "###  ##", "##     ", "##     ", "##     ", "##     ",
                "##     "};
    case 't':
        return {"  ##   ", "  ##   ", "#######", "  ##   ", "  ##   ", "  ##   ", "  ##   ", "  ##  #",
                "   ### "};
    case 'z':
        return {"       ", "       ", "#######", "    ## ", "   ##  ", "  ##   ", " ##    ", "##     ",
                "#######"};
    default:
        return {"       ", "       ", "       ", "       ", "       ", "       ", "       ", "       ",
                "       "};
    }
}

// Rows past the bitmap count as no ink, so the lower half of the fifth screen row stays blank
// rather than indexing past the array.
bool ink(const LetterPixels& pixels, int pixel_row, int column) {
    return pixel_row < LETTER_PIXEL_ROWS && pixels[pixel_row][column] == '#';
}

// One screen row of a letter: each cell shows the two half-rows it covers.
std::string letter_row(char letter, int row) {
    const LetterPixels pixels = letter_pixels(letter);
    std::string cells;
    for (int column = 0; column < LETTER_WIDTH; ++column) {
        bool top = ink(pixels, 2 * row, column);
        bool bottom = ink(pixels, 2 * row + 1, column);
        // Both half-rows inked gives a full block, only one gives the matching half block, and
        // neither gives a space.
        cells += top && bottom ? FULL_BLOCK : top ? UPPER_HALF_BLOCK : bottom ? LOWER_HALF_BLOCK : ' ';
    }
    return cells;
}

void draw_block_word(std::string_view word, int first_row) {
    // Gaps fall only between letters: "Letter" is 6*9-2 = 52 cells wide and "Maze" is 4*9-2 = 34.
    const int width = static_cast<int>(word.size()) * (LETTER_WIDTH + LETTER_GAP) - LETTER_GAP;
    // Centres the word on the screen width.
    const int first_column = (SCREEN_COLUMNS - width) / 2 + 1;
    for (int row = 0; row < LETTER_ROWS; ++row) {
        std::string line;
        for (char letter : word) {
            // An empty line means the first letter, which gets no gap in front of it.
            if (!line.empty()) line += std::string(LETTER_GAP, ' ');
            line += letter_row(letter, row);
        }
        screen_locate(first_row + row, first_column, false);
        screen_print(line);
    }
}

}  // namespace

void show_title_screen() {
    screen_view_print();
    screen_color(8, 7);
    screen_cls();
    draw_shadow_panel(5, 6, 70, 14, 6);
    screen_color(11);
    draw_double_box(6, 6, 68, 14);
    // Each word takes five screen rows, 7 to 11 and 13 to 17, leaving row 12 between them and row
    // 18 for the byline.
    draw_block_word("Letter", 7);
    draw_block_word("Maze", 13);
    screen_locate(18, 34);
    screen_print("By Noel Varden");
    // Any key leaves the screen, and the key itself is dropped.
    key_wait();
}

}  // namespace lm
