#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/front/headless.h"
#include "console/front/pending_keys.h"
#include "console/front/window.h"
#include "console/front/window_font.h"
#include "console/front/window_keys.h"
#include "console/front/window_raster.h"
#include "console/keys.h"
#include "console/machine.h"
// After GoogleTest's headers: X's take names such as None for macros.
#include <GL/freeglut.h>
#include <X11/X.h>
#include <X11/keysym.h>

namespace lm {
namespace {

// A glyph of 16 lines whose every line is `pattern`.
std::string solid_glyph(uint8_t pattern) { return std::string(16, static_cast<char>(pattern)); }

// A PSF1 font of 256 glyphs; glyph g is g on every line. With a Unicode table that names glyph g
// as `table_for(g)`.
std::string psf1_font(bool with_table, char16_t (*table_for)(int) = nullptr) {
    std::string bytes = {'\x36', '\x04', static_cast<char>(with_table ? 2 : 0), '\x10'};
    for (int g = 0; g < 256; ++g) bytes += solid_glyph(static_cast<uint8_t>(g));
    if (with_table) {
        for (int g = 0; g < 256; ++g) {
            char16_t cp = table_for(g);
            bytes += static_cast<char>(cp & 0xFF);
            bytes += static_cast<char>(cp >> 8);
            bytes += "\xff\xff";
        }
    }
    return bytes;
}

TEST(WindowFont, Psf1InFontOrderWithoutATable) {
    std::string error;
    auto font = parse_psf_font(psf1_font(false), error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphs[0x41][0], 0x41);
    EXPECT_EQ(font->glyphs[0xDB][15], 0xDB);
}

TEST(WindowFont, UnicodeTablePutsGlyphsInCp437Order) {
    // The font keeps the full block (U+2588, CP437 219) at glyph 1 and the smiley (U+263A,
    // CP437 1) at glyph 219.
    auto table = [](int g) -> char16_t {
        if (g == 1) return u'\u2588';
        if (g == 219) return u'\u263A';
        return static_cast<char16_t>(g < 128 ? g : 0xE000 + g);
    };
    std::string error;
    auto font = parse_psf_font(psf1_font(true, table), error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphs[219][0], 1);
    EXPECT_EQ(font->glyphs[1][0], 219);
    EXPECT_EQ(font->glyphs['A'][3], 'A');
}

TEST(WindowFont, Psf2AndBadFilesAreTold) {
    std::string psf2 = {'\x72', '\xb5', '\x4a', '\x86'};
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) psf2 += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le32(0), le32(32), le32(0), le32(256), le32(16), le32(16), le32(8);
    for (int g = 0; g < 256; ++g) psf2 += solid_glyph(static_cast<uint8_t>(255 - g));
    std::string error;
    auto font = parse_psf_font(psf2, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphs[0][0], 255);

    EXPECT_FALSE(parse_psf_font("not a font", error));
    EXPECT_EQ(error, "not a PSF font");
    EXPECT_FALSE(parse_psf_font(psf1_font(false).substr(0, 1000), error));
    EXPECT_EQ(error, "the font file is cut short");
    std::string tall = psf1_font(false);
    tall[3] = 14;
    EXPECT_FALSE(parse_psf_font(tall, error));
    EXPECT_EQ(error, "the font's characters are not 8 x 16");
}

TEST(WindowFont, LoadsGzipCompressedFiles) {
    auto path = std::filesystem::temp_directory_path() / "lm_window_font_test.psf.gz";
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    std::string bytes = psf1_font(false);
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    std::string error;
    auto font = load_psf_font(path.string(), error);
    std::filesystem::remove(path);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->glyphs[0x7E][8], 0x7E);
    EXPECT_FALSE(load_psf_font("/nonexistent/font.psf.gz", error));
}

// The font the window uses, when console-data is installed: CP437's shapes where they belong.
TEST(WindowFont, TheConsoleFontHasThePcShapes) {
    std::string error;
    auto font = load_psf_font(DEFAULT_FONT_PATH, error);
    if (!font) GTEST_SKIP() << error;
    for (int line = 0; line < 16; ++line) EXPECT_EQ(font->glyphs[219][line], 0xFF) << "full block, line " << line;
    for (int line = 0; line < 16; ++line) EXPECT_EQ(font->glyphs[' '][line], 0) << "blank, line " << line;
    for (int line = 0; line < 16; ++line) EXPECT_EQ(font->glyphs[0][line], 0) << "NUL shows blank";
    // The double lines: two bars of two pixels down every line (186), two full lines across (205).
    for (int line = 0; line < 16; ++line) EXPECT_EQ(font->glyphs[186][line], 0x36) << line;
    for (int line = 0; line < 16; ++line)
        EXPECT_EQ(font->glyphs[205][line], line == 5 || line == 7 ? 0xFF : 0) << line;
    // The lower half block (220): empty top, full bottom.
    EXPECT_EQ(font->glyphs[220][0], 0);
    EXPECT_EQ(font->glyphs[220][15], 0xFF);
}

