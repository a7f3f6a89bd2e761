/*
 * Thin wrappers that forward to the console's screen_print_at. The char form prints a
 * one-character string.
 */
#include "kit/screen_text.h"

#include "console/console.h"

namespace lm {

void print_at(int row, int col, const std::string& text, bool new_line) {
    screen_print_at(row, col, text, new_line);
}

void print_at(int row, int col, char ch) { print_at(row, col, std::string(1, ch)); }

}  // namespace lm
