/*
 * Tests how help topic text becomes screen lines and how the help viewer draws and answers keys.
 * layout_help_topic is checked on its own: '~' closes a paragraph, '^' closes the last one, and
 * each paragraph gets a closing blank and is broken into lines of at most 61 characters. The
 * fixture feeds a key script to show_help and compares rows, attributes, cursor and page state. It
 * builds the expected frame with window_row and frame_line and the expected topic text from the
 * topic's text-table section.
 */
#include "kit/help_viewer.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp437.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

std::string repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// ---- paragraph layout ----------------------------------------------------------------------------

TEST(HelpLayout, ParagraphsBecomeLinesEndingInTheirClosingBlank) {
    // The empty paragraph between "~~" becomes a lone blank line, and leading blanks are kept.
    EXPECT_EQ(layout_help_topic("   Title~First paragraph.~~  Second.^"),
              (std::vector<std::string>{"   Title ", "First paragraph. ", " ", "  Second. "}));
}

TEST(HelpLayout, LongParagraphBreaksAfterTheLastBlankWithin61) {
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "letter ";  // 84 characters, ending in a blank
    paragraph.pop_back();
    auto lines = layout_help_topic("T~" + paragraph + "^");
    ASSERT_EQ(lines.size(), 3u);
    // Eight words and their blanks take 56 characters; the ninth would end in column 63.
    EXPECT_EQ(lines[1], repeat("letter ", 8));
    EXPECT_EQ(lines[2], repeat("letter ", 4));
}

TEST(HelpLayout, ParagraphOf61CharactersIsOneLine) {
    std::string paragraph = std::string(30, 'a') + " " + std::string(29, 'b');  // 60 + closing blank
    auto lines = layout_help_topic(paragraph + "^");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 61u);
}

TEST(HelpLayout, RunWithoutBlanksIsCutAtTheFullWidth) {
    // The 70 'z' plus the closing blank make 71 characters with no blank in the first 61. The
    // first line is therefore a hard cut of 61, and the other 9 keep the closing blank.
    auto lines = layout_help_topic(std::string(70, 'z') + "^");
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(61, 'z'), std::string(9, 'z') + " "}));
}

TEST(HelpLayout, ShortRemainderWithCharactersIsKept) {
    // The cut falls on the blank in column 60; "ab" and the closing blank remain.
    auto lines = layout_help_topic(std::string(59, 'x') + " ab^");
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(59, 'x') + " ", "ab "}));
}

TEST(HelpLayout, TextWithoutMarksLaysOutNothingAndLinesAreCapped) {
    EXPECT_TRUE(layout_help_topic("no marks at all").empty());
    EXPECT_EQ(layout_help_topic("one~trailing words without a mark"), (std::vector<std::string>{"one "}));
    // Forty '~' and a '^' make 41 one-blank paragraphs; the result is held to HELP_LINE_CAPACITY
    // lines.
    EXPECT_EQ(layout_help_topic(repeat("~", 40) + "^").size(), static_cast<size_t>(HELP_LINE_CAPACITY));
}

// ---- the help screen -----------------------------------------------------------------------------

const char* const TOPIC_NAMES[HELP_TOPIC_COUNT] = {
    "Choose file",     "Choose puzzle",          "Clues",        "Copy software",
    "Grading",         "Grid map functions",     "Grid mapping", "Grid map and Size",
    "Hidden words",    "HTML / Internet",        "Instructions", "Old files",
    "Print columns",   "Printer does not print", "Prints weird", "Puzzle size",
    "Saving data",     "Screen size / Mouse cursor", "Spell check/Dict.", "**WARNING!**",
};

class HelpViewerTest : public test::ConsoleTest {
protected:
    HelpViewerTest() { state.color_display = 1; }

    // Queues the key script and runs show_help over it. A script that leaves help with ESC at the
    // menu returns true; one that ends with the viewer still open returns false.
    bool help(const std::string& script, int background = 1) {
        keys(script);
        return run([&] { show_help(state, background); });
    }

    // A window row over a blank caller's screen: columns 8 and 71 hold the frame.
    static std::string window_row(const std::string& inside_62) {
        return std::string(7, ' ') + "║" + padded(inside_62, 62) + "║";
    }

