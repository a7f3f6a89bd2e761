// PC keyboard scan codes and the key names that scripts use ("F1", "CTRL+LEFT", "ALT+F1").
#pragma once

#include <optional>
#include <string>

namespace lm {

namespace scan {
constexpr int F1 = 59;  // F1..F10 = 59..68
constexpr int HOME = 71;
constexpr int UP = 72;
constexpr int PGUP = 73;
constexpr int LEFT = 75;
constexpr int RIGHT = 77;
constexpr int END = 79;
constexpr int DOWN = 80;
constexpr int PGDN = 81;
constexpr int INS = 82;
constexpr int DEL = 83;
constexpr int SHIFT_F1 = 84;  // ..93
constexpr int CTRL_F1 = 94;   // ..103
constexpr int ALT_F1 = 104;   // ..113
constexpr int CTRL_LEFT = 115;
constexpr int CTRL_RIGHT = 116;
constexpr int CTRL_END = 117;
constexpr int CTRL_PGDN = 118;
constexpr int CTRL_HOME = 119;
constexpr int CTRL_PGUP = 132;
constexpr int F11 = 133;
constexpr int F12 = 134;
constexpr int SHIFT_F11 = 135;
constexpr int SHIFT_F12 = 136;
constexpr int CTRL_F11 = 137;
constexpr int CTRL_F12 = 138;
constexpr int ALT_F11 = 139;
constexpr int ALT_F12 = 140;
}  // namespace scan

enum class Modifier { None, Shift, Ctrl, Alt };

// The scan code of function key n (1-12) with a modifier; nullopt where the PC has none.
std::optional<int> function_key_scan(int n, Modifier modifier);
// The scan code of a named navigation key ("LEFT", "HOME", ...) with a modifier.
std::optional<int> navigation_key_scan(const std::string& name, Modifier modifier);
// A key as key_inkey returns it for an extended key.
std::string extended_key(int scan_code);
// A script key name ("ENTER", "F5", "CTRL+F5", "SHIFT+F11", "CTRL+LEFT", "BKSP") as key_inkey
// returns it; nullopt for an unknown name.
std::optional<std::string> key_from_name(const std::string& name);

}  // namespace lm
