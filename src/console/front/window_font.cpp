/*
 * Turns a PSF1 or PSF2 font file, gzip-compressed or plain, into a BitmapFont of 256 glyphs in
 * CP437 order. load_psf_font reads the whole file into memory and hands it to parse_psf_font.
 * parse_psf_font checks the header through read_header. When the font carries a Unicode table, it
 * gives each CP437 byte the lowest-numbered glyph that lists that byte's character. Bytes the
 * table leaves out take the glyph at their own index. Every failure returns no font and leaves a
 * message in the caller's error string.
 */
#include "console/front/window_font.h"

#include <zlib.h>

#include <map>
#include <vector>

#include "console/cp437.h"

namespace lm {
namespace {

// A PSF2 header that claims more glyphs than this, or none, is refused.
constexpr int MAX_GLYPHS = 4096;

// Where a font's glyph bitmaps start, how many there are, the bytes each takes, and whether a
// Unicode table follows them.
struct PsfLayout {
    size_t glyphs_at = 0;
    size_t glyph_count = 0;
    size_t glyph_bytes = 0;
    bool has_table = false;
    bool utf8_table = false;  // PSF2 tables are UTF-8, PSF1 tables 16-bit code points
};

// Reads 4 bytes at `at` as an unsigned little-endian number, building from the last byte down:
// bytes 10 00 00 00 give 16. Callers check that the 4 bytes exist.
uint32_t little_endian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Checks the header and returns the layout; every refusal sets error and returns nullopt, so the
// other functions may rely on 16-byte glyphs lying inside bytes.
std::optional<PsfLayout> read_header(const std::string& bytes, std::string& error) {
    PsfLayout layout;
    // PSF1: the magic, a mode byte and the glyph height in bytes. Mode bit 0 gives 512 glyphs
    // instead of 256, and either of bits 1 and 2 marks a table. PSF1 glyphs are 8 wide, so only
    // the height is checked.
    if (bytes.size() >= 4 && static_cast<uint8_t>(bytes[0]) == 0x36 && static_cast<uint8_t>(bytes[1]) == 0x04) {
        uint8_t mode = static_cast<uint8_t>(bytes[2]);
        layout.glyphs_at = 4;
        layout.glyph_count = (mode & 1) ? 512 : 256;
        layout.glyph_bytes = static_cast<uint8_t>(bytes[3]);
        layout.has_table = (mode & 6) != 0;
        if (layout.glyph_bytes != BitmapFont::HEIGHT) {
            error = "the font's characters are not 8 x 16";
            return std::nullopt;
        }
    } else if (bytes.size() >= 32 && little_endian32(bytes, 0) == 0x864ab572u) {
        layout.glyphs_at = little_endian32(bytes, 8);
        layout.has_table = (little_endian32(bytes, 12) & 1) != 0;
        layout.glyph_count = little_endian32(bytes, 16);
        layout.glyph_bytes = little_endian32(bytes, 20);
        layout.utf8_table = true;
        if (little_endian32(bytes, 24) != BitmapFont::HEIGHT || little_endian32(bytes, 28) != BitmapFont::WIDTH ||
            layout.glyph_bytes != BitmapFont::HEIGHT) {
            error = "the font's characters are not 8 x 16";
            return std::nullopt;
        }
        if (layout.glyph_count == 0 || layout.glyph_count > MAX_GLYPHS) {
            error = "the font has no usable number of characters";
            return std::nullopt;
        }
    } else {
        error = "not a PSF font";
        return std::nullopt;
    }
    // Every glyph must lie inside the bytes. A PSF1 font with 512 glyphs, for example, needs 4 +
    // 512 * 16 = 8196 bytes.
    if (layout.glyphs_at + layout.glyph_count * layout.glyph_bytes > bytes.size()) {
        error = "the font file is cut short";
        return std::nullopt;
    }
    return layout;
}

// The characters each glyph stands for, from the font's Unicode table (only single characters;
// the combining sequences after the separator are of no use here).
std::vector<std::vector<char32_t>> read_unicode_table(const std::string& bytes, const PsfLayout& layout) {
    std::vector<std::vector<char32_t>> table(layout.glyph_count);
    // The table starts right after the last glyph. Each glyph's entry runs to a terminator (0xFF
    // in PSF2, 0xFFFF in PSF1). A separator (0xFE or 0xFFFE) starts sequences that are skipped up
    // to that terminator. If the bytes run out, the remaining glyphs keep empty lists.
    size_t at = layout.glyphs_at + layout.glyph_count * layout.glyph_bytes;
    for (size_t glyph = 0; glyph < layout.glyph_count && at < bytes.size(); ++glyph) {
        bool in_sequence = false;
        if (layout.utf8_table) {
            while (at < bytes.size()) {
                uint8_t lead = static_cast<uint8_t>(bytes[at]);
                if (lead == 0xFF) {
                    ++at;
                    break;
                }
                if (lead == 0xFE) {
                    in_sequence = true;
                    ++at;
                    continue;
                }
                // The length comes from the UTF-8 lead byte. The lead's payload bits are then
                // joined with six bits from each following byte: C3 A9 gives (0x03 << 6) | 0x29 =
                // 0xE9.
                size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
                std::string piece = bytes.substr(at, length);
                at += length;
                if (in_sequence) continue;
                char32_t cp = lead & (length == 1 ? 0x7F : length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
                for (size_t i = 1; i < piece.size(); ++i) cp = (cp << 6) | (static_cast<uint8_t>(piece[i]) & 0x3F);
                table[glyph].push_back(cp);
            }
        } else {
            while (at + 1 < bytes.size()) {
                // PSF1 entries are little-endian 16-bit values: bytes C7 00 give U+00C7.
                char32_t value = static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
                at += 2;
                if (value == 0xFFFF) break;
                if (value == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                if (!in_sequence) table[glyph].push_back(value);
            }
        }
    }
    return table;
}

// Copies one glyph's 16 row bytes, one per pixel line.
void copy_glyph(const std::string& bytes, const PsfLayout& layout, size_t glyph, std::array<uint8_t, 16>& out) {
    size_t at = layout.glyphs_at + glyph * layout.glyph_bytes;
    for (int line = 0; line < BitmapFont::HEIGHT; ++line) out[line] = static_cast<uint8_t>(bytes[at + line]);
}

}  // namespace

std::optional<BitmapFont> parse_psf_font(const std::string& bytes, std::string& error) {
    auto layout = read_header(bytes, error);
    if (!layout) return std::nullopt;
    BitmapFont font;
    // Marks the CP437 bytes that got their glyph through the table, so the fallback below leaves
    // them alone.
    std::array<bool, 256> placed{};
    if (layout->has_table) {
        std::map<char32_t, size_t> glyph_of;
        auto table = read_unicode_table(bytes, *layout);
        // emplace keeps the first glyph a character is listed for, so when a character is listed
        // twice the lowest-numbered glyph wins.
        for (size_t glyph = 0; glyph < table.size(); ++glyph)
            for (char32_t cp : table[glyph]) glyph_of.emplace(cp, glyph);
        for (int byte = 0; byte < 256; ++byte) {
            auto it = glyph_of.find(cp437_to_unicode(static_cast<uint8_t>(byte)));
            if (it == glyph_of.end()) continue;
            copy_glyph(bytes, *layout, it->second, font.glyphs[byte]);
            placed[byte] = true;
        }
    }
    // What the table does not name keeps the font's own order, which for a PC font is CP437's.
    for (int byte = 0; byte < 256; ++byte)
        if (!placed[byte] && static_cast<size_t>(byte) < layout->glyph_count)
            copy_glyph(bytes, *layout, static_cast<size_t>(byte), font.glyphs[byte]);
    // Bytes neither named in the table nor within the glyph count keep all-zero rows, which draw
    // as blanks.
    return font;
}

std::optional<BitmapFont> load_psf_font(const std::string& path, std::string& error) {
    // gzopen reads plain files as they are, so compressed and uncompressed fonts both work.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    // gzread returns 0 at the end and a negative value on an error. The loop stops on either, and
    // only the negative value fails the load.
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    bool failed = n < 0;
    gzclose(file);
    if (failed) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto font = parse_psf_font(bytes, error);
    // The path is put in front so the message says which file was refused.
    if (!font) error = path + ": " + error;
    return font;
}

}  // namespace lm
