// Key codes as the field editor and the screens report them: the character code of a one-byte
// key, or EXTENDED_KEY_OFFSET plus the scan code of an extended key.
#pragma once

namespace lm {

constexpr int EXTENDED_KEY_OFFSET = 255;
constexpr int NO_KEY = 999;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_F1 = 314;
constexpr int KEY_F2 = 315;
constexpr int KEY_F3 = 316;
constexpr int KEY_F4 = 317;
constexpr int KEY_F5 = 318;
constexpr int KEY_F6 = 319;
constexpr int KEY_F7 = 320;
constexpr int KEY_F8 = 321;
constexpr int KEY_F9 = 322;
constexpr int KEY_F10 = 323;
constexpr int KEY_HOME = 326;
constexpr int KEY_UP = 327;
constexpr int KEY_PGUP = 328;
constexpr int KEY_LEFT = 330;
constexpr int KEY_RIGHT = 332;
constexpr int KEY_END = 334;
constexpr int KEY_DOWN = 335;
constexpr int KEY_PGDN = 336;
constexpr int KEY_INS = 337;
constexpr int KEY_DEL = 338;
constexpr int KEY_CTRL_F1 = 349;
constexpr int KEY_CTRL_F2 = 350;
constexpr int KEY_CTRL_F5 = 353;
constexpr int KEY_ALT_F1 = 359;
constexpr int KEY_CTRL_LEFT = 370;
constexpr int KEY_CTRL_RIGHT = 371;
constexpr int KEY_F11 = 388;
constexpr int KEY_F12 = 389;
constexpr int KEY_SHIFT_F11 = 390;
constexpr int KEY_SHIFT_F12 = 391;

}  // namespace lm
