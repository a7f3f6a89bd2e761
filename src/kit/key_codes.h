// Key codes as the field editor and the screens report them: the character code of a one-byte
// key, or EXTENDED_KEY_OFFSET plus the scan code of an extended key.
#pragma once

#include <string>

#include "console/keys.h"

namespace lm {

constexpr int EXTENDED_KEY_OFFSET = 255;
constexpr int NO_KEY = 999;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_F1 = EXTENDED_KEY_OFFSET + scan::F1;
constexpr int KEY_F2 = KEY_F1 + 1;
constexpr int KEY_F3 = KEY_F1 + 2;
constexpr int KEY_F4 = KEY_F1 + 3;
constexpr int KEY_F5 = KEY_F1 + 4;
constexpr int KEY_F6 = KEY_F1 + 5;
constexpr int KEY_F7 = KEY_F1 + 6;
constexpr int KEY_F8 = KEY_F1 + 7;
constexpr int KEY_F9 = KEY_F1 + 8;
constexpr int KEY_F10 = KEY_F1 + 9;
constexpr int KEY_HOME = EXTENDED_KEY_OFFSET + scan::HOME;
constexpr int KEY_UP = EXTENDED_KEY_OFFSET + scan::UP;
constexpr int KEY_PGUP = EXTENDED_KEY_OFFSET + scan::PGUP;
constexpr int KEY_LEFT = EXTENDED_KEY_OFFSET + scan::LEFT;
constexpr int KEY_RIGHT = EXTENDED_KEY_OFFSET + scan::RIGHT;
constexpr int KEY_END = EXTENDED_KEY_OFFSET + scan::END;
constexpr int KEY_DOWN = EXTENDED_KEY_OFFSET + scan::DOWN;
constexpr int KEY_PGDN = EXTENDED_KEY_OFFSET + scan::PGDN;
constexpr int KEY_INS = EXTENDED_KEY_OFFSET + scan::INS;
constexpr int KEY_DEL = EXTENDED_KEY_OFFSET + scan::DEL;
constexpr int KEY_CTRL_F1 = EXTENDED_KEY_OFFSET + scan::CTRL_F1;
constexpr int KEY_CTRL_F2 = KEY_CTRL_F1 + 1;
constexpr int KEY_CTRL_F5 = KEY_CTRL_F1 + 4;
constexpr int KEY_ALT_F1 = EXTENDED_KEY_OFFSET + scan::ALT_F1;
constexpr int KEY_CTRL_LEFT = EXTENDED_KEY_OFFSET + scan::CTRL_LEFT;
constexpr int KEY_CTRL_RIGHT = EXTENDED_KEY_OFFSET + scan::CTRL_RIGHT;
constexpr int KEY_F11 = EXTENDED_KEY_OFFSET + scan::F11;
constexpr int KEY_F12 = EXTENDED_KEY_OFFSET + scan::F12;
constexpr int KEY_SHIFT_F11 = EXTENDED_KEY_OFFSET + scan::SHIFT_F11;
constexpr int KEY_SHIFT_F12 = EXTENDED_KEY_OFFSET + scan::SHIFT_F12;

// Keys as key_inkey and key_wait return them, for screens that read the keyboard directly.
inline const std::string ESC_KEY(1, static_cast<char>(KEY_ESC));
inline const std::string TAB_KEY(1, static_cast<char>(KEY_TAB));
inline const std::string ENTER_KEY(1, static_cast<char>(KEY_ENTER));
inline const std::string F1_KEY{'\0', static_cast<char>(scan::F1)};

}  // namespace lm
