// Small text helpers of every subsystem: texts are fixed-width and blank-padded, so they are cut,
// padded and trimmed. A blank is the character of code 32 and nothing else, and only the ASCII
// letters have a case.
#pragma once

#include <cstddef>
#include <string>

#include "console/ascii_case.h"   // upper_ascii and lower_ascii, for every subsystem
#include "console/line_breaks.h"  // trim_blanks and break_at_blanks, for every subsystem

namespace lm {

// `count` blanks; none for 0 or less.
inline std::string blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }

// `count` times the character; nothing for 0 or less.
inline std::string repeated(char ch, int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ch); }

inline std::string trim_trailing_blanks(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Whether the text holds nothing but blanks (the empty text included).
inline bool is_blank_text(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The text with each control byte other than NUL (codes 1 to 31) turned into a blank. Texts read
// from files go through it: printed, such a byte would move the cursor, clear the screen, or start
// a new line or page instead of showing a character, and no key types one, so only a damaged
// file can hold it. NUL bytes are left to each reader's own rule.
inline std::string blank_control_bytes(std::string text) {
    for (char& c : text)
        if (c >= 1 && c <= 31) c = ' ';
    return text;
}

// Cut to width, or padded with blanks to it.
inline std::string fitted(const std::string& text, int width) {
    std::string out = text.substr(0, static_cast<size_t>(width));
    out.resize(static_cast<size_t>(width), ' ');
    return out;
}

// Padded with blanks to width; a longer text stays whole.
inline std::string pad_blanks(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The text right-aligned in a field of `width` characters (longer texts are kept whole).
inline std::string right_aligned(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace lm
