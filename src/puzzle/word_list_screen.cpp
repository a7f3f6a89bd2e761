/*
 * Draws the word-list editing screen in layers. draw_word_list_screen lays down the frame,
 * dividers, headings and names row; show_word_page fills the 15 numbered lines; show_editor_keys
 * and show_wp_keys put one of two four-row legends into the message area. All of them work from
 * the same fixed rows and columns, so a divider drawn by one routine meets a joint drawn by
 * another. Colours switch between screen and field colours around the names row and the page
 * label.
 */
#include "puzzle/word_list_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {

namespace {

constexpr int NAME_SLOT_WIDTH = 18;
constexpr std::array<int, 4> NAME_SLOT_COLUMNS = {2, 22, 42, 62};
constexpr int PAGE_LABEL_COLUMN = 65;
constexpr int HEADING_ROW = 3;
constexpr int DIVIDER_ROW = 4;
constexpr int MESSAGE_TOP_ROW = 20;
constexpr int LEGEND_FIRST_ROW = 21;
constexpr int FRAME_BOTTOM_ROW = 25;
constexpr int NUMBER_DIVIDER_COLUMN = 4;
constexpr int CLUE_DIVIDER_COLUMN = 25;
// 5 + 15 - 1 = 19, the row just above the message area's top line.
constexpr int LAST_LINE_ROW = FIRST_WORD_ROW + WORDS_PER_PAGE - 1;

const std::string CLUE_HEADING = "Clue (If no clue is typed then hidden word is used.)";

void draw_divider_lines() {
    // A joint at column 1, 78 lines, and a joint at column 80 fill the 80 columns.
    print_at(DIVIDER_ROW, 1, DOUBLE_VERTICAL_SINGLE_RIGHT + std::string(78, SINGLE_HORIZONTAL) +
                                 DOUBLE_VERTICAL_SINGLE_LEFT);
    print_at(MESSAGE_TOP_ROW, 1, DOUBLE_VERTICAL_DOUBLE_RIGHT + std::string(78, DOUBLE_HORIZONTAL) +
                                     DOUBLE_VERTICAL_DOUBLE_LEFT);
    print_at(DIVIDER_ROW, NUMBER_DIVIDER_COLUMN, SINGLE_DOWN_TEE);
    print_at(MESSAGE_TOP_ROW, NUMBER_DIVIDER_COLUMN, DOUBLE_HORIZONTAL_SINGLE_UP);
    for (int row = FIRST_WORD_ROW; row <= LAST_LINE_ROW; ++row) print_at(row, NUMBER_DIVIDER_COLUMN, SINGLE_VERTICAL);
    // This run passes through the divider row and leaves a plain vertical at column 25 there; the
    // cross drawn below replaces it, so it must come after this loop.
    for (int row = HEADING_ROW; row <= LAST_LINE_ROW; ++row) print_at(row, CLUE_DIVIDER_COLUMN, SINGLE_VERTICAL);
    // The clue divider's top end sits one row above the heading row where its vertical starts.
    print_at(2, CLUE_DIVIDER_COLUMN, DOUBLE_HORIZONTAL_SINGLE_DOWN);
    print_at(MESSAGE_TOP_ROW, CLUE_DIVIDER_COLUMN, DOUBLE_HORIZONTAL_SINGLE_UP);
    print_at(DIVIDER_ROW, CLUE_DIVIDER_COLUMN, SINGLE_CROSS);
}

void draw_names_row(const HeaderNames& header_names) {
    // All four slots are blanked first, so that a shorter name leaves no letters of a longer one
    // behind.
    for (int col : NAME_SLOT_COLUMNS) print_at(1, col, std::string(NAME_SLOT_WIDTH, ' '));
    // Slot name - 1 for each name index, so the first index takes column 2.
    for (int name = HEADER_FILE_NAME; name <= HEADER_PUZZLE_NAME; ++name)
        print_at(1, NAME_SLOT_COLUMNS[name - 1], centred_slot_name(header_names[name]));
    // show_word_page later rewrites only the first six characters ("Page N"), so " of 4" stays.
    print_at(1, PAGE_LABEL_COLUMN, "Page 1 of 4");
}

// One legend: three parts a row, the first two padded to part_width, each followed by a divider;
// the dividers are joined to the double lines above and below the message area.
struct Legend {
    int part_width;
    std::array<std::array<const char*, 3>, 4> rows;
};

const Legend EDITOR_KEYS = {26,
                            {{{"[F1] = Help", "[F5] = Make & print puzzle", " [F9] = Erase entry"},
                              {"[F2] = Spell check / Dict.", "[F6] = Print word list", "[F10] = Restore entry"},
                              {"[F3] = Swap Hidden / Clues", "[F7] = Enter course name", "[TAB] = Show WP keys"},
                              {"[F4] = Load new puzzle", "[F8] = Enter puzzle name", "[ESC] = New file / Quit"}}}};

const Legend WP_KEYS = {25,
                        {{{"PG UP  Previous page", "ENTER      Change column", "TAB  Display function keys"},
                          {"PG DN  Next page", "DELETE     Remove letter", "ALT/F1  Clear whole puzzle"},
                          {"HOME   Beginning of text", "BACKSPACE  Remove letter", "F1   Help"},
                          {"END    End of text", "INSERT     Add text", "ESC  New file / Quit"}}}};

// The word last picked in the dictionary, bracketed into the bottom line under each half.
void show_picked_word(const std::string& picked_word) {
    if (picked_word.empty()) return;
    // Integer half of the word's length, e.g. 2 for a five-letter word, which then starts at
    // columns 13 and 53.
    const int half = static_cast<int>(picked_word.size()) / 2;
    print_at(FRAME_BOTTOM_ROW, 15 - half,
             SINGLE_VERTICAL_DOUBLE_LEFT + ("[F11] = " + picked_word) + SINGLE_VERTICAL_DOUBLE_RIGHT);
    print_at(FRAME_BOTTOM_ROW, 55 - half,
             SINGLE_VERTICAL_DOUBLE_LEFT + ("[F12] = " + upper_ascii(picked_word)) + SINGLE_VERTICAL_DOUBLE_RIGHT);
}

void show_legend(const SharedState& state, const Legend& legend) {
    for (int i = 0; i < 4; ++i) {
        const auto& parts = legend.rows[static_cast<size_t>(i)];
        // The first two parts are padded to the width so the dividers line up; the third is
        // printed as it stands.
        print_at(LEGEND_FIRST_ROW + i, 2,
                 fitted(parts[0], legend.part_width) + SINGLE_VERTICAL + fitted(parts[1], legend.part_width) +
                     SINGLE_VERTICAL + parts[2]);
    }
    // With width 26 the dividers fall on columns 28 and 55; with 25, on 27 and 53.
    const int first_divider = 2 + legend.part_width;
    const int second_divider = first_divider + 1 + legend.part_width;
    for (int col : {first_divider, second_divider}) {
        print_at(MESSAGE_TOP_ROW, col, DOUBLE_HORIZONTAL_SINGLE_DOWN);
        print_at(FRAME_BOTTOM_ROW, col, DOUBLE_HORIZONTAL_SINGLE_UP);
    }
    // Nothing is drawn on row 25 when no word has been picked.
    show_picked_word(state.picked_word);
}

}  // namespace

