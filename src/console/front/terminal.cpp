#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "console/front/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "console/front/terminal_colors.h"

namespace lm {
namespace {

// Output is sent at most this often while the program is busy drawing; it is always sent before
// the program waits.
constexpr double FLUSH_INTERVAL = 0.03;
constexpr double TOO_SMALL_CHECK_SECONDS = 0.1;

// DECSCUSR styles: the PC's cursor blinks.
constexpr int STYLE_BLINKING_BLOCK = 1;
constexpr int STYLE_BLINKING_UNDERLINE = 3;

std::string capability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

void write_all(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void choose_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool cursor_is_block(int start_line, int stop_line) { return stop_line - start_line + 1 >= 4; }

std::vector<std::string> too_small_message(int need_rows, int have_columns, int have_rows) {
    return {"Letter Maze needs a terminal of at least 80 columns by " + std::to_string(need_rows) + " rows.",
            "This one has " + std::to_string(have_columns) + " columns by " + std::to_string(have_rows) + " rows.",
            "Please enlarge it; the program goes on when it fits."};
}

TerminalFrontEnd::TerminalFrontEnd() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw std::runtime_error("standard input and output are not a terminal");
    choose_utf8_locale();
    set_up_screen();
}

TerminalFrontEnd::~TerminalFrontEnd() {
    // The terminal back as it was, before anything else (a sound device closing, say) can print.
    guard_.restore();
}

void TerminalFrontEnd::set_up_screen() {
    const char* term = std::getenv("TERM");
    screen_ = newterm(term && *term ? term : nullptr, stdout, stdin);
    if (!screen_) throw std::runtime_error("the terminal type is unknown");
    set_term(screen_);
    // endwin leaves the cursor as the program last had it; show it again once curses is gone.
    guard_.push_undo([show = capability("cnorm")] { write_all(show); });
    guard_.push_undo([this] {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
    });
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the bytes go to our own parser
    leaveok(stdscr, FALSE);
    // raw() took away the signal keys; Ctrl+C, Ctrl+Z and Ctrl+\ should still work.
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_lflag |= ISIG;
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        def_prog_mode();
    }
    set_up_colors();
    set_up_cursor_shapes();
    guard_.set_emergency_output(capability("sgr0") + capability("cnorm") + capability("Se") + capability("rmcup"));
    last_input_time_ = steady_seconds();
}

void TerminalFrontEnd::set_up_colors() {
    if (!has_colors() || start_color() == ERR) return;
    colors_ = COLORS >= 16 && COLOR_PAIRS >= 129 ? 16 : (COLOR_PAIRS >= 64 ? 8 : 0);
    if (colors_ == 0) return;
    if (colors_ == 8) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < colors_; ++fg) {
            TerminalStyle style;
            style.fg = fg;
            style.bg = bg;
            int pair = color_pair_number(style, colors_);
            if (pair > 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
        }
    }
    bkgdset(COLOR_PAIR(color_pair_number(TerminalStyle{}, colors_)));
}

void TerminalFrontEnd::set_up_cursor_shapes() {
    cursor_style_format_ = capability("Ss");
    std::string reset = capability("Se");
    if (!cursor_style_format_.empty() && !reset.empty()) guard_.push_undo([reset] { write_all(reset); });
}

bool TerminalFrontEnd::fits(int rows) const { return LINES >= rows && COLS >= SCREEN_COLUMNS; }

bool TerminalFrontEnd::can_show_rows(int rows) { return rows == 25 || (rows == 43 && fits(43)); }

void TerminalFrontEnd::put_cell(int row, int col, uint8_t ch, uint8_t attribute) {
    TerminalStyle style = terminal_style(attribute, colors_);
    attr_t attrs = A_NORMAL;
    if (style.bold) attrs |= A_BOLD;
    if (style.blink) attrs |= A_BLINK;
    if (style.reverse) attrs |= A_REVERSE;
    short pair = colors_ ? static_cast<short>(color_pair_number(style, colors_)) : 0;
    wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(ch)), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attrs, pair, nullptr);
    mvadd_wch(row, col, &cell);  // the bottom-right cell reports an error but is drawn
}

// Only the cells that changed since the last time are handed to curses.
void TerminalFrontEnd::draw_cells(const Machine& machine) {
    const Page& page = machine.page(machine.visible_page());
    int rows = machine.rows();
    if (rows != shown_rows_ || repaint_) {
        erase();
        shown_.assign(page.cells.size(), Cell{0, 0xFF});  // matches no real cell
        shown_rows_ = rows;
        repaint_ = false;
    }
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < SCREEN_COLUMNS; ++col) {
            size_t at = static_cast<size_t>(row) * SCREEN_COLUMNS + col;
            if (page.cells[at] == shown_[at]) continue;
            put_cell(row, col, page.cells[at].ch, page.cells[at].attr);
            shown_[at] = page.cells[at];
        }
    }
}

void TerminalFrontEnd::show_cursor(int visibility) {
    if (visibility == cursor_visibility_) return;
    curs_set(visibility);
    cursor_visibility_ = visibility;
}

