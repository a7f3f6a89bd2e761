// A text too long for its box, broken onto lines of the box's width, the way a reader expects it:
// at the last blank that lets the line fit, and in the middle of a word only when the word alone
// is wider than the box. The blanks at a break go, so no line starts or ends with a blank.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lm {

// The text without the blanks at either end.
inline std::string trim_blanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The lines of `text` at most `width` characters wide (a width of 0 counts as 1): one line when it
// fits, none when the text is empty or blank.
inline std::vector<std::string> break_at_blanks(const std::string& text, size_t width) {
    if (width == 0) width = 1;
    std::vector<std::string> lines;
    std::string rest = trim_blanks(text);
    while (rest.size() > width) {
        size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos) cut = width;
        lines.push_back(trim_blanks(rest.substr(0, cut)));
        rest = trim_blanks(rest.substr(cut));
    }
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

}  // namespace lm
