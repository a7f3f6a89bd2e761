/*
 * Translates between code page 437 bytes and Unicode, one byte to one code point: bytes 0-31 and
 * 128-255 go through two tables, 127 has a symbol of its own and the rest stay ASCII.
 * unicode_to_cp437 inverts that mapping by search, cp437_to_utf8 maps each byte and encodes it
 * with append_utf8, and utf8_to_cp437 decodes UTF-8 by hand and maps each code point back, putting
 * '?' for what has no byte or giving up when strict.
 */
#include "console/cp437.h"

#include <array>

namespace lm {
namespace {

// Indexed by the byte itself; entry 0 is a blank, so NUL shows as a space.
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte minus 128, covering bytes 128 to 255.
constexpr std::array<char32_t, 128> HIGH_GLYPHS = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

char32_t cp437_to_unicode(uint8_t byte) {
    if (byte < 32) return LOW_GLYPHS[byte];
    if (byte == 127) return 0x2302;
    if (byte < 128) return byte;
    return HIGH_GLYPHS[byte - 128];
}

std::optional<uint8_t> unicode_to_cp437(char32_t code_point) {
    if (code_point >= 32 && code_point < 127) return static_cast<uint8_t>(code_point);
    // Printable ASCII was answered above, so the search skips 32-126 and starts at 1: byte 0 is
    // never returned, and at most 160 bytes are tried for each code point.
    for (int b = 1; b < 256; ++b) {
        if (b >= 32 && b < 127) continue;
        if (cp437_to_unicode(static_cast<uint8_t>(b)) == code_point) return static_cast<uint8_t>(b);
    }
    return std::nullopt;
}

// Example: U+263A is at least 0x800 and below 0x10000, so three bytes: E2 98 BA.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp437_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) append_utf8(out, cp437_to_unicode(c));
    return out;
}

std::optional<std::string> utf8_to_cp437(const std::string& text, bool strict) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte, or a byte from F8 up, gives one '?' for that byte.
            if (strict) return std::nullopt;
            out += '?';
            ++i;
            continue;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            // A missing or wrong continuation byte ends the sequence as '?' without consuming that
            // byte (break skips the loop's ++i), so it is decoded afresh as a lead byte.
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                if (strict) return std::nullopt;
                cp = '?';
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        // Code points below 0x80, controls included, stay the same byte; bytes 1-31 arriving as
        // their glyphs, such as U+25D9, are found by the search instead. Example: C3 A9 gives (3
        // << 6) | 0x29 = 0xE9, found at byte 0x82.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        auto byte = unicode_to_cp437(cp);
        if (!byte) {
            if (strict) return std::nullopt;
            out += '?';
        } else {
            out += static_cast<char>(*byte);
        }
    }
    return out;
}

}  // namespace lm