    // For "╡Choose help topic.╞" at column 29, 20 '═' come before the 20-glyph caption and 62 - 40
    // = 22 come after it.
    static std::string frame_line(const std::string& left, const std::string& caption, int caption_column,
                                  const std::string& right) {
        // Columns 9 .. 70 hold the line with the caption at caption_column.
        std::string line = repeat("═", caption_column - 9) + caption;
        // Counted in CP437 glyphs, because each box-drawing character is several bytes in UTF-8
        // but fills one screen cell.
        int used = caption_column - 9 + static_cast<int>(cp437_length(caption));
        return std::string(7, ' ') + left + line + repeat("═", 62 - used) + right;
    }

    static size_t cp437_length(const std::string& utf8) { return utf8_to_cp437(utf8)->size(); }

    // Lays out the topic's own text-table section, giving the lines the viewer should show for it.
    std::vector<std::string> topic_lines(int topic) {
        TextTableReader reader;
        return layout_help_topic(read_help_topic_text(reader, help_topic_section(topic)));
    }

    SharedState state;
};

TEST_F(HelpViewerTest, MenuIsDrawnInAFramedWindowWithShadow) {
    EXPECT_FALSE(help(""));
    EXPECT_EQ(machine.visible_page(), 3);
    EXPECT_EQ(row(2), frame_line("╔", "╡Choose help topic.╞", 29, "╗"));
    // Topic k is lettered 64 + k ('A' for 1) and drawn on row k + 2, 19 blanks inside the frame.
    for (int k = 1; k <= HELP_TOPIC_COUNT; ++k) {
        SCOPED_TRACE(k);
        std::string entry = std::string(1, static_cast<char>(64 + k)) + ". " + TOPIC_NAMES[k - 1];
        EXPECT_EQ(row(k + 2), window_row(std::string(19, ' ') + entry));
    }
    EXPECT_EQ(row(23), window_row(""));
    EXPECT_EQ(row(24), frame_line("╚", "╡[ESC] = Quit help.╞", 29, "╝"));
    EXPECT_EQ(row(25), std::string(8, ' ') + repeat("▀", 65));
    // Attributes are text-mode bytes with the background in the high nibble. 0x6F covers the
    // window from column 7 to 72, while column 73 of row 2 keeps the caller's 0x07.
    EXPECT_EQ(attr_at(2, 7), 0x6F);
    EXPECT_EQ(attr_at(12, 40), 0x6F);
    EXPECT_EQ(attr_at(24, 72), 0x6F);
    EXPECT_EQ(attr_at(2, 73), 0x07);  // the caller's screen
    // Masking with 0xF0 checks only the background, which the right-hand shadow turns black.
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(attr_at(r, 73) & 0xF0, 0x00);
    EXPECT_EQ(attr_at(25, 9), 0x10);
    EXPECT_EQ(attr_at(25, 73), 0x10);
    EXPECT_EQ(attr_at(25, 8), 0x07);
}

TEST_F(HelpViewerTest, BlackAndWhiteWindowHasNoShadow) {
    state.color_display = 0;
    EXPECT_FALSE(help("", 7));
    EXPECT_EQ(attr_at(12, 40), 0x07);
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(attr_at(25, 9), 0x07);
    EXPECT_EQ(text_at(10, 73, 1), " ");
}

TEST_F(HelpViewerTest, TopicIsLaidOutInTheWindow) {
    EXPECT_FALSE(help("\"b\""));
    std::vector<std::string> lines = topic_lines(HELP_TOPIC_CHOOSE_PUZZLE);
    ASSERT_FALSE(lines.empty());
    ASSERT_LE(lines.size(), static_cast<size_t>(HELP_TEXT_LINES));
    EXPECT_EQ(row(2), "       ╔" + repeat("═", 62) + "╗");
    EXPECT_EQ(row(24), frame_line("╚", "╡Press any key to return to help menu.╞", 21, "╝"));
    // Rows 3 to 23 hold the topic lines in order. Column 9 is blank, the text is padded to 61
    // columns from column 10, and rows past the last line are blank.
    for (int r = 3; r <= 23; ++r) {
        SCOPED_TRACE(r);
        size_t i = static_cast<size_t>(r - 3);
        std::string expected = i < lines.size() ? lines[i] : std::string();
        EXPECT_EQ(text_at(r, 9, 1), " ");
        // Laid-out lines are CP437 bytes while screen text is read back as UTF-8, hence the
        // conversion.
        EXPECT_EQ(text_at(r, 10, 61), cp437_to_utf8(padded(expected, 61)));
    }
    EXPECT_FALSE(machine.cursor_shape().visible);
}