void TerminalFrontEnd::place_cursor(const Machine& machine) {
    const Page& page = machine.page(machine.visible_page());
    CursorShape shape = machine.cursor_shape();
    bool on_screen = page.cursor_row >= 1 && page.cursor_row <= machine.rows() && page.cursor_col >= 1 &&
                     page.cursor_col <= SCREEN_COLUMNS;
    if (!shape.visible || !on_screen) {
        show_cursor(0);
        return;
    }
    move(page.cursor_row - 1, page.cursor_col - 1);
    bool block = cursor_is_block(shape.start_line, shape.stop_line);
    if (cursor_style_format_.empty()) {
        show_cursor(block ? 2 : 1);  // "very visible" is the nearest a plain terminal has to a block
        return;
    }
    show_cursor(1);
    cursor_style_ = block ? STYLE_BLINKING_BLOCK : STYLE_BLINKING_UNDERLINE;
}

void TerminalFrontEnd::present(const Machine& machine) {
    program_rows_ = machine.rows();
    if (!fits(program_rows_)) {
        if (!too_small_shown_) show_too_small(program_rows_);
        return;
    }
    if (too_small_shown_) {
        too_small_shown_ = false;
        repaint_ = true;
    }
    draw_cells(machine);
    place_cursor(machine);
    output_pending_ = true;
    if (steady_seconds() - last_flush_ >= FLUSH_INTERVAL) flush_output();
}

void TerminalFrontEnd::flush_output() {
    if (!output_pending_) return;
    output_pending_ = false;
    refresh();
    last_flush_ = steady_seconds();
    // The shape goes straight to the terminal once curses has sent its part.
    if (!cursor_style_format_.empty() && cursor_style_ >= 0 && cursor_style_ != cursor_style_sent_) {
        const char* sequence = tiparm(cursor_style_format_.c_str(), cursor_style_);
        if (sequence) write_all(sequence);
        cursor_style_sent_ = cursor_style_;
    }
}

void TerminalFrontEnd::show_too_small(int rows) {
    erase();
    int line = 0;
    for (const std::string& text : too_small_message(rows, COLS, LINES)) {
        mvaddstr(line, 0, text.c_str());
        line = getcury(stdscr) + 1;
    }
    curs_set(0);
    cursor_visibility_ = 0;
    refresh();
    too_small_shown_ = true;
    repaint_ = true;
}

void TerminalFrontEnd::take_resize() {
    if (!TerminalGuard::take_resize()) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    repaint_ = true;
}

// A signal or a lost terminal asks the program to end; it does so at its next key poll, through
// its own quit, which saves the puzzle first, and ends as the first request asked. Ctrl+C and
// Ctrl+\ come from someone at the keyboard, who can still answer a question on the way out; once
// a hang-up or a termination request has come too, nobody may be there to answer.
void TerminalFrontEnd::check_interrupt(Machine& machine) {
    if (EndSignals::requested()) machine.request_quit(128 + EndSignals::first_signal(), EndSignals::unattended());
    if (hung_up_) machine.request_quit(128 + SIGHUP, true);
}

// While the terminal is too small nothing the program shows can be seen, so it is held here, at
// its next poll, until the terminal is enlarged; keys typed meanwhile are dropped.
void TerminalFrontEnd::wait_until_big_enough(Machine& machine) {
    while (!fits(program_rows_)) {
        if (!too_small_shown_) show_too_small(program_rows_);
        check_interrupt(machine);
        if (machine.quit_requested()) return;  // the way out needs no screen of the right size
        read_input(TOO_SMALL_CHECK_SECONDS);
        while (parser_.has_key()) parser_.take_key();
        if (TerminalGuard::take_resize()) {
            winsize size{};
            if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
                resize_term(size.ws_row, size.ws_col);
            too_small_shown_ = false;
        }
    }
    if (too_small_shown_) {
        too_small_shown_ = false;
        repaint_ = true;
        clearok(curscr, TRUE);
        present(machine);
        flush_output();
    }
}

void TerminalFrontEnd::read_input(double max_wait) {
    if (parser_.holding() && parser_.time_to_timeout() < max_wait) max_wait = std::max(0.0, parser_.time_to_timeout());
    pollfd input{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, static_cast<int>(max_wait * 1000 + 0.999));
    if (ready > 0 && (input.revents & POLLIN)) {
        unsigned char bytes[256];
        ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        for (ssize_t i = 0; i < n; ++i) parser_.feed(bytes[i]);
        if (n == 0) hung_up_ = true;  // the terminal is gone
    } else if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        hung_up_ = true;
    }
    double now = steady_seconds();
    parser_.time_passed(now - last_input_time_);
    last_input_time_ = now;
}

void TerminalFrontEnd::deliver_keys(Machine& machine) {
    while (parser_.has_key()) pending_keys().add(parser_.take_key());
    pending_keys().hand_over(machine);
}

void TerminalFrontEnd::process_events(Machine& machine, double max_wait) {
    check_interrupt(machine);
    take_resize();
    if (repaint_ || !fits(machine.rows())) {
        program_rows_ = machine.rows();
        wait_until_big_enough(machine);
        if (repaint_) {
            present(machine);
            flush_output();
        }
    }
    if (max_wait > 0) flush_output();
    read_input(max_wait);
    deliver_keys(machine);
    check_interrupt(machine);
}

}  // namespace lm
