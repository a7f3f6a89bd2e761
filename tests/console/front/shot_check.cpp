// front_shot_check SHOT.ppm SNAPSHOTS: compares a screenshot of the window with the screen the
// script driver printed (its last SNAP and ATTRS blocks in SNAPSHOTS), pixel by pixel, drawn with
// the console font. Blinking cells and the cursor's cell are left out (their look depends on the
// moment). Exit 0 when every cell matches, 1 when some differ, 2 for unusable input.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/front/window_font.h"
#include "console/front/window_raster.h"

namespace {

// The PPM's pixel bytes, three per pixel, row after row; e.g. in a 10-pixel-wide image, (2, 1)
// starts at (1 * 10 + 2) * 3 = 36.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    lm::Rgb at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return lm::Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The file is accepted only as binary P6 with a maximum of 255 and a positive size. A file with
// fewer pixel bytes than the header promises also fails, because the stream is then in a failed
// state.
bool read_ppm(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max_value = 0;
    // Header fields, any of them may be preceded by "# comment" lines.
    auto field = [&in](auto& value) {
        while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
        in >> value;
    };
    field(magic);
    field(image.width);
    field(image.height);
    field(max_value);
    // Consumes the single whitespace byte after the maximum value, so the read below starts at the
    // first pixel; otherwise every byte would be shifted by one.
    in.get();
    if (magic != "P6" || max_value != 255 || image.width <= 0 || image.height <= 0) return false;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return static_cast<bool>(in);
}

// The cursor's row and column are counted from 1, as the comparison in main expects.
struct Screen {
    int rows = 0;
    int cursor_row = 0, cursor_col = 0;
    bool cursor_on = false;
    std::vector<std::string> text;   // CP437, one per row
    std::vector<std::string> attrs;  // 160 hex digits per row
};

// The last text block and the last attribute block of the script driver's output.
bool read_snapshots(const std::string& path, Screen& screen) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // Every "--- screen " heading that contains " attrs ---" starts an attribute block, and any
    // other starts a text block; the loop keeps the last of each kind.
    int text_at = -1, attrs_at = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("--- screen ", 0) != 0) continue;
        if (lines[i].find(" attrs ---") != std::string::npos) attrs_at = static_cast<int>(i);
        else text_at = static_cast<int>(i);
    }
    if (text_at < 0 || attrs_at < 0) return false;
    // Room for "on" or a three-letter state plus its terminating zero, as %3s allows.
    char state[8] = {};
    if (std::sscanf(lines[text_at].c_str(), "--- screen %dx80 page %*d cursor %d,%d %3s", &screen.rows,
                    &screen.cursor_row, &screen.cursor_col, state) != 4)
        return false;
    screen.cursor_on = std::string(state) == "on";
    for (int r = 1; r <= screen.rows; ++r) {
        if (text_at + r >= static_cast<int>(lines.size()) || attrs_at + r >= static_cast<int>(lines.size())) return false;
        // A row that is not valid UTF-8 becomes all blanks; short rows are padded to 80 columns.
        std::string text = lm::utf8_to_cp437(lines[text_at + r]).value_or("");
        text.resize(80, ' ');
        screen.text.push_back(text);
        screen.attrs.push_back(lines[attrs_at + r]);
        // Two hex digits for each of the 80 cells.
        if (screen.attrs.back().size() != 160) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: front_shot_check SHOT.ppm SNAPSHOTS\n";
        return 2;
    }
    Image shot;
    Screen screen;
    std::string error;
    auto font = lm::load_psf_font(lm::DEFAULT_FONT_PATH, error);
    if (!font) {
        std::cerr << error << "\n";
        return 2;
    }
    if (!read_ppm(argv[1], shot) || !read_snapshots(argv[2], screen)) {
        std::cerr << "unusable screenshot or snapshots\n";
        return 2;
    }
    std::vector<lm::Cell> cells;
    for (int r = 0; r < screen.rows; ++r)
        for (int c = 0; c < 80; ++c)
            cells.push_back(lm::Cell{static_cast<uint8_t>(screen.text[r][c]),
                                     static_cast<uint8_t>(std::stoi(screen.attrs[r].substr(c * 2, 2), nullptr, 16))});
    lm::ScreenRaster raster(*font);
    raster.draw(cells, screen.rows, lm::RasterCursor{}, true, true);
    // The integer scale comes from the width ratio, e.g. a 1280-pixel-wide shot of a 640-pixel
    // raster gives 2; any extra room is split evenly as a margin.
    int scale = shot.width / raster.width();
    if (scale < 1 || shot.height < raster.height() * scale) {
        std::cerr << "the screenshot (" << shot.width << "x" << shot.height << ") is smaller than the screen\n";
        return 1;
    }
    int left = (shot.width - raster.width() * scale) / 2;
    int top = (shot.height - raster.height() * scale) / 2;
    int compared = 0, differing = 0;
    for (int r = 0; r < screen.rows; ++r) {
        for (int c = 0; c < 80; ++c) {
            const lm::Cell& cell = cells[static_cast<size_t>(r) * 80 + c];
            bool cursor_cell = screen.cursor_on && r + 1 == screen.cursor_row && c + 1 == screen.cursor_col;
            // Attribute bit 128 marks the blinking cells the comparison leaves out.
            if ((cell.attr & 128) || cursor_cell) continue;
            ++compared;
            bool same = true;
            for (int y = 0; y < 16 && same; ++y)
                for (int x = 0; x < 8 && same; ++x) {
                    int px = c * 8 + x, py = r * 16 + y;
                    // Each raster pixel is compared at the middle of its scale-by-scale square,
                    // e.g. 1 pixel in for scale 2, so blurred edges between squares do not count.
                    same = shot.at(left + px * scale + scale / 2, top + py * scale + scale / 2) ==
                           lm::rgb_of_pixel(raster.pixel(px, py));
                }
            if (same) continue;
            // Every differing cell is counted, but only the first five are reported.
            if (++differing <= 5)
                std::cerr << "row " << r + 1 << " column " << c + 1 << " differs (character " << int(cell.ch)
                          << ", attribute " << int(cell.attr) << ")\n";
        }
    }
    std::cout << "scale " << scale << ": " << compared << " cells compared, " << differing << " differ\n";
    // With no cell compared, e.g. when every cell blinks, the check fails instead of passing on
    // nothing.
    return differing == 0 && compared > 0 ? 0 : 1;
}
