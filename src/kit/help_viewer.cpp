/*
 * Shows a help window. The caller's page 0 is copied to page 3 and the window is drawn there, then
 * the menu and the chosen topic alternate until ESC, and page 0 is shown again. A topic's text is
 * read item by item from its text table section until the end mark, then broken into paragraphs
 * and lines. help_topic_section, read_help_topic_text and layout_help_topic do not touch the
 * screen.
 */
#include "kit/help_viewer.h"

#include <algorithm>
#include <array>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int MAIN_PAGE = 0;
constexpr int HELP_PAGE = 3;

// Window geometry: blanked over rows 2-24, columns 7-72, framed over columns 8-71.
constexpr int WINDOW_TOP = 2;
constexpr int WINDOW_BOTTOM = 24;
constexpr int WINDOW_LEFT = 7;
constexpr int WINDOW_RIGHT = 72;
constexpr int FRAME_COLUMN = 8;
constexpr int FRAME_WIDTH = 64;
constexpr int FRAME_HEIGHT = 23;
constexpr int SHADOW_COLUMN = 73;
constexpr int SHADOW_ROW = 25;
constexpr int BOTTOM_SHADOW_COLUMN = 9;
constexpr int BOTTOM_SHADOW_WIDTH = 65;
constexpr int MENU_LEFT = 9;
constexpr int MENU_WIDTH = 62;
constexpr int MENU_COLUMN = 28;
constexpr int TEXT_COLUMN = 10;
constexpr int TEXT_WIDTH = 60;
constexpr int TEXT_TOP = 3;
constexpr int MENU_CAPTION_COLUMN = 29;
constexpr int TOPIC_CAPTION_COLUMN = 21;

// The order must follow HelpTopic: topic k uses element k - 1, so menu letter A picks the first
// section and T the twentieth.
constexpr std::array<TextSection, HELP_TOPIC_COUNT> TOPIC_SECTIONS = {
    TEXT_HELP_CHOOSE_FILE,    TEXT_HELP_CHOOSE_PUZZLE, TEXT_HELP_CLUES,         TEXT_HELP_COPY_SOFTWARE,
    TEXT_HELP_GRADING,        TEXT_HELP_GRID_MAP_KEYS, TEXT_HELP_GRID_MAPPING,  TEXT_HELP_GRID_MAP_SIZE,
    TEXT_HELP_HIDDEN_WORDS,   TEXT_HELP_HTML,          TEXT_HELP_INSTRUCTIONS,  TEXT_HELP_OLD_FILES,
    TEXT_HELP_PRINT_COLUMNS,  TEXT_HELP_PRINTER_SILENT, TEXT_HELP_PRINTS_WEIRD, TEXT_HELP_PUZZLE_SIZE,
    TEXT_HELP_SAVING_DATA,    TEXT_HELP_SCREEN_MOUSE,  TEXT_HELP_SPELL_CHECK,   TEXT_HELP_WARNING,
};

void print_caption(int row, int column, const std::string& caption) {
    // The joiner characters on each side set the caption into the frame's double line.
    print_at(row, column, SINGLE_VERTICAL_DOUBLE_LEFT + caption + SINGLE_VERTICAL_DOUBLE_RIGHT);
}

// Covers a caption in the frame's top or bottom line with the line again.
void remove_caption(int row) {
    print_at(row, TEXT_COLUMN, std::string(TEXT_WIDTH, DOUBLE_HORIZONTAL));
    screen_locate(std::nullopt, std::nullopt, false);
}

std::string read_key() {
    std::string pressed;
    // Polls until a key comes, so callers may always read pressed[0].
    while ((pressed = key_inkey()).empty()) {
    }
    return pressed;
}

class HelpViewer {
public:
    HelpViewer(SharedState& state, int background)
        : state_(state), background_(background), colour_(in_color(state)) {}

    void run() {
        open_window();
        while (int topic = choose_topic()) show_topic(topic);
        leave();
    }

private:
    void window_colours() { use_colors(state_, 15, HELP_WINDOW_BACKGROUND); }