class RasterTest : public ::testing::Test {
protected:
    RasterTest() {
        // Glyph 'X' lights the leftmost pixel of every line; every other glyph is blank.
        for (int line = 0; line < 16; ++line) font.glyphs['X'][line] = 0x80;
        cells.assign(25 * 80, Cell{' ', 0x07});
    }
    Rgb at(int x, int y) const { return rgb_of_pixel(raster.pixel(x, y)); }
    Cell& cell(int row, int col) { return cells[static_cast<size_t>(row - 1) * 80 + col - 1]; }

    BitmapFont font;
    ScreenRaster raster{font};
    std::vector<Cell> cells;
};

TEST_F(RasterTest, CellsInTheirVgaColours) {
    cell(1, 1) = Cell{'X', 0x1E};   // yellow on blue
    cell(25, 80) = Cell{'X', 0x4F}; // white on red
    raster.draw(cells, 25, RasterCursor{}, true, true);
    ASSERT_EQ(raster.width(), 640);
    ASSERT_EQ(raster.height(), 400);
    EXPECT_EQ(at(0, 0), (Rgb{0xFF, 0xFF, 0x55}));
    EXPECT_EQ(at(1, 0), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(at(632, 399), (Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(at(639, 384), (Rgb{0xAA, 0x00, 0x00}));
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 0}));
    EXPECT_EQ(vga_color(6), (Rgb{0xAA, 0x55, 0x00}));  // brown, not dark yellow
}

TEST_F(RasterTest, BlinkingTextShowsOnlyInTheOnPhase) {
    cell(2, 3) = Cell{'X', 0x80 | 0x1F};
    raster.draw(cells, 25, RasterCursor{}, true, true);
    EXPECT_EQ(at(16, 16), (Rgb{0xFF, 0xFF, 0xFF}));
    raster.draw(cells, 25, RasterCursor{}, false, true);
    EXPECT_EQ(at(16, 16), (Rgb{0x00, 0x00, 0xAA}));  // background only
}

TEST_F(RasterTest, CursorShapesAndBlink) {
    cell(5, 10) = Cell{' ', 0x1E};
    RasterCursor underline{true, 5, 10, 7, 7};
    raster.draw(cells, 25, underline, true, true);
    int x = 9 * 8, top = 4 * 16;
    EXPECT_EQ(at(x, top + 13), (Rgb{0x00, 0x00, 0xAA}));
    EXPECT_EQ(at(x, top + 14), (Rgb{0xFF, 0xFF, 0x55}));  // in the cell's text colour
    EXPECT_EQ(at(x + 7, top + 15), (Rgb{0xFF, 0xFF, 0x55}));
    RasterCursor block{true, 5, 10, 0, 7};
    raster.draw(cells, 25, block, true, true);
    EXPECT_EQ(at(x, top), (Rgb{0xFF, 0xFF, 0x55}));
    raster.draw(cells, 25, block, true, false);  // the cursor's off phase
    EXPECT_EQ(at(x, top), (Rgb{0x00, 0x00, 0xAA}));
    block.visible = false;
    raster.draw(cells, 25, block, true, true);
    EXPECT_EQ(at(x, top + 15), (Rgb{0x00, 0x00, 0xAA}));
}

TEST_F(RasterTest, FortyThreeRows) {
    cells.assign(43 * 80, Cell{'X', 0x02});
    raster.draw(cells, 43, RasterCursor{}, true, true);
    EXPECT_EQ(raster.height(), 688);
    EXPECT_EQ(at(0, 687), (Rgb{0x00, 0xAA, 0x00}));
}

TEST(WindowScale, LargestWholeFactorThatFits) {
    EXPECT_EQ(whole_scale(1440, 1080, 25), 2);
    EXPECT_EQ(whole_scale(1920, 1200, 25), 3);
    EXPECT_EQ(whole_scale(1920, 1200, 43), 1);
    EXPECT_EQ(whole_scale(3840, 2160, 43), 3);
    EXPECT_EQ(whole_scale(300, 200, 25), 1);  // never below 1
}

