// The screens that open and close the program: the title, the welcome screen and the exit menu
// (the goodbye box that ends the run is quit_program, which every screen can reach).
#pragma once

#include "kit/shared_state.h"

namespace lm {

// The title in block letters until a key is pressed (the key is not used).
void show_title_screen();
// Returns on ENTER; TAB switches colour and black and white, F1 opens help, ESC quits.
void show_welcome_screen(SharedState& state);
// Draws the exit menu on display page 1 and shows it; the caller reads the digit 1 to 3 and makes
// page 0 the drawing and visible page again.
void show_exit_menu(SharedState& state);

}  // namespace lm