    // The window is drawn over a copy of the caller's screen on a page that is shown only once
    // it is complete; the caller's page is never touched.
    void open_window() {
        screen_pcopy(MAIN_PAGE, HELP_PAGE);
        screen_mode(HELP_PAGE, MAIN_PAGE);
        window_colours();
        for (int r = WINDOW_TOP; r <= WINDOW_BOTTOM; ++r)
            print_at(r, WINDOW_LEFT, blanks(WINDOW_RIGHT - WINDOW_LEFT + 1));
        if (colour_) draw_shadow();
        // draw_shadow leaves its own colours in force, so the window colours are set again before
        // the frame is drawn.
        window_colours();
        draw_double_box(FRAME_COLUMN, WINDOW_TOP, FRAME_WIDTH, FRAME_HEIGHT);
        screen_mode(HELP_PAGE, HELP_PAGE);
    }

    void draw_shadow() {
        screen_color(std::nullopt, 0);
        // A black background in column 73 from row 3 down, plus black upper half blocks on the
        // caller's background in row 25, makes a shadow to the right of and below the frame.
        for (int r = WINDOW_TOP + 1; r <= WINDOW_BOTTOM; ++r) print_at(r, SHADOW_COLUMN, " ");
        screen_color(0, background_);
        print_at(SHADOW_ROW, BOTTOM_SHADOW_COLUMN, std::string(BOTTOM_SHADOW_WIDTH, UPPER_HALF_BLOCK));
    }

    // Draws the menu and returns the chosen topic, or 0 for ESC.
    int choose_topic() {
        window_colours();
        for (int r = TEXT_TOP; r <= WINDOW_BOTTOM - 1; ++r) print_at(r, MENU_LEFT, blanks(MENU_WIDTH));
        print_caption(WINDOW_TOP, MENU_CAPTION_COLUMN, "Choose help topic.");
        state_.text_table.restore(TEXT_HELP_TOPICS);
        // Only the topics that have a section of their own can be offered.
        topic_count_ = std::clamp<int>(state_.text_table.read_number(), 0, HELP_TOPIC_COUNT);
        for (int k = 1; k <= topic_count_; ++k) {
            std::string name = state_.text_table.read_text();
            // Topic k goes on row k + 2 with letter code 64 + k: topic 1 is "A." on row 3, and
            // topic 20 is "T." on row 22.
            print_at(k + 2, MENU_COLUMN, std::string(1, static_cast<char>(64 + k)) + ". " + name);
        }
        print_caption(WINDOW_BOTTOM, MENU_CAPTION_COLUMN, "[ESC] = Quit help.");
        for (;;) {
            std::string pressed = read_key();
            // An extended key starts with a NUL, which gives topic -64 and is ignored like any
            // other key that is not a listed letter.
            unsigned char c = static_cast<unsigned char>(pressed[0]);
            if (c == KEY_ESC) return 0;
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
            int topic = c - 64;
            if (topic >= 1 && topic <= topic_count_) return topic;
        }
    }

    void show_topic(int topic) {
        // Clears only the menu's rows. choose_topic blanks the whole area again when the menu
        // returns.
        for (int r = TEXT_TOP; r <= topic_count_ + 2; ++r) print_at(r, TEXT_COLUMN, blanks(TEXT_WIDTH));
        remove_caption(WINDOW_TOP);
        print_caption(WINDOW_BOTTOM, TOPIC_CAPTION_COLUMN, "Press any key to return to help menu.");
        std::string text = read_help_topic_text(state_.text_table, help_topic_section(topic));
        std::vector<std::string> lines = layout_help_topic(text);
        // At most 21 lines fit, rows 3 to 23, although the layout may give up to 30.
        for (int i = 0; i < static_cast<int>(lines.size()) && i < HELP_TEXT_LINES; ++i)
            print_at(TEXT_TOP + i, TEXT_COLUMN, lines[i]);
        for (;;) {
            std::string pressed = read_key();
            // Only on the screen and mouse topic do F1 and F4 act as toggles and keep the topic
            // shown. An extended key comes as a NUL and its scan code, and adding
            // EXTENDED_KEY_OFFSET turns it into the codes of key_codes.h. Any other key returns to
            // the menu.
            if (topic == HELP_TOPIC_SCREEN_MOUSE && pressed[0] == '\0' && pressed.size() > 1) {
                const int key = EXTENDED_KEY_OFFSET + static_cast<unsigned char>(pressed[1]);
                if (key == KEY_F1) {
                    toggle_full_screen();
                    continue;
                }
                if (key == KEY_F4) {
                    toggle_mouse_cursor();
                    continue;
                }
            }
            break;
        }
        remove_caption(WINDOW_BOTTOM);
    }

