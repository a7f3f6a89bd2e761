/*
 * Maps script key names onto the strings key_inkey returns: a single byte for plain keys, NUL then
 * the scan code for extended keys, and a control byte for CTRL with a letter. key_from_name strips
 * at most one modifier prefix. It then tries the plain names, function keys, navigation keys and
 * Ctrl letters, in that order.
 */
#include "console/keys.h"

#include <map>

namespace lm {

std::optional<int> function_key_scan(int n, Modifier modifier) {
    if (n < 1 || n > 12) return std::nullopt;
    // F1-F10 take a run of ten codes per modifier and F11-F12 a separate run of two. So SHIFT+F3
    // is 84 + 2 = 86, and CTRL+F12 is 137 + 1 = 138.
    if (n <= 10) {
        switch (modifier) {
            case Modifier::None: return scan::F1 + n - 1;
            case Modifier::Shift: return scan::SHIFT_F1 + n - 1;
            case Modifier::Ctrl: return scan::CTRL_F1 + n - 1;
            case Modifier::Alt: return scan::ALT_F1 + n - 1;
        }
    }
    int k = n - 11;
    switch (modifier) {
        case Modifier::None: return scan::F11 + k;
        case Modifier::Shift: return scan::SHIFT_F11 + k;
        case Modifier::Ctrl: return scan::CTRL_F11 + k;
        case Modifier::Alt: return scan::ALT_F11 + k;
    }
    return std::nullopt;
}

std::optional<int> navigation_key_scan(const std::string& name, Modifier modifier) {
    static const std::map<std::string, int> plain = {
        {"HOME", scan::HOME}, {"UP", scan::UP},     {"PGUP", scan::PGUP}, {"LEFT", scan::LEFT},
        {"RIGHT", scan::RIGHT}, {"END", scan::END}, {"DOWN", scan::DOWN}, {"PGDN", scan::PGDN},
        {"INS", scan::INS},   {"DEL", scan::DEL}};
    static const std::map<std::string, int> ctrl = {
        {"LEFT", scan::CTRL_LEFT}, {"RIGHT", scan::CTRL_RIGHT}, {"END", scan::CTRL_END},
        {"PGDN", scan::CTRL_PGDN}, {"HOME", scan::CTRL_HOME},   {"PGUP", scan::CTRL_PGUP}};
    // Shift and Alt get nullopt. The Ctrl table has no UP, DOWN, INS or DEL, so CTRL+UP gives
    // nullopt too.
    const auto& table = modifier == Modifier::None ? plain : ctrl;
    if (modifier != Modifier::None && modifier != Modifier::Ctrl) return std::nullopt;
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string extended_key(int scan_code) {
    // F1, for example, comes out as the two bytes NUL and 59.
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

std::optional<std::string> key_from_name(const std::string& full_name) {
    static const std::map<std::string, std::string> single = {
        {"ENTER", "\r"}, {"ESC", "\x1b"}, {"TAB", "\t"}, {"BKSP", "\b"}, {"SPACE", " "}};
    Modifier modifier = Modifier::None;
    std::string name = full_name;
    static const std::pair<const char*, Modifier> prefixes[] = {
        {"SHIFT+", Modifier::Shift}, {"CTRL+", Modifier::Ctrl}, {"ALT+", Modifier::Alt}};
    // Only the first matching prefix is removed, so "CTRL+SHIFT+F1" leaves "SHIFT+F1", which
    // matches nothing.
    for (auto& [prefix, mod] : prefixes) {
        std::string p = prefix;
        if (name.rfind(p, 0) == 0) {
            modifier = mod;
            name = name.substr(p.size());
            break;
        }
    }
    // ENTER, ESC and the other single keys exist only without a modifier, so "SHIFT+ENTER" gives
    // nullopt.
    if (modifier == Modifier::None) {
        auto it = single.find(name);
        if (it != single.end()) return it->second;
    }
    // F1 to F12: "F" and one or two digits (a longer number is no key, and would not fit an int).
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
        int n = std::stoi(name.substr(1));
        // "F0" and "F13" pass the shape test but are refused here, so they never reach the
        // navigation names.
        if (auto code = function_key_scan(n, modifier)) return extended_key(*code);
        return std::nullopt;
    }
    if (auto code = navigation_key_scan(name, modifier)) return extended_key(*code);
    // CTRL+A .. CTRL+Z are the control bytes 1..26.
    if (modifier == Modifier::Ctrl && name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return std::string(1, static_cast<char>(name[0] - 'A' + 1));
    // Names match by case, so "enter" ends here.
    return std::nullopt;
}

}  // namespace lm
