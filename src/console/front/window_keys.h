// The keys freeglut reports, as PC keys.
#pragma once

#include <string>

namespace lm {

// A key of GLUT's keyboard callback: a character (Latin-1 beyond ASCII; control characters for
// Ctrl with a letter) and GLUT's modifier bits. Empty when the PC has no such key.
std::string glut_char_key(unsigned char key, int glut_modifiers);

// A key of GLUT's special callback (GLUT_KEY_F1, GLUT_KEY_LEFT, ...). Empty for keys the program
// has no use for (the modifier keys themselves, Num Lock).
std::string glut_special_key(int key, int glut_modifiers);

}  // namespace lm
