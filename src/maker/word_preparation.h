// Turning the typed word list into the puzzle's entries: collecting the non-blank lines, choosing
// each clue line, cleaning the hidden words down to letters, and ordering them longest first.
#pragma once

#include <string>

#include "maker/maker_state.h"

namespace lm {

// sort_mode values of sort_entries.
constexpr int16_t SORT_BY_LENGTH = 0;  // placement_order, longest entry_word first
constexpr int16_t SORT_BY_CLUE = 1;    // clue_order, alphabetical on the upper-cased entry_clue

// Collects, cleans and sorts: sets word_count, the entries' words and clues, and placement_order.
void prepare_hidden_words(const ProgramState& state, MakerState& maker);

// The hidden word reduced to the letters A to Z (a to z when lower_case), in their typed order.
std::string clean_hidden_word(const std::string& word, bool lower_case);

// Orders positions 1..sort_count of placement_order (SORT_BY_LENGTH) or clue_order (SORT_BY_CLUE).
// The order of equal keys is part of the result: a given word list always gives the same order,
// and so the same grid for the same seed.
void sort_entries(MakerState& maker);

}  // namespace lm
