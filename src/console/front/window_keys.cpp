#include "console/front/window_keys.h"

#include <GL/freeglut.h>

#include "console/cp437.h"
#include "console/front/key_decoding.h"

namespace lm {
namespace {

KeyModifiers modifiers_of(int glut_modifiers) {
    return KeyModifiers{(glut_modifiers & GLUT_ACTIVE_SHIFT) != 0, (glut_modifiers & GLUT_ACTIVE_CTRL) != 0,
                        (glut_modifiers & GLUT_ACTIVE_ALT) != 0};
}

}  // namespace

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
    if (!byte) return {};
    return fold_char(*byte, modifiers);
}

std::string glut_special_key(int key, int glut_modifiers) {
    KeyModifiers modifiers = modifiers_of(glut_modifiers);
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

}  // namespace lm
