// The window's character shapes: an 8 x 16 PC console font read at run time from a PSF file
// (the one console-data installs), its glyphs put in code page 437 order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lm {

constexpr const char* DEFAULT_FONT_PATH = "/usr/share/consolefonts/default8x16.psf.gz";

struct BitmapFont {
    static constexpr int WIDTH = 8;
    static constexpr int HEIGHT = 16;
    // glyphs[byte][line]: the 8 pixels of one line, the leftmost in the high bit.
    std::array<std::array<uint8_t, HEIGHT>, 256> glyphs{};
};

// Reads a PSF font (version 1 or 2) from its bytes. Glyphs are put at the CP437 byte whose
// character the font's Unicode table names; without a table the font is taken to be in CP437
// order already. Fonts whose glyphs are not 8 x 16 are refused.
std::optional<BitmapFont> parse_psf_font(const std::string& bytes, std::string& error);

// Reads a PSF file, gzip-compressed or not.
std::optional<BitmapFont> load_psf_font(const std::string& path, std::string& error);

}  // namespace lm
