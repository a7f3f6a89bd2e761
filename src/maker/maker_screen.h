// The maker's screen: 25 or 43 rows, the frame around the grid, the reseeding of the random
// generator, the pacing values, the progress box with its word announcement, and the letters.
#pragma once

#include "kit/colours.h"  // use_colors, which every stage of the maker colours its screen with
#include "maker/maker_state.h"

namespace lm {

// Sets the screen up for the shaped grid and draws the frame (or, when 43 rows are refused, the
// plain outline of the top 25 rows and a note); reseeds the generator and sets the pacing values.
void set_up_maker_screen(ProgramState& state, MakerState& maker);

// The two boxes on the right: the word being placed above, the keys that act below.
void draw_progress_box(const SharedState& state);

// Names the word at position word_number of placement_order and sets word_length.
void announce_word(const SharedState& state, MakerState& maker);

// The box says that the word being placed has no room left (drawn over the upper progress box).
void announce_no_room(const SharedState& state, const MakerState& maker);

// Gives rows `first` to `last` of the boxes on the right, their panels and the shadow column
// beside them, back to the screen's background.
void clear_right_box_rows(const SharedState& state, int first, int last);

// Draws the letter of grid cell (row, col) where it stands on the screen (not when it is clipped).
void draw_grid_cell(const MakerState& maker, int row, int col);

}  // namespace lm
