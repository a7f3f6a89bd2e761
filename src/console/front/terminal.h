// The console in a text terminal, through ncursesw: the visible page with CP437 shown as Unicode,
// 16 foreground and 8 background colours, blink and the cursor; keys decoded from the terminal's
// bytes into PC keys.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "console/front/end_signals.h"
#include "console/front/real_front_end.h"
#include "console/front/terminal_guard.h"
#include "console/front/terminal_input.h"

struct screen;

namespace lm {

// ncursesw draws Unicode only when the character type is UTF-8, and the screens need box drawing:
// the character type is taken from the user's locale, or C.UTF-8 where that is not UTF-8. Nothing
// else of the locale changes, so numbers are read and written as everywhere else in the program.
void choose_utf8_locale();

// Whether a cursor of those scan lines (0-7 from the top of the cell) is a block rather than an
// underline: it covers half the cell or more.
bool cursor_is_block(int start_line, int stop_line);

// The text shown while the terminal is smaller than the screen.
std::vector<std::string> too_small_message(int need_rows, int have_columns, int have_rows);

class TerminalFrontEnd : public RealFrontEnd {
public:
    // Throws std::runtime_error when standard input or output is no terminal, or the terminal
    // cannot be set up; nothing of the terminal is changed then.
    TerminalFrontEnd();
    ~TerminalFrontEnd() override;

    void present(const Machine& machine) override;
    bool can_show_rows(int rows) override;

protected:
    void process_events(Machine& machine, double max_wait) override;
    void flush_output() override;

private:
    void set_up_screen();
    void set_up_colors();
    void set_up_cursor_shapes();
    bool fits(int rows) const;
    void draw_cells(const Machine& machine);
    void put_cell(int row, int col, uint8_t ch, uint8_t attribute);
    void place_cursor(const Machine& machine);
    void show_cursor(int visibility);
    void show_too_small(int rows);
    void wait_until_big_enough(Machine& machine);
    void take_resize();
    void read_input(double max_wait);
    void deliver_keys(Machine& machine);
    void check_interrupt(Machine& machine);

    TerminalGuard guard_;
    EndSignals end_signals_;
    struct screen* screen_ = nullptr;
    int colors_ = 0;  // 0, 8 or 16
    std::vector<Cell> shown_;
    int shown_rows_ = 0;
    int program_rows_ = 25;
    bool repaint_ = true;
    bool too_small_shown_ = false;
    bool output_pending_ = false;
    double last_flush_ = 0;
    int cursor_visibility_ = -1;  // as curs_set takes it
    int cursor_style_ = -1;       // the DECSCUSR style the cursor should have
    int cursor_style_sent_ = -1;
    bool hung_up_ = false;
    std::string cursor_style_format_;  // the terminal's "Ss" capability, when it has one
    TerminalInputParser parser_;
    double last_input_time_ = 0;
};

}  // namespace lm
