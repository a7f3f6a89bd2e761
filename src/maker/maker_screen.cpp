/*
 * Draws the maker's screen: the framed grid, the progress panels on the right, each word's
 * announcement and each grid cell as it is set. set_up_maker_screen must come first, because it
 * fixes cell_width, screen_rows, frame_top, grid_left and frame_pad, and draw_grid_cell uses
 * these. A grid wider or taller than 25 asks for 43 rows with one column per cell. If that is
 * refused, a clipped layout shows only the top 25 grid rows. Both setups clear the screen, reseed
 * the random generator from the clock and set the slow pacing delays.
 */
#include "maker/maker_screen.h"

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/error_hook.h"

namespace lm {
namespace {

constexpr int NORMAL_ROWS = 25;
constexpr int TALL_ROWS = 43;
constexpr int WIDEST_ON_NORMAL_ROWS = 25;  // a grid wider or taller than this needs 43 rows

// Colours of the colour display.
constexpr int WHITE = 15;
constexpr int GREY = 7;
constexpr int DARK_GREY = 8;
constexpr int BLUE = 1;
constexpr int BROWN = 6;
constexpr int MAGENTA = 5;

// These are in seconds, the lengths that pace waits after each letter and each word.
constexpr float SLOW_LETTER_DELAY = 0.02f;
constexpr float SLOW_WORD_DELAY = 1.0f;

// The progress boxes: panels at column 54, boxes one column inside.
constexpr int PANEL_COLUMN = 54;
constexpr int PANEL_WIDTH = 24;
constexpr int BOX_INSIDE_COLUMN = 56;
constexpr int BOX_INSIDE_WIDTH = 20;
constexpr int UPPER_BOX_ROW = 2;
constexpr int LOWER_BOX_ROW = 20;
constexpr int PROGRESS_BOX_HEIGHT = 5;
constexpr int NO_ROOM_BOX_HEIGHT = 9;

// A panel on the right: in colour with white text on it, and the double box that frames it in
// either set.
void draw_panel_box(const SharedState& state, int row, int height, int panel_color) {
    draw_framed_panel(state, PANEL_COLUMN, row, PANEL_WIDTH, height, panel_color);
}

void reseed_and_set_pacing(const ProgramState& state, MakerState& maker) {
    // The seed comes from the clock, so each run gives a different puzzle.
    rnd_randomize(clock_timer());
    // Only the slow speed sets the delays; otherwise they stay as they were.
    if (state.puzzle_options[OPTION_SPEED] == setting::SPEED_SLOW) {
        maker.letter_delay = SLOW_LETTER_DELAY;
        maker.word_delay = SLOW_WORD_DELAY;
    }
}

// Asks for 43 rows under the maker's quiet error handler; returns whether the screen has them.
bool switch_to_tall_screen(ProgramState& state, MakerState& maker) {
    {
        ErrorHandlerScope quiet(ERROR_HANDLER_MAKER_SCREEN_ROWS);
        // disk_error_choice and the clipped mark are cleared before the request, so a nonzero
        // choice afterwards can only come from this switch.
        state.disk_error_choice = 0;
        maker.grid_clipped = 0;
        screen_width(TALL_ROWS);
        // On 43 rows each cell takes one column instead of two.
        maker.cell_width = 1;
    }
    // Without a dispatcher the failure leaves no mark in disk_error_choice; the rows tell.
    return state.disk_error_choice == 0 && screen_rows() == TALL_ROWS;
}

void draw_frame(const SharedState& state, const MakerState& maker) {
    const int top = maker.frame_top;
    const int height = maker.grid_height;
    const int width = maker.grid_width;
    // Example with two-column cells (pad 0) and a width of 10: inner is 19, and the border sits at
    // grid_left+2 and grid_left+22. The cells fall at grid_left+3, +5 … +21. With one-column cells
    // (pad 1), inner equals the width and the cells fill it exactly.
    const int left = maker.grid_left - maker.frame_pad + 1;
    const int inner = width * maker.cell_width + maker.frame_pad - 1;
    // With two-column cells a width of 25 gives grid_left 0, so the frame line ends at column 53.
    // The shadow would then land on column 54, where the panels start.
    const bool shadows = in_color(state) && width != WIDEST_ON_NORMAL_ROWS;
    const auto frame_colors = [&] { use_colors(state, WHITE, BLUE); };
    const auto shadow_mark = [&](int fg, int bg, char mark) {
        if (!shadows) return;
        screen_color(fg, bg);
        screen_print(std::string(1, mark));
    };

    for (int r = top + 1; r <= top + height; ++r) {
        frame_colors();
        print_at(r, left, std::string(" ") + DOUBLE_VERTICAL + repeated(' ', inner) + DOUBLE_VERTICAL + " ");
        shadow_mark(DARK_GREY, BLUE, FULL_BLOCK);
    }
    // frame_top is 0 for a 25-row grid on 25 rows, so there is no row left for the top line.
    if (top >= 1) {
        frame_colors();
        print_at(top, left,
                 std::string(" ") + DOUBLE_TOP_LEFT + repeated(DOUBLE_HORIZONTAL, inner) + DOUBLE_TOP_RIGHT + " ");
        shadow_mark(DARK_GREY, GREY, LOWER_HALF_BLOCK);
    }
    const bool tall_cells = maker.cell_width == 1;
    // With two-column cells on 25 rows, heights 24 and 25 put the bottom line on row 26, off the
    // screen. For example, height 24 gives frame_top 1, and 1+24+1 = 26.
    if ((height != 24 && height != 25) || tall_cells) {
        frame_colors();
        print_at(top + height + 1, left,
                 std::string(" ") + DOUBLE_BOTTOM_LEFT + repeated(DOUBLE_HORIZONTAL, inner) + DOUBLE_BOTTOM_RIGHT +
                     " ");
        shadow_mark(DARK_GREY, GREY, FULL_BLOCK);
    }
    // The shadow row goes two rows below the grid; on 25 rows this only fits up to height 22.
    if (in_color(state) && (height <= 22 || height > 25 || tall_cells)) {
        screen_color(DARK_GREY, GREY);
        print_at(top + height + 2, left + 1, repeated(UPPER_HALF_BLOCK, inner + 4));
    }
}

void lay_out_grid(MakerState& maker) {
    // Centres the grid vertically: height 15 on 25 rows gives (25-15+1)/2 = 5, so grid rows 6 to
    // 20 and the bottom line on 21.
    maker.frame_top = static_cast<int16_t>((maker.screen_rows - maker.grid_height + 1) / 2);
    // Height 22 would centre at row 2 and push the shadow row to 26; starting at row 1 keeps it on
    // row 25.
    if (maker.grid_height == 22) maker.frame_top = 1;
    // On 25 rows the cells are two columns wide, so the grid's left edge moves back by its full
    // width; on 43 rows by half of it.
    maker.grid_left = static_cast<int16_t>(maker.screen_rows == NORMAL_ROWS ? 25 - maker.grid_width
                                                                            : 25 - maker.grid_width / 2);
    maker.frame_pad = maker.cell_width == 2 ? 0 : 1;
}

// 43 rows refused: one column per cell and only the top 25 grid rows, in a plain outline.
void set_up_clipped_screen(ProgramState& state, MakerState& maker) {
    screen_width(NORMAL_ROWS);
    use_colors(state, WHITE, GREY);
    screen_cls();
    reseed_and_set_pacing(state, maker);
    use_colors(state, WHITE, BLUE);
    maker.grid_clipped = 1;
    // frame_top 0 puts grid row r on screen row r, so rows 1 to 25 are the visible ones.
    maker.frame_top = 0;
    maker.screen_rows = NORMAL_ROWS;
    const std::string outline = DOUBLE_VERTICAL + repeated(' ', maker.grid_size) + DOUBLE_VERTICAL;
    // The outline's inside starts at column 27 - size/2, where the cells of column 1 fall with
    // one-column cells.
    for (int row = 1; row <= NORMAL_ROWS; ++row) print_at(row, 26 - maker.grid_size / 2, outline);
    draw_panel_box(state, 11, 4, MAGENTA);
    print_at(12, BOX_INSIDE_COLUMN, "The top 25 lines of");
    print_at(13, BOX_INSIDE_COLUMN, "the puzzle are shown");
    maker.grid_left = static_cast<int16_t>(25 - maker.grid_width / 2);
}

const PuzzleEntry& current_entry(const MakerState& maker) {
    // word_number indexes placement_order, which gives the entry being placed.
    return maker.puzzle_entries[static_cast<size_t>(maker.placement_order[static_cast<size_t>(maker.word_number)])];
}

// "Word ## of ##" and the word itself, centred.
void draw_word_announcement(const SharedState& state, const MakerState& maker) {
    if (in_color(state)) screen_color(WHITE, BROWN);
    print_at(3, 60, text_format_using("Word ## of ##", {static_cast<double>(maker.word_number),
                                                         static_cast<double>(maker.word_count)}));
    print_at(5, BOX_INSIDE_COLUMN, repeated(' ', BOX_INSIDE_WIDTH));
    const std::string& word = current_entry(maker).entry_word;
    // The word is centred in the 20-column inside: an 8-letter word starts at 56 + (20-8)/2 = 62,
    // after the line is blanked.
    print_at(5, BOX_INSIDE_COLUMN + (BOX_INSIDE_WIDTH - static_cast<int>(word.size())) / 2, word);
}

}  // namespace

void set_up_maker_screen(ProgramState& state, MakerState& maker) {
    screen_width(NORMAL_ROWS);
    maker.cell_width = 2;
    bool tall = false;
    // Either dimension over 25 is enough to ask for the tall screen.
    if (maker.grid_width > WIDEST_ON_NORMAL_ROWS || maker.grid_height > WIDEST_ON_NORMAL_ROWS) {
        tall = switch_to_tall_screen(state, maker);
        if (!tall) {
            // The clipped setup clears and draws the whole screen itself, so the normal steps
            // below are skipped.
            set_up_clipped_screen(state, maker);
            return;
        }
    }
    screen_view_print();
    use_colors(state, WHITE, GREY);
    screen_cls();
    reseed_and_set_pacing(state, maker);
    use_colors(state, WHITE, BLUE);
    maker.screen_rows = static_cast<int16_t>(tall ? TALL_ROWS : NORMAL_ROWS);
    lay_out_grid(maker);
    draw_frame(state, maker);
}

void draw_progress_box(const SharedState& state) {
    draw_panel_box(state, UPPER_BOX_ROW, PROGRESS_BOX_HEIGHT, BROWN);
    draw_panel_box(state, LOWER_BOX_ROW, PROGRESS_BOX_HEIGHT, BROWN);
    print_at(21, BOX_INSIDE_COLUMN, "Press TAB to resize");
    print_at(22, BOX_INSIDE_COLUMN, " or restart puzzle.");
    print_at(23, 57, "Press ESC to quit.");
}

void announce_word(const SharedState& state, MakerState& maker) {
    draw_word_announcement(state, maker);
    // The length stored here is that of the word just announced.
    maker.word_length = static_cast<int16_t>(current_entry(maker).entry_word.size());
}

void announce_no_room(const SharedState& state, const MakerState& maker) {
    // The 9-row panel covers the 5-row progress box before the message is written into it.
    draw_panel_box(state, UPPER_BOX_ROW, NO_ROOM_BOX_HEIGHT, BROWN);
    draw_word_announcement(state, maker);
    print_at(7, BOX_INSIDE_COLUMN, "No room left for it.");
    print_at(8, BOX_INSIDE_COLUMN, "Use a larger grid or");
    print_at(9, BOX_INSIDE_COLUMN, " fewer hidden words.");
}

void clear_right_box_rows(const SharedState& state, int first, int last) {
    use_colors(state, WHITE, GREY);
    // The blanks are 25 columns wide from column 54, one more than the panel's width.
    for (int row = first; row <= last; ++row) print_at(row, PANEL_COLUMN, repeated(' ', PANEL_WIDTH + 1));
}

void draw_grid_cell(const MakerState& maker, int row, int col) {
    // Rows past 25 stay in the grid, but a clipped screen cannot show them.
    if (maker.grid_clipped != 0 && row > NORMAL_ROWS) return;
    // The screen column is grid_left + col·cell_width + 1: with two-column cells, column 1 lands
    // at grid_left+3, inside the frame's left border.
    print_at(maker.frame_top + row, maker.grid_left + col * maker.cell_width + 1, std::string(1, maker.cell(row, col)));
}

}  // namespace lm