// A key press that the window takes from Xlib's queue itself (ahead of the close button's message,
// or left there when the display refused a request) gives the PC key that freeglut's callbacks give
// for the same press.
TEST(WindowKeys, KeyPressesReadFromXlibGiveWhatFreeglutGives) {
    struct Special {
        unsigned long keysym;
        int glut_key;
    };
    const Special specials[] = {
        {XK_F1, GLUT_KEY_F1},           {XK_F10, GLUT_KEY_F10},         {XK_F12, GLUT_KEY_F12},
        {XK_Left, GLUT_KEY_LEFT},       {XK_KP_Left, GLUT_KEY_LEFT},    {XK_Right, GLUT_KEY_RIGHT},
        {XK_KP_Up, GLUT_KEY_UP},        {XK_Down, GLUT_KEY_DOWN},       {XK_Prior, GLUT_KEY_PAGE_UP},
        {XK_KP_Next, GLUT_KEY_PAGE_DOWN}, {XK_Home, GLUT_KEY_HOME},     {XK_KP_End, GLUT_KEY_END},
        {XK_Insert, GLUT_KEY_INSERT},   {XK_KP_Delete, GLUT_KEY_DELETE},
    };
    struct Modifiers {
        unsigned x_state;
        int glut_modifiers;
    };
    const Modifiers modifiers[] = {{0, 0},
                                   {ShiftMask, GLUT_ACTIVE_SHIFT},
                                   {LockMask, GLUT_ACTIVE_SHIFT},
                                   {ControlMask, GLUT_ACTIVE_CTRL},
                                   {Mod1Mask, GLUT_ACTIVE_ALT},
                                   {Mod2Mask, 0},  // Num Lock
                                   {ControlMask | Mod1Mask, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_ALT}};
    for (const Modifiers& held : modifiers) {
        SCOPED_TRACE(held.x_state);
        for (const Special& special : specials)
            EXPECT_EQ(x_key_press_key("", special.keysym, held.x_state),
                      glut_special_key(special.glut_key, held.glut_modifiers))
                << special.keysym;
        for (unsigned char text : std::string("xQ\r\t\b\x1b\x7f\x01\xe9"))
            EXPECT_EQ(x_key_press_key(std::string(1, static_cast<char>(text)), NoSymbol, held.x_state),
                      glut_char_key(text, held.glut_modifiers))
                << int(text);
    }
    // The text counts before the key symbol; only the first character counts.
    EXPECT_EQ(x_key_press_key("\x7f", XK_Delete, 0), extended_key(83));
    EXPECT_EQ(x_key_press_key("\t", XK_ISO_Left_Tab, ShiftMask), extended_key(15));
    EXPECT_EQ(x_key_press_key("ab", XK_a, 0), "a");
    EXPECT_EQ(x_key_press_key("", XK_F5, ControlMask), extended_key(98));
    // Keys with neither text nor a PC key: none.
    for (unsigned long keysym : std::initializer_list<unsigned long>{XK_Shift_L, XK_Control_R, XK_Alt_L, XK_Num_Lock,
                                                                     XK_KP_Begin, XK_Delete, NoSymbol})
        EXPECT_EQ(x_key_press_key("", keysym, 0), "") << keysym;
}

// ---- the keys typed around the close button ----

// The close's answer asks whether to leave: "y" leaves, any other key goes back.
struct LeftThroughTheClose {};

// The window's side of a close, at each empty poll of the program as WindowFrontEnd takes what
// arrived: a look at it, and, while the machine's queue is empty, a rest in which the display may
// bring more, and a look again. Keys typed, the close button, more keys: those after the close all
// wait in the display's queue from the start, or come in the rest right after the close was asked,
// before the program has polled again.
class WindowClosedFrontEnd : public HeadlessFrontEnd {
public:
    WindowClosedFrontEnd(std::string before, std::string after, bool after_once_asked)
        : before_(std::move(before)), after_(std::move(after)), after_once_asked_(after_once_asked) {}

    void on_empty_poll(Machine& machine, long idle_polls) override {
        if (!started_) {
            started_ = true;
            type(before_);
            close_button_.pressed();
            if (!after_once_asked_) type(after_);
        }
        look(machine);
        if (machine.pending_keys() == 0) {
            if (after_once_asked_ && machine.close_pending()) {
                type(after_);
                after_once_asked_ = false;
            }
            look(machine);
        }
        HeadlessFrontEnd::on_empty_poll(machine, idle_polls);  // the keys used up end the run
    }

private:
    void type(const std::string& keys) {
        for (char key : keys) close_button_.add(std::string(1, key), typed_);
    }
    void look(Machine& machine) {
        close_button_.take_requests(machine, typed_);
        typed_.hand_over(machine);
    }

    std::string before_, after_;
    bool after_once_asked_;
    bool started_ = false;
    CloseButtonKeys close_button_;
    PendingKeys typed_;
};

// The keys typed before the close button go to the line the program is typing; those typed after
// it answer the close's question, and once the user went back, go to the line again.
TEST(WindowKeys, KeysTypedAfterTheCloseButtonReachTheCloseAnswer) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
        bool after_once_asked;
        const char* line;
        const char* answered;
        bool left;
    } cases[] = {
        {"all waiting at once", "ab", "y", false, "ab", "y", true},
        {"those after the close typed once it was asked", "ab", "y", true, "ab", "y", true},
        {"the user goes back and types on", "ab", "nc", false, "abc", "n", false},
        {"nothing typed before the close", "", "y", true, "", "y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowClosedFrontEnd front(c.before, c.after, c.after_once_asked);
        Machine machine(front);
        std::string line, answered;
        bool left = false;
        machine.set_close_answer([&] {
            const std::string key = machine.wait_key();
            answered += key;
            if (key == "y") throw LeftThroughTheClose{};
        });
        try {
            for (;;) line += machine.wait_key();
        } catch (const LeftThroughTheClose&) {
            left = true;
        } catch (const ScriptFinished&) {
            // every key was read, or the answer waited for one that never came
        }
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(answered, c.answered) << "the close's question did not get the keys typed after the close button";
        EXPECT_EQ(left, c.left);
    }
}

}  // namespace
}  // namespace lm
