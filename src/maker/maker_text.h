// Small text helpers of the maker. A blank is the character of code 32 and nothing else.
#pragma once

#include <string>

namespace lm {

inline std::string trim_trailing_blanks(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

inline std::string trim_blanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text right-aligned in a field of `width` characters (longer texts are kept whole).
inline std::string right_aligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline bool is_blank_text(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace lm
