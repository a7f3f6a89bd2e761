/*
 * Folds decoded key presses into the PC's byte form. Function and navigation keys go through the
 * shared scan-code tables, with the modifiers reduced to the strongest one held, while Tab, Enter,
 * Esc and Backspace become their control bytes. Character keys become an Alt scan code, a Ctrl
 * control byte or the byte itself.
 */
#include "console/front/key_decoding.h"

#include <cstring>

#include "console/ascii_case.h"
#include "console/keys.h"

namespace lm {
namespace {

// Navigation keys by the names the shared scan-code table uses.
const char* navigation_name(NamedKey key) {
    switch (key) {
        case NamedKey::Up: return "UP";
        case NamedKey::Down: return "DOWN";
        case NamedKey::Left: return "LEFT";
        case NamedKey::Right: return "RIGHT";
        case NamedKey::Home: return "HOME";
        case NamedKey::End: return "END";
        case NamedKey::PgUp: return "PGUP";
        case NamedKey::PgDn: return "PGDN";
        case NamedKey::Ins: return "INS";
        case NamedKey::Del: return "DEL";
        default: return nullptr;
    }
}

// The one modifier the PC keyboard would report for a combination.
Modifier strongest(KeyModifiers modifiers) {
    if (modifiers.alt) return Modifier::Alt;
    if (modifiers.ctrl) return Modifier::Ctrl;
    if (modifiers.shift) return Modifier::Shift;
    return Modifier::None;
}

constexpr int SCAN_SHIFT_TAB = 15;

}  // namespace

// The enum lists F1 to F12 in order, so function_key(3) is F1's value plus two, F3.
NamedKey function_key(int n) { return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + n - 1); }

std::string fold_key(NamedKey key, KeyModifiers modifiers) {
    Modifier modifier = strongest(modifiers);
    if (key >= NamedKey::F1 && key <= NamedKey::F12) {
        int n = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
        auto code = function_key_scan(n, modifier);
        // When the table has no code for the key with the strongest modifier, the key's unmodified
        // code is used instead.
        if (!code) code = function_key_scan(n, Modifier::None);
        return extended_key(*code);
    }
    if (const char* name = navigation_name(key)) {
        auto code = navigation_key_scan(name, modifier);
        if (!code) code = navigation_key_scan(name, Modifier::None);
        return extended_key(*code);
    }
    switch (key) {
        case NamedKey::Backspace: return "\b";
        // Only Shift alone makes Tab the PC's back-tab, a zero byte followed by scan code 15; any
        // other combination gives a plain tab.
        case NamedKey::Tab: return modifiers.shift && !modifiers.ctrl && !modifiers.alt
                                       ? extended_key(SCAN_SHIFT_TAB)
                                       : std::string("\t");
        case NamedKey::Enter: return "\r";
        case NamedKey::Esc: return "\x1b";
        default: return {};
    }
}

std::optional<int> alt_char_scan(uint8_t byte) {
    // The PC's letter keys by keyboard row, each row's scan codes counting up from its first key.
    static const struct {
        const char* keys;
        int first_scan;
    } rows[] = {{"1234567890", 120}, {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
    // Byte 0 and bytes from 128 up have no Alt code. Lowercase letters are upper-cased first, so
    // Alt+q and Alt+Q both give 16.
    if (byte >= 128 || byte == 0) return std::nullopt;
    const char upper = upper_ascii(static_cast<char>(byte));
    for (const auto& row : rows) {
        // The scan code is the row's first code plus the key's place in it: 'D' sits at index 2 of
        // "ASDFGHJKL", giving 30 + 2 = 32.
        if (const char* at = std::strchr(row.keys, upper)) return row.first_scan + static_cast<int>(at - row.keys);
    }
    return std::nullopt;
}

std::string fold_char(uint8_t byte, KeyModifiers modifiers) {
    // Alt wins only for letters and digits; with any other byte it falls through to the Ctrl test
    // and the byte itself.
    if (modifiers.alt) {
        if (auto scan = alt_char_scan(byte)) return extended_key(*scan);
    }
    // The terminal sets the character type from the user's locale: upper_ascii keeps to A to Z.
    const char upper = upper_ascii(static_cast<char>(byte));
    // Ctrl with a letter gives its place in the alphabet: Ctrl+A is 1, and Ctrl+c is upper-cased
    // to 'C' and gives 3.
    if (modifiers.ctrl && upper >= 'A' && upper <= 'Z') return std::string(1, static_cast<char>(upper - 'A' + 1));
    return std::string(1, static_cast<char>(byte));
}

}  // namespace lm
