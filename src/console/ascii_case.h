// Upper and lower case of the ASCII letters only, whatever the user's locale: the C library's
// toupper follows the locale (under a Turkish one it leaves 'i' as it is, under others it may
// change bytes of code page 437), and names, keys and words here have case only in A to Z.
#pragma once

#include <string>

namespace lm {

constexpr char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string upper_ascii(std::string text) {
    for (char& c : text) c = upper_ascii(c);
    return text;
}

inline std::string lower_ascii(std::string text) {
    for (char& c : text) c = lower_ascii(c);
    return text;
}

}  // namespace lm
