// The rules of sequential text input, over any source of bytes: an item ends at a comma or at the
// end of its line, a quoted item keeps its commas and loses its quotes, CR LF, a lone CR or a lone
// LF ends a line, and CTRL+Z or the end of the bytes ends the text. Input files are read through
// these rules; text already held in memory is decoded by the very same ones (TextBytes).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lm {

constexpr int END_OF_TEXT_MARK = 26;  // CTRL+Z ends a DOS text file

// A source has `int peek()` (the next byte, or EOF) and `void next()` (moves past it).
template <class Source>
bool text_at_end(Source& in) {
    int c = in.peek();
    return c == EOF || c == END_OF_TEXT_MARK;
}

template <class Source>
void text_skip_line_end(Source& in) {
    if (in.peek() == '\r') in.next();
    if (in.peek() == '\n') in.next();
}

template <class Source>
std::string text_read_until_delimiter(Source& in, bool stop_at_comma) {
    std::string text;
    for (;;) {
        int c = in.peek();
        if (c == EOF || c == END_OF_TEXT_MARK || c == '\r' || c == '\n') {
            text_skip_line_end(in);
            return text;
        }
        in.next();
        if (c == ',' && stop_at_comma) return text;
        text += static_cast<char>(c);
    }
}

// The next item; the caller has made sure the text is not at its end.
template <class Source>
std::string text_read_item(Source& in) {
    while (in.peek() == ' ' || in.peek() == '\t') in.next();
    if (in.peek() != '"') return text_read_until_delimiter(in, true);
    // A quoted item: its text up to the closing quote, commas included; whatever follows the
    // closing quote up to the next comma or line end is dropped.
    in.next();
    std::string text;
    for (int c = in.peek(); c != EOF && c != END_OF_TEXT_MARK && c != '\r' && c != '\n' && c != '"'; c = in.peek()) {
        text += static_cast<char>(c);
        in.next();
    }
    if (in.peek() == '"') {
        in.next();
        text_read_until_delimiter(in, true);
    } else {
        text_skip_line_end(in);
    }
    return text;
}

// The rest of the line, without its line end; the caller has made sure the text is not at its end.
template <class Source>
std::string text_read_line(Source& in) {
    return text_read_until_delimiter(in, false);
}

// Bytes in memory as a source.
class TextBytes {
public:
    explicit TextBytes(std::string_view bytes) : bytes_(bytes) {}
    int peek() const { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_]) : EOF; }
    void next() {
        if (at_ < bytes_.size()) ++at_;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

}  // namespace lm
