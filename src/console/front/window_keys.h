// The keys freeglut reports, as PC keys; the key presses that the window reads from Xlib's queue
// itself (see WindowFrontEnd), read the same way; and the keys typed around the close button.
#pragma once

#include <string>

#include "console/front/pending_keys.h"

namespace lm {

class Machine;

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

// The window's close button, which the user may still take back, and the keys typed around it. The
// close is asked once the program has read the keys typed before it; those typed after it wait
// until the program has begun to answer it, so that they reach the answer's questions: handed over
// with the request, they would count as typed before it and wait until the answer is over, while
// its questions waited for them.
class CloseButtonKeys {
public:
    // A key the window took, in the order typed: into `typed`, or kept back behind the close.
    void add(std::string key, PendingKeys& typed);
    // The close button's message, in its place among the keys. Pressed again before the program
    // has begun to answer the first, it changes nothing.
    void pressed();
    // At each look at what arrived, before `typed` goes over to the machine: the keys typed after
    // the close join `typed` once the program has begun to answer it, and the close is asked once
    // the program has read every key typed before it. True when every key typed has been read and
    // no close was asked now: the window's other ends may be asked.
    bool take_requests(Machine& machine, PendingKeys& typed);

private:
    bool waiting_ = false;  // pressed, with keys typed before it still to be read
    bool asked_ = false;    // asked, and the program has not begun to answer it
    PendingKeys after_;
};

}  // namespace lm
