// The dictionary and spell-check box for one word, and the spell check of a word-list entry.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "kit/shared_state.h"

namespace lm {

constexpr int DICTIONARY_BOX_ROWS = 12;
constexpr int16_t DICTIONARY_SKIP = 0;
constexpr int16_t DICTIONARY_USE_WORD = 1;
constexpr int16_t DICTIONARY_CANCEL = 100;
// File numbers of "WORDS10.DAT" and "WORDS20.DAT" while the word files are open.
constexpr int WORDS10_FILE = 4;
constexpr int WORDS20_FILE = 5;

// The box of 12 rows from box_row (1 or 14), drawn on the active page, for `word`.
// result in: 0 spell-check mode (a known or found word returns at once, drawing nothing), any other
// value look-up mode (the box always opens). result out: 0 skip, 1 use `word` (then in lower
// case), 100 cancel. The user-word list may change known_words and rewrite "USERWORD.DAT".
// Precondition: the word files are open as files 4 and 5 with their record views.
void open_dictionary(SharedState& state, std::string& word, int box_row, std::string& known_words,
                     const FileField& words10_field, const FileField& words20_field, int16_t& result);

// Checks the entry `text` shown at (row, col) word by word; col 5 is a hidden word (20 wide),
// any other a clue (54 wide). outcome: 0 nothing replaced, 1 a word replaced, 100 cancelled (text
// then as it came in). Draws on the active page, which the caller shows again afterwards.
void spell_check_field(SharedState& state, std::string& text, std::string& known_words,
                       const FileField& words10_field, const FileField& words20_field, int col, int row,
                       int16_t& outcome);

}  // namespace lm
