// Text put at a place of the active page: the cursor is moved there first, then the text is
// printed in the colours in force (as screen_print, new_line moves on to the next row).
#pragma once

#include <string>

namespace lm {

void print_at(int row, int col, const std::string& text, bool new_line = false);
void print_at(int row, int col, char ch);

}  // namespace lm
