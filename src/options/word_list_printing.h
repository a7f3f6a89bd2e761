// Printing the current puzzle's numbered hidden words and clues, page by page, on the console
// printer.
#pragma once

#include <string>

#include "puzzle/program_state.h"

namespace lm {

// Asks in the message area and through the printer-setup box (row 21, column 25), whose TAB
// prints and whose ESC prints nothing. setup is the page layout for this printing only (the
// word-list editor hands a copy of the puzzle's printer setup); the box may change it. course and
// puzzle lose their trailing blanks when the list is printed. The last page is sent at once, so a
// printer failure is reported while the printing is still on screen.
void print_word_list(ProgramState& state, const WordList& word_list, std::string& course, std::string& puzzle,
                     std::string& setup);

}  // namespace lm