    void toggle_full_screen() {
        // 1 - x switches between 0 and 1.
        state_.full_screen = static_cast<int16_t>(1 - state_.full_screen);
        screen_fullscreen(state_.full_screen == 1);
    }

    void toggle_mouse_cursor() {
        state_.mouse_hidden = static_cast<int16_t>(1 - state_.mouse_hidden);
        if (state_.mouse_hidden == 1)
            screen_mouse_hide();
        else
            screen_mouse_show();
    }

    void leave() {
        // Page 0 was never drawn on, so making it active and visible again brings back the
        // caller's screen as it was.
        screen_mode(MAIN_PAGE, MAIN_PAGE);
        screen_view_print();
    }

    SharedState& state_;
    const int background_;
    const bool colour_;
    int topic_count_ = 0;
};

// Breaks one paragraph (with its closing blank) into lines: each line ends after the last blank
// that fits, or is cut at the full width when no blank past the second character fits.
void layout_paragraph(std::string paragraph, int width, std::vector<std::string>& lines) {
    // A width below 1 is taken as 1, so each pass removes at least one character and the loop
    // ends.
    const size_t full = static_cast<size_t>(std::max(1, width));
    // The capacity counts every line already in the shared vector, including lines from earlier
    // paragraphs.
    while (!paragraph.empty() && lines.size() < static_cast<size_t>(HELP_LINE_CAPACITY)) {
        const size_t w = paragraph.size() < full ? paragraph.size() : full;
        // Finds the last blank among the first w characters. Example: with width 61, a
        // 100-character paragraph and its last such blank at index 57, the first line is 58
        // characters long, blank included.
        const size_t blank = paragraph.find_last_of(' ', w - 1);
        // A blank at index 0 or 1 would give a line of one or two characters, so the text is cut
        // at w instead.
        const size_t cut = (blank == std::string::npos || blank < 2) ? w : blank + 1;
        lines.push_back(paragraph.substr(0, cut));
        paragraph.erase(0, cut);
        // A short remainder is the paragraph's closing blank; it is dropped only when it holds
        // nothing else, so no character of the text is lost.
        if (paragraph.size() < 4 && is_blank_text(paragraph)) break;
    }
}

}  // namespace

void show_help(SharedState& state, int background) { HelpViewer(state, background).run(); }

TextSection help_topic_section(int topic) {
    // Out-of-range topics are clamped: 0 shows the first section and 25 shows the last.
    return TOPIC_SECTIONS[static_cast<size_t>(std::clamp(topic, 1, HELP_TOPIC_COUNT) - 1)];
}

std::string read_help_topic_text(TextTableReader& reader, TextSection section, int* items_read) {
    reader.restore(section);
    std::string text;
    int items = 0;
    // The item holding the end mark is included. If the mark is in the third item, items is 3.
    // Without a mark, reading stops after 50 items.
    while (text.find(HELP_END_MARK) == std::string::npos && items < HELP_TOPIC_MAX_ITEMS) {
        text += reader.read_text();
        ++items;
    }
    if (items_read) *items_read = items;
    return text;
}

std::vector<std::string> layout_help_topic(const std::string& joined_text, int width) {
    std::vector<std::string> lines;
    std::string rest = joined_text;
    while (lines.size() < static_cast<size_t>(HELP_LINE_CAPACITY)) {
        // A paragraph mark is taken before the end mark, so "One~Two^" gives the paragraphs "One "
        // and "Two ". Text after the last mark is dropped.
        size_t mark = rest.find(HELP_PARAGRAPH_MARK);
        if (mark == std::string::npos) mark = rest.find(HELP_END_MARK);
        if (mark == std::string::npos) break;
        // The added blank lets the paragraph's last word end on a blank like the others.
        layout_paragraph(rest.substr(0, mark) + " ", width, lines);
        // mark + 1 also removes the mark itself.
        rest.erase(0, mark + 1);
    }
    return lines;
}

}  // namespace lm
