// Filling the free cells with random letters, and the pauses with which the maker paces itself.
#pragma once

#include "maker/maker_state.h"

namespace lm {

// Puts a random letter into every free cell of the square, row by row, showing each one. ESC,
// polled at every cell, abandons the puzzle (Quit); otherwise Continue.
MakerOutcome fill_grid(const ProgramState& state, MakerState& maker);

// Waits until the clock has moved on by `seconds` (nothing for 0), resting rather than spinning,
// and right across midnight. Keys typed meanwhile wait in the key queue.
void pace(float seconds);
inline void word_pause(const MakerState& maker) { pace(maker.word_delay); }
inline void letter_pause(const MakerState& maker) { pace(maker.letter_delay); }

// One draw of the random generator scaled to 0..n-1: the product is taken in single precision and
// its fraction dropped, so the same seed always gives the same puzzle.
int draw_random(int n);

}  // namespace lm
