// The keys a real keyboard sends, folded into the PC form the program reads: one byte, or a zero
// byte followed by the PC scan code. Both the terminal and the window decode into NamedKey plus
// modifiers; one function folds the combinations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lm {

enum class NamedKey {
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
    Backspace, Tab, Enter, Esc,
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const KeyModifiers&) const = default;
};

// The function key n (1-12) as a NamedKey.
NamedKey function_key(int n);

// The PC form of a named key with modifiers. As on the PC keyboard, Alt wins over Ctrl and Ctrl
// over Shift; a combination the PC has no code for gives the key's own code (Shift+Up is Up).
std::string fold_key(NamedKey key, KeyModifiers modifiers);

// The PC form of a character key (a CP437 byte) with modifiers: Alt with a letter or digit gives
// the PC's Alt code (zero byte plus the key's scan code), Ctrl with a letter its control byte;
// otherwise the byte itself.
std::string fold_char(uint8_t byte, KeyModifiers modifiers);

// The scan code the PC gives a letter or digit key held with Alt (Alt+A = 30, Alt+1 = 120).
std::optional<int> alt_char_scan(uint8_t byte);

}  // namespace lm
