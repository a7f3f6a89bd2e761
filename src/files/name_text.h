// Small text helpers shared by the puzzle-file screens: names are fixed-width, blank-padded texts
// that are trimmed of blanks (never of other characters) before they are compared or centred.
#pragma once

#include <cstddef>
#include <string>

namespace lm::files {

inline std::string trim_trailing_blanks(const std::string& text) {
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

inline std::string trim_blanks(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Pads with blanks to width; a longer text stays whole.
inline std::string pad_blanks(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

inline std::string blanks(size_t count) { return std::string(count, ' '); }

// ASCII letters only, as names of the working directory are upper-cased.
inline std::string upper_ascii(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

// A name centred in an 18-column slot of the word-list screen's row 1: trimmed, then preceded by
// 9 - (length \ 2) blanks.
inline std::string centred_slot_name(const std::string& name) {
    std::string trimmed = trim_blanks(name);
    int lead = 9 - static_cast<int>(trimmed.size()) / 2;
    return blanks(static_cast<size_t>(lead > 0 ? lead : 0)) + trimmed;
}

}  // namespace lm::files
