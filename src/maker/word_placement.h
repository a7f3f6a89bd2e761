// Hiding the hidden words in the grid: a random start cell and a direction the difficulty allows,
// tried again until every cell of the word lies inside the square and is free.
#pragma once

#include <string>

#include "maker/maker_state.h"

namespace lm {

enum class Difficulty { Mode1, Mode2, Mode3, Mode4, Mode5 };

// "MODE1" to "MODE4"; any other value counts as "MODE5".
Difficulty difficulty_of(const std::string& option);

// The column letter ("A" to "Z" for columns 1 to 26, "a" to "m" for 27 to 39) and the row number.
std::string location_code(int col, int row);

// Places every word in placement_order, announcing each, writing its letters into the grid and on
// the screen, and setting its entry_location. Keys are polled once per attempt: ESC gives Quit,
// an accepted new size Restart. A word with no position left anywhere is reported in the progress
// box, and the maker then waits for ESC or a new size.
MakerOutcome place_words(ProgramState& state, MakerState& maker);

// ---- the steps of one attempt, for tests --------------------------------------------------------

// Sets step_col and step_row from the difficulty, the start cell and the sign left in step_col,
// drawing further random numbers as the difficulty needs them.
void choose_direction(MakerState& maker, Difficulty difficulty);
// Whether the word fits from the start cell in the current direction.
bool word_fits(const MakerState& maker, const std::string& word);
// Whether any start cell and direction the difficulty can ever choose would take a word of that
// length. Draws no random number.
bool any_position_left(const MakerState& maker, Difficulty difficulty, int length);

}  // namespace lm
