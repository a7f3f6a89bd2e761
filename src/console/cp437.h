// Code page 437: every byte's glyph as a Unicode code point (1-31 and 127 as their PC symbols).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lm {

char32_t cp437_to_unicode(uint8_t byte);
// The CP437 byte that shows a Unicode character, when there is one. Plain ASCII maps to itself.
std::optional<uint8_t> unicode_to_cp437(char32_t code_point);
// A CP437 text as UTF-8 (NUL shown as a blank).
std::string cp437_to_utf8(const std::string& text);
// A UTF-8 text as CP437; characters without a CP437 glyph become '?' (or fail when strict).
std::optional<std::string> utf8_to_cp437(const std::string& text, bool strict = false);
// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace lm
