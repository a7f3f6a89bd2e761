/*
 * Turns key events from freeglut, and key presses read straight from X, into the key strings the
 * console takes, through the PC-key folding of key_decoding. x_key_press_key first recasts an X
 * event as freeglut would report it, as text or a special key with freeglut's modifier bits, so
 * both paths meet in glut_char_key and glut_special_key. CloseButtonKeys holds back keys typed
 * after the window's close button until the program has answered its close request. It makes that
 * request only once every key typed before the press has been taken.
 */
#include "console/front/window_keys.h"

// Before X's headers, whose macros take names such as Device.
#include "console/machine.h"

#include <GL/freeglut.h>
#include <X11/X.h>
#include <X11/keysym.h>

#include <utility>

#include "console/cp437.h"
#include "console/front/key_decoding.h"

namespace lm {
namespace {

// Turns freeglut's modifier bits into KeyModifiers, in the order Shift, Ctrl, Alt.
KeyModifiers modifiers_of(int glut_modifiers) {
    return KeyModifiers{(glut_modifiers & GLUT_ACTIVE_SHIFT) != 0, (glut_modifiers & GLUT_ACTIVE_CTRL) != 0,
                        (glut_modifiers & GLUT_ACTIVE_ALT) != 0};
}

// freeglut's reading of an event's modifier state: Caps Lock counts as Shift.
int glut_modifiers_of(unsigned x_state) {
    int modifiers = 0;
    if (x_state & (ShiftMask | LockMask)) modifiers |= GLUT_ACTIVE_SHIFT;
    if (x_state & ControlMask) modifiers |= GLUT_ACTIVE_CTRL;
    if (x_state & Mod1Mask) modifiers |= GLUT_ACTIVE_ALT;
    return modifiers;
}

// freeglut's table of the keys that make no text; -1 for the keys it does not report. (Delete makes
// text, 127; only the keypad's Delete comes here.)
int glut_special_of(unsigned long keysym) {
    // The keysyms F1 to F12 follow one another, so XK_F5 gives GLUT_KEY_F1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F12) return GLUT_KEY_F1 + static_cast<int>(keysym - XK_F1);
    switch (keysym) {
        case XK_Left: case XK_KP_Left: return GLUT_KEY_LEFT;
        case XK_Right: case XK_KP_Right: return GLUT_KEY_RIGHT;
        case XK_Up: case XK_KP_Up: return GLUT_KEY_UP;
        case XK_Down: case XK_KP_Down: return GLUT_KEY_DOWN;
        case XK_Prior: case XK_KP_Prior: return GLUT_KEY_PAGE_UP;
        case XK_Next: case XK_KP_Next: return GLUT_KEY_PAGE_DOWN;
        case XK_Home: case XK_KP_Home: return GLUT_KEY_HOME;
        case XK_End: case XK_KP_End: return GLUT_KEY_END;
        case XK_Insert: case XK_KP_Insert: return GLUT_KEY_INSERT;
        case XK_KP_Delete: return GLUT_KEY_DELETE;
        default: return -1;  // the modifier keys, Num Lock: no PC key either way
    }
}

}  // namespace

// The named control bytes go through fold_key so that the modifiers apply to them; a NUL byte
// gives no key.
std::string glut_char_key(unsigned char key, int glut_modifiers) {
    KeyModifiers modifiers = modifiers_of(glut_modifiers);
    switch (key) {
        case 8: return fold_key(NamedKey::Backspace, modifiers);
        case 9: return fold_key(NamedKey::Tab, modifiers);
        case 13: return fold_key(NamedKey::Enter, modifiers);
        case 27: return fold_key(NamedKey::Esc, modifiers);
        case 127: return fold_key(NamedKey::Del, modifiers);
        case 0: return {};
        default: break;
    }
    if (key < 32) return std::string(1, static_cast<char>(key));  // Ctrl with a letter
    auto byte = unicode_to_cp437(key);                                 // Latin-1 is Unicode's first page
    // Characters with no CP437 byte give no key.
    if (!byte) return {};
    return fold_char(*byte, modifiers);
}

std::string glut_special_key(int key, int glut_modifiers) {
    KeyModifiers modifiers = modifiers_of(glut_modifiers);
    // freeglut's F1 to F12 codes follow one another, so GLUT_KEY_F7 becomes function_key(7).
    if (key >= GLUT_KEY_F1 && key <= GLUT_KEY_F12) return fold_key(function_key(key - GLUT_KEY_F1 + 1), modifiers);
    switch (key) {
        case GLUT_KEY_LEFT: return fold_key(NamedKey::Left, modifiers);
        case GLUT_KEY_UP: return fold_key(NamedKey::Up, modifiers);
        case GLUT_KEY_RIGHT: return fold_key(NamedKey::Right, modifiers);
        case GLUT_KEY_DOWN: return fold_key(NamedKey::Down, modifiers);
        case GLUT_KEY_PAGE_UP: return fold_key(NamedKey::PgUp, modifiers);
        case GLUT_KEY_PAGE_DOWN: return fold_key(NamedKey::PgDn, modifiers);
        case GLUT_KEY_HOME: return fold_key(NamedKey::Home, modifiers);
        case GLUT_KEY_END: return fold_key(NamedKey::End, modifiers);
        case GLUT_KEY_INSERT: return fold_key(NamedKey::Ins, modifiers);
        case GLUT_KEY_DELETE: return fold_key(NamedKey::Del, modifiers);
        default: return {};
    }
}

// Only the first byte of the event's text is used. With no text the keysym decides, and keys
// freeglut would not report give an empty string, which CloseButtonKeys::add drops.
std::string x_key_press_key(const std::string& text, unsigned long keysym, unsigned state) {
    const int modifiers = glut_modifiers_of(state);
    if (!text.empty()) return glut_char_key(static_cast<unsigned char>(text[0]), modifiers);
    const int special = glut_special_of(keysym);
    return special < 0 ? std::string() : glut_special_key(special, modifiers);
}

// Empty keys are dropped. From a close press until the program has answered, keys wait in after_,
// so they reach the program only after its close request.
void CloseButtonKeys::add(std::string key, PendingKeys& typed) {
    if (key.empty()) return;
    if (waiting_ || asked_) after_.add(std::move(key));
    else typed.add(std::move(key));
}

// A press while a request is already out is ignored. Several presses before the request is made
// count as one.
void CloseButtonKeys::pressed() {
    if (!asked_) waiting_ = true;
}

// Called again and again. Once the machine no longer has a close pending, the held keys are
// released. The request is made only when no typed key and no key inside the machine is left, so
// earlier keys are taken before the close. Returns true only when nothing is queued and no press
// waits.
bool CloseButtonKeys::take_requests(Machine& machine, PendingKeys& typed) {
    if (asked_ && !machine.close_pending()) {
        asked_ = false;
        typed.add_all(after_);
    }
    if (!typed.empty() || machine.pending_keys() > 0) return false;
    if (!waiting_) return true;
    waiting_ = false;
    asked_ = true;
    machine.request_close();  // the program's own answer: the puzzle saved, or the user asked
    return false;
}

}  // namespace lm