// A name that could not come from the name fields is cut so that it stays inside its slot.
std::string centred_slot_name(const std::string& name) {
    // Blanks are trimmed before the cut, so a name padded with blanks keeps its letters.
    const std::string shown = trim_blanks(name).substr(0, NAME_SLOT_WIDTH);
    // For a seven-letter name, 9 - 3 = 6 leading blanks; an 18-letter name gets none.
    const int lead = NAME_SLOT_WIDTH / 2 - static_cast<int>(shown.size()) / 2;
    return blanks(lead) + shown;
}

void draw_word_list_screen(const SharedState& state, const HeaderNames& header_names) {
    set_screen_colors(state);
    screen_cls();
    draw_double_box(1, 2, 80, 24);
    draw_divider_lines();
    print_at(HEADING_ROW, 9, "Hidden words");
    print_at(HEADING_ROW, 27, CLUE_HEADING);
    set_field_colors(state);
    draw_names_row(header_names);
}

void show_word_page(const SharedState& state, int page, const WordList& word_list) {
    for (int i = 1; i <= WORDS_PER_PAGE; ++i) {
        const int line = page * WORDS_PER_PAGE + i;
        // Numbers below 10 get a leading blank so every number fills columns 2 and 3, just before
        // the divider at column 4.
        const std::string number = (line < 10 ? " " : "") + std::to_string(line);
        // Rows 5 to 19; the hidden word starts at column 5 and the clue at column 26, right after
        // the dividers at columns 4 and 25.
        print_at(i + FIRST_WORD_ROW - 1, 2,
                 number + SINGLE_VERTICAL + fitted(word_list[line][WORD_COLUMN_HIDDEN], HIDDEN_WORD_WIDTH) +
                     SINGLE_VERTICAL + fitted(word_list[line][WORD_COLUMN_CLUE], CLUE_WIDTH));
    }
    set_field_colors(state);
    // The label goes in field colours, like the rest of row 1, before the screen colours come
    // back.
    print_at(1, PAGE_LABEL_COLUMN, "Page " + std::to_string(page + 1));
    set_screen_colors(state);
}

void show_column_headings() {
    // The leading blank at column 8 clears that cell while the text still lands where
    // draw_word_list_screen put it at column 9.
    print_at(HEADING_ROW, 8, " Hidden words");
    print_at(HEADING_ROW, 27, CLUE_HEADING);
}

void show_editor_keys(const SharedState& state) { show_legend(state, EDITOR_KEYS); }

void show_wp_keys(const SharedState& state) { show_legend(state, WP_KEYS); }

}  // namespace lm
