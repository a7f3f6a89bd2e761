// The keys freeglut reports, as PC keys; and the key presses that the window reads from Xlib's
// queue itself (see WindowFrontEnd), read the same way.
#pragma once

#include <string>

namespace lm {

// A key of GLUT's keyboard callback: a character (Latin-1 beyond ASCII; control characters for
// Ctrl with a letter) and GLUT's modifier bits. Empty when the PC has no such key.
std::string glut_char_key(unsigned char key, int glut_modifiers);

// A key of GLUT's special callback (GLUT_KEY_F1, GLUT_KEY_LEFT, ...). Empty for keys the program
// has no use for (the modifier keys themselves, Num Lock).
std::string glut_special_key(int key, int glut_modifiers);

// A key press as Xlib reports it, read as freeglut reads one for the two calls above: the first
// character of the text XLookupString made of it, else its key symbol, with the modifiers of the
// event's state. A press that the program takes itself thus gives the same PC key as one that
// freeglut hands over. Empty when the PC has no such key.
std::string x_key_press_key(const std::string& text, unsigned long keysym, unsigned state);

}  // namespace lm