TEST_F(HelpViewerTest, OtherKeysInTheMenuChangeNothing) {
    // '@' and '[' sit just before 'A' and just after 'Z', so they pick no topic, nor do '1', UP,
    // F1 or CTRL+LEFT.
    EXPECT_FALSE(help("\"1[@\" UP F1 CTRL+LEFT"));
    EXPECT_EQ(row(2), frame_line("╔", "╡Choose help topic.╞", 29, "╗"));
    EXPECT_EQ(row(3), window_row(std::string(19, ' ') + "A. Choose file"));
    EXPECT_EQ(row(24), frame_line("╚", "╡[ESC] = Quit help.╞", 29, "╝"));
}

TEST_F(HelpViewerTest, EscapeOnATopicGoesBackToTheMenu) {
    EXPECT_FALSE(help("\"C\" ESC"));
    EXPECT_EQ(row(2), frame_line("╔", "╡Choose help topic.╞", 29, "╗"));
    EXPECT_EQ(row(3), window_row(std::string(19, ' ') + "A. Choose file"));
    EXPECT_EQ(row(24), frame_line("╚", "╡[ESC] = Quit help.╞", 29, "╝"));
}

TEST_F(HelpViewerTest, LeavingShowsTheCallersPageExactlyAsItWas) {
    ASSERT_TRUE(run([] {
        screen_color(14, 1);
        for (int r = 1; r <= 24; ++r) {
            screen_locate(r, 1);
            // Each row ends in 60 CP437 shade characters 176 + r % 3, so row 5 gets 178, drawn as
            // '▓'.
            screen_print("row " + std::to_string(r) + std::string(60, static_cast<char>(176 + r % 3)));
        }
        screen_color(10, 2);
        screen_locate(12, 34);
    }));
    const Page before = machine.page(0);
    ASSERT_TRUE(help("\"C\" ESC ESC"));
    const Page& after = machine.page(0);
    // Page 0 must come back cell for cell, with its cursor, colours, visible and active page and
    // the 1-to-25 view window as before.
    EXPECT_TRUE(after.cells == before.cells);
    EXPECT_EQ(after.cursor_row, 12);
    EXPECT_EQ(after.cursor_col, 34);
    EXPECT_EQ(after.fg, 10);
    EXPECT_EQ(after.bg, 2);
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(machine.active_page(), 0);
    EXPECT_EQ(machine.view_top(), 1);
    EXPECT_EQ(machine.view_bottom(), 25);
    EXPECT_EQ(row(5), "row 5" + repeat("▓", 60));
    EXPECT_FALSE(machine.cursor_shape().visible);  // switched off by the topic
}

TEST_F(HelpViewerTest, ScreenTopicTogglesFullScreenAndMouseCursor) {
    // R is topic 18, Screen size / Mouse cursor. F1 switches full screen on, F4 hides the mouse,
    // F1 switches full screen off, and the viewer stays on the topic throughout.
    EXPECT_FALSE(help("\"R\" F1 F4 F1"));
    EXPECT_EQ(state.full_screen, 0);
    EXPECT_EQ(state.mouse_hidden, 1);
    EXPECT_EQ(front.log(), (std::vector<std::string>{"fullscreen 1", "mouse hide", "fullscreen 0"}));
    EXPECT_FALSE(machine.fullscreen());
    EXPECT_TRUE(machine.mouse_hidden());
    EXPECT_EQ(row(24), frame_line("╚", "╡Press any key to return to help menu.╞", 21, "╝"));
    EXPECT_EQ(text_at(3, 10, 61), cp437_to_utf8(padded(topic_lines(HELP_TOPIC_SCREEN_MOUSE).at(0), 61)));

    // On any other topic F1 and F4 go back to the menu like any other key.
    EXPECT_FALSE(help("\"A\" F4"));
    EXPECT_EQ(state.mouse_hidden, 1);
    EXPECT_EQ(row(2), frame_line("╔", "╡Choose help topic.╞", 29, "╗"));
    EXPECT_EQ(front.log().size(), 3u);
}

}  // namespace
}  // namespace lm
