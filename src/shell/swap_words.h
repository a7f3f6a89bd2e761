// F3: exchanging the hidden word and the clue of every line that has both, refused as a whole when
// a clue is too long to become a hidden word.
#pragma once

#include "puzzle/program_state.h"
#include "shell/word_list_editor.h"

namespace lm {

// Saves the entries, asks "CONTINUE?   Y - N" and, on Y, exchanges the texts in memory or reports
// the first clue longer than a hidden word and puts the editor on it.
EditorStep swap_hidden_words_and_clues(ProgramState& state);

// The first line (1 to 60) whose clue, without its trailing blanks, is longer than a hidden word
// may be; 0 when there is none.
int first_line_with_long_clue(const WordList& word_list);
// Exchanges hidden word and clue on every line where both hold more than blanks; the new hidden
// word is cut to its width.
void exchange_hidden_words_and_clues(WordList& word_list);

}  // namespace lm
