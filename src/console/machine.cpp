#include "console/machine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "console/ascii_case.h"
#include "console/cp437.h"
#include "console/file/beside.h"
#include "console/line_breaks.h"

namespace lm {
namespace {

constexpr uint32_t START_SEED = 327680;
constexpr double TICKS_PER_SECOND = 18.2;
constexpr double SECONDS_PER_DAY = 86400.0;

// Restores a flag when a handler leaves by an exception (a restart, the end of the program).
struct FlagReset {
    bool& flag;
    int& error;
    ~FlagReset() {
        flag = false;
        error = 0;
    }
};

}  // namespace

Machine::Machine(FrontEnd& front_end, std::string working_dir)
    : front_(front_end), working_dir_(std::move(working_dir)) {
    for (auto& p : pages_) clear_page(p);
    cursor_ = {true, 7, 7};
    // The scratch files that copies killed while writing left in the folder.
    remove_files_left_beside(working_dir_);
    files_ = std::make_unique<Files>(*this);
    printer_ = std::make_unique<Printer>(*this);
    previous_ = current_;
    current_ = this;
}

Machine::~Machine() {
    // Closing may fail (a disk that filled up); nobody is left to tell, and a destructor must not throw.
    armed_ = 0;
    dispatcher_ = nullptr;
    try {
        files_->close_all();
    } catch (...) {
    }
    current_ = previous_;
}

void Machine::no_current_machine() { throw std::logic_error("no console machine is installed"); }

// ---- screen ------------------------------------------------------------------------------------

void Machine::clear_page(Page& page) {
    // One blank row, then copies of it: much faster than filling cell by cell.
    page.cells.resize(static_cast<size_t>(rows_) * SCREEN_COLUMNS);
    std::fill_n(page.cells.begin(), SCREEN_COLUMNS, Cell{' ', page.attr()});
    for (auto row = page.cells.begin() + SCREEN_COLUMNS; row != page.cells.end(); row += SCREEN_COLUMNS)
        std::copy_n(page.cells.begin(), SCREEN_COLUMNS, row);
    page.cursor_row = 1;
    page.cursor_col = 1;
    page.wrap_pending = false;
}

const Cell& Machine::cell(int page_number, int row, int col) const {
    return pages_[page_number].cells[static_cast<size_t>(row - 1) * SCREEN_COLUMNS + (col - 1)];
}

std::string Machine::row_text(int page_number, int row) const {
    std::string text;
    for (int col = 1; col <= SCREEN_COLUMNS; ++col) text += static_cast<char>(cell(page_number, row, col).ch);
    return text;
}

void Machine::scroll_view() {
    Page& p = pages_[active_];
    auto row_start = [&](int row) { return p.cells.begin() + (row - 1) * SCREEN_COLUMNS; };
    if (view_bottom_ > view_top_)
        std::copy(row_start(view_top_ + 1), row_start(view_bottom_ + 1), row_start(view_top_));
    std::fill(row_start(view_bottom_), row_start(view_bottom_ + 1), Cell{' ', p.attr()});
    mark_drawn();
}

void Machine::new_line() {
    Page& p = pages_[active_];
    p.wrap_pending = false;
    p.cursor_col = 1;
    if (p.cursor_row >= view_bottom_) {
        p.cursor_row = view_bottom_;
        scroll_view();
    } else {
        ++p.cursor_row;
    }
}

void Machine::put_char(uint8_t ch) {
    Page& p = pages_[active_];
    if (p.wrap_pending) new_line();
    p.cells[static_cast<size_t>(p.cursor_row - 1) * SCREEN_COLUMNS + (p.cursor_col - 1)] = Cell{ch, p.attr()};
    mark_drawn();
    if (p.cursor_col >= SCREEN_COLUMNS)
        p.wrap_pending = true;
    else
        ++p.cursor_col;
}

namespace {
// The bytes a print carries out instead of showing them: the bell, tab, line feed, home, form
// feed, carriage return and the four cursor moves.
constexpr uint32_t CONTROL_BYTES = (1u << 7) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13) |
                                   (1u << 28) | (1u << 29) | (1u << 30) | (1u << 31);
bool is_control_byte(unsigned char ch) { return ch < 32 && ((CONTROL_BYTES >> ch) & 1u) != 0; }

// Writes the printable bytes from `from` on straight into the cells, up to the next control
// byte, the end of the text or column 80; returns where it stopped. The cursor is kept in locals:
// a store into a cell may alias anything, and the page's fields would be read again each byte.
size_t put_printable_run(Page& p, const char* bytes, size_t from, size_t size, uint8_t attr) {
    Cell* row = p.cells.data() + static_cast<size_t>(p.cursor_row - 1) * SCREEN_COLUMNS;
    int col = p.cursor_col;
    size_t i = from;
    while (i < size && !is_control_byte(static_cast<unsigned char>(bytes[i]))) {
        row[col - 1] = Cell{static_cast<uint8_t>(bytes[i]), attr};
        ++i;
        if (col >= SCREEN_COLUMNS) {
            p.wrap_pending = true;
            break;
        }
        ++col;
    }
    p.cursor_col = col;
    return i;
}
}  // namespace

void Machine::print(const std::string& text, bool new_line_after) {
    Page& p = pages_[active_];
    const uint8_t attr = p.attr();  // nothing in a print changes the colours
    const char* bytes = text.data();
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        // A character in column 80 followed by more bytes leaves the cursor in column 1 below.
        if (p.wrap_pending) new_line();
        const auto ch = static_cast<unsigned char>(bytes[i]);
        // Printable characters, the most of every print; the print is marked as drawn once, at
        // its end.
        if (!is_control_byte(ch)) {
            i = put_printable_run(p, bytes, i, size, attr);
            continue;
        }
        ++i;
        switch (ch) {
            case 28:  // right
                if (p.cursor_col < SCREEN_COLUMNS) {
                    ++p.cursor_col;
                } else if (p.cursor_row < view_bottom_) {
                    p.cursor_col = 1;
                    ++p.cursor_row;
                }
                break;
            case 29:  // left; from column 1 to column 80 of the row above
                if (p.cursor_col > 1) {
                    --p.cursor_col;
                } else if (p.cursor_row > view_top_) {
                    p.cursor_col = SCREEN_COLUMNS;
                    --p.cursor_row;
                }
                break;
            case 30:  // up
                if (p.cursor_row > view_top_) --p.cursor_row;
                break;
            case 31:  // down
                if (p.cursor_row < view_bottom_) ++p.cursor_row;
                break;
            case 7:
                front_.beep();
                break;
            case 10:
            case 13:
                new_line();
                break;
            case 9: {
                int next = ((p.cursor_col - 1) / 8 + 1) * 8 + 1;
                if (next > SCREEN_COLUMNS) {
                    new_line();
                } else {
                    while (p.cursor_col < next) put_char(' ');
                }
                break;
            }
            case 11:
                p.cursor_row = view_top_;
                p.cursor_col = 1;
                break;
            case 12:
                cls();
                break;
            default:
                put_char(ch);
        }
    }
    if (new_line_after) {
        new_line();
    } else if (p.wrap_pending && p.cursor_row < view_bottom_) {
        // The print ended in column 80: the cursor stands at the start of the next row, but a
        // print that ends in the bottom-right cell does not scroll.
        new_line();
    }
    mark_drawn();
}

void Machine::tab(int col) {
    Page& p = pages_[active_];
    col = std::clamp(col, 1, SCREEN_COLUMNS);
    if (p.wrap_pending) new_line();
    if (p.cursor_col > col) new_line();
    while (p.cursor_col < col) put_char(' ');
}

void Machine::locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible,
                     std::optional<int> start, std::optional<int> stop) {
    Page& p = pages_[active_];
    // The common case, a move of the cursor and nothing else.
    if (row && col && !visible && !start && !stop && *row >= 1 && *row <= rows_ && *col >= 1 &&
        *col <= SCREEN_COLUMNS) {
        p.wrap_pending = false;
        if (p.cursor_row == *row && p.cursor_col == *col) return;
        p.cursor_row = *row;
        p.cursor_col = *col;
        mark_drawn();
        return;
    }
    if ((row && (*row < 1 || *row > rows_)) || (col && (*col < 1 || *col > SCREEN_COLUMNS)) ||
        (start && (*start < 0 || *start > 31)) || (stop && (*stop < 0 || *stop > 31))) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    int old_row = p.cursor_row, old_col = p.cursor_col;
    CursorShape old_cursor = cursor_;
    if (row) p.cursor_row = *row;
    if (col) p.cursor_col = *col;
    if (row || col) p.wrap_pending = false;
    if (visible) cursor_.visible = *visible;
    if (start) cursor_.start_line = *start;
    if (stop) cursor_.stop_line = *stop;
    if (old_row != p.cursor_row || old_col != p.cursor_col || old_cursor.visible != cursor_.visible ||
        old_cursor.start_line != cursor_.start_line || old_cursor.stop_line != cursor_.stop_line)
        mark_drawn();
}

void Machine::color(std::optional<int> fg, std::optional<int> bg) {
    if ((fg && (*fg < 0 || *fg > 31)) || (bg && (*bg < 0 || *bg > 15))) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    Page& p = pages_[active_];
    if (fg) p.fg = *fg;
    if (bg) p.bg = *bg;
}

void Machine::cls() {
    Page& p = pages_[active_];
    for (int row = view_top_; row <= view_bottom_; ++row)
        for (int col = 1; col <= SCREEN_COLUMNS; ++col)
            p.cells[static_cast<size_t>(row - 1) * SCREEN_COLUMNS + (col - 1)] = Cell{' ', p.attr()};
    p.cursor_row = view_top_;
    p.cursor_col = 1;
    p.wrap_pending = false;
    mark_drawn();
}

void Machine::view_print(int top, int bottom) {
    if (top < 1 || bottom > rows_ || top > bottom) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    view_top_ = top;
    view_bottom_ = bottom;
    Page& p = pages_[active_];
    p.cursor_row = top;
    p.cursor_col = 1;
    p.wrap_pending = false;
}

void Machine::view_print_all() {
    view_top_ = 1;
    view_bottom_ = rows_;
}

int Machine::char_at(int row, int col, bool attribute) {
    if (row < 1 || row > rows_ || col < 1 || col > SCREEN_COLUMNS) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return 0;
    }
    const Cell& c = cell(active_, row, col);
    return attribute ? c.attr : c.ch;
}

void Machine::pcopy(int from, int to) {
    if (from < 0 || from >= DISPLAY_PAGES || to < 0 || to >= DISPLAY_PAGES) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    pages_[to].cells = pages_[from].cells;
    mark_drawn();
}

void Machine::set_pages(int active, int visible) {
    if (active < 0 || active >= DISPLAY_PAGES || visible < 0 || visible >= DISPLAY_PAGES) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    active_ = active;
    if (visible_ != visible) mark_drawn();
    visible_ = visible;
}

void Machine::set_rows(int rows) {
    if ((rows != 25 && rows != 43) || !front_.can_show_rows(rows)) {
        raise(ERR_ILLEGAL_FUNCTION_CALL);
        return;
    }
    rows_ = rows;
    view_top_ = 1;
    view_bottom_ = rows_;
    for (auto& p : pages_) clear_page(p);
    mark_drawn();
}

void Machine::reset_screen() {
    rows_ = 25;
    view_top_ = 1;
    view_bottom_ = rows_;
    active_ = visible_ = 0;
    for (auto& p : pages_) {
        p.fg = 7;
        p.bg = 0;
        clear_page(p);
    }
    cursor_ = {true, 7, 7};
    seed_ = START_SEED;
    mark_drawn();
}

void Machine::set_fullscreen(bool on) {
    fullscreen_ = on;
    front_.fullscreen(on);
}

void Machine::set_mouse_hidden(bool hidden) {
    mouse_hidden_ = hidden;
    front_.mouse_shown(!hidden);
}

void Machine::present_if_changed() {
    if (draw_count_ == presented_count_) return;
    presented_count_ = draw_count_;
    front_.present(*this);
}

// ---- keys --------------------------------------------------------------------------------------

bool Machine::push_key(const std::string& key) {
    if (keys_.size() >= KEY_QUEUE_LIMIT) return false;
    keys_.push_back(key);
    return true;
}

void Machine::request_quit(int status, bool unattended) {
    switch (quit_state_) {
        case QuitState::None:
        case QuitState::ClosePending:  // an end that will not be taken back goes before the close
            quit_state_ = QuitState::Pending;
            quit_status_ = status;
            quit_unattended_ = unattended;
            return;
        case QuitState::Closing:
            if (!request_after_close_) request_after_close_ = LaterRequest{status, unattended};
            if (unattended) request_after_close_->unattended = true;
            return;
        case QuitState::Pending:
        case QuitState::Delivered:
            if (unattended) quit_unattended_ = true;
            return;
    }
}

void Machine::request_close() {
    if (quit_state_ == QuitState::None) quit_state_ = QuitState::ClosePending;
}

void Machine::deliver_quit_request() {
    if (quit_state_ == QuitState::ClosePending) answer_close_request();
    if (quit_state_ != QuitState::Pending) return;
    quit_state_ = QuitState::Delivered;
    throw QuitRequested{{quit_status_}};
}

// The close answer runs inside whatever screen polled: what it shows and the keys it reads must
// leave no trace there when the user goes back, and its own file operations report their failures
// as anywhere else, even inside an error handler.
void Machine::answer_close_request() {
    if (!close_answer_) {
        quit_state_ = QuitState::Pending;
        quit_status_ = 0;
        quit_unattended_ = false;
        return;
    }
    quit_state_ = QuitState::Closing;
    const auto pages = pages_;
    const int active = active_, visible = visible_, view_top = view_top_, view_bottom = view_bottom_;
    const CursorShape cursor = cursor_;
    std::deque<std::string> typed_before;
    typed_before.swap(keys_);
    const int armed = armed_, last_error = last_error_;
    const bool in_handler = in_handler_;
    in_handler_ = false;
    last_error_ = 0;

    close_answer_();

    armed_ = armed;
    in_handler_ = in_handler;
    last_error_ = last_error;
    // Keys typed before the close come first; those typed after the answer follow them.
    for (std::string& key : keys_)
        if (typed_before.size() < KEY_QUEUE_LIMIT) typed_before.push_back(std::move(key));
    keys_ = std::move(typed_before);
    // A question box draws over a copy of the screen on a page of its own and then shows the
    // screen's page again; a screen that lives on that very page (the help topics) would keep the
    // box, so the pages go back as they were.
    pages_ = pages;
    active_ = active;
    visible_ = visible;
    view_top_ = view_top;
    view_bottom_ = view_bottom;
    cursor_ = cursor;
    mark_drawn();
    quit_state_ = QuitState::None;
    if (request_after_close_) request_quit(request_after_close_->status, request_after_close_->unattended);
    request_after_close_.reset();
}

bool Machine::nobody_to_answer() const {
    if (quit_state_ == QuitState::Delivered) return quit_unattended_;
    return quit_state_ == QuitState::Closing && request_after_close_ && request_after_close_->unattended;
}

std::string Machine::inkey() {
    deliver_quit_request();
    printer_->tick();
    if (keys_.empty()) {
        if (draw_count_ != draw_count_at_last_poll_ || rnd_draws_ != rnd_draws_at_last_poll_) {
            idle_polls_ = 0;
            draw_count_at_last_poll_ = draw_count_;
            rnd_draws_at_last_poll_ = rnd_draws_;
        }
        ++idle_polls_;
        present_if_changed();
        front_.on_empty_poll(*this, idle_polls_);
        deliver_quit_request();
    }
    if (keys_.empty()) return nobody_to_answer() ? std::string(1, '\x1b') : std::string();
    idle_polls_ = 0;
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

std::string Machine::wait_key() {
    for (;;) {
        std::string key = inkey();
        if (!key.empty()) return key;
    }
}

// ---- time and random numbers -------------------------------------------------------------------

double Machine::timer() {
    front_.on_clock_read();
    double seconds = std::fmod(front_.now_seconds(), SECONDS_PER_DAY);
    double ticks = std::floor(seconds * TICKS_PER_SECOND);
    return static_cast<float>(ticks / TICKS_PER_SECOND);
}

void Machine::pause(double seconds) {
    if (seconds <= 0) return;
    present_if_changed();
    front_.pause(*this, seconds);
}

float Machine::rnd() {
    ++rnd_draws_;
    seed_ = static_cast<uint32_t>((uint64_t{seed_} * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(seed_) / 16777216.0f;
}

void Machine::randomize(double seed_source) {
    uint64_t bits = std::bit_cast<uint64_t>(seed_source);
    uint32_t h = static_cast<uint32_t>(bits >> 32);
    seed_ = (((h ^ (h >> 16)) % 65536u) * 256u + seed_ % 256u) & 0xFFFFFFu;
}

// ---- errors and the end ------------------------------------------------------------------------

void Machine::raise(int code, const std::string& cause) {
    if (armed_ != 0 && !in_handler_) {
        in_handler_ = true;
        last_error_ = code;
        FlagReset reset{in_handler_, last_error_};
        if (dispatcher_) dispatcher_(armed_);
        return;
    }
    generic_error_dialog(code, cause);
}

void Machine::reset_error_hook() {
    armed_ = 0;
    in_handler_ = false;
    last_error_ = 0;
}

namespace {
// The cause stands in the error box with a blank on each side, and the box leaves a column of
// the screen free on each side.
constexpr size_t ERROR_CAUSE_WIDTH = SCREEN_COLUMNS - 4;
// The error's line and the question's line around the cause.
constexpr int ERROR_BOX_FIXED_LINES = 2;

// The box's lines, each with a blank on either side, padded to the widest. A long cause goes on
// as many lines as it takes, as far as the screen's rows hold them: what the printing system said
// is the user's only clue to what to fix. While the run ends the box only tells.
std::vector<std::string> error_box_lines(int code, const std::string& cause, int screen_rows, bool ending) {
    std::vector<std::string> lines{" Error " + std::to_string(code) + ": " + error_text(code) + " "};
    std::vector<std::string> cause_lines = break_at_blanks(cause, ERROR_CAUSE_WIDTH);
    cause_lines.resize(std::min(cause_lines.size(), static_cast<size_t>(screen_rows - ERROR_BOX_FIXED_LINES)));
    for (const std::string& line : cause_lines) lines.push_back(" " + line + " ");
    lines.emplace_back(ending ? " The program ends.  Press any key. " : " Continue?  Y = yes, N = end the program ");
    size_t width = 0;
    for (const std::string& line : lines) width = std::max(width, line.size());
    for (std::string& line : lines) line.resize(width, ' ');
    return lines;
}

// The box's first row: just above the middle of the screen, or higher for a box that would
// otherwise run past the last row.
int error_box_top(size_t line_count, int screen_rows) {
    return std::max(1, std::min(screen_rows / 2 - 1, screen_rows + 1 - static_cast<int>(line_count)));
}
}  // namespace

// The platform's own report of a failure nobody handles: the error number and text in a box on
// the visible page, the cause under them when one was told, and the question whether to go on (as
// the run ends, only that it ends). The page is put back as it was.
void Machine::generic_error_dialog(int code, const std::string& cause) {
    ++error_dialogs_;
    Page& page = pages_[visible_];
    std::vector<Cell> saved = page.cells;
    const std::vector<std::string> lines = error_box_lines(code, cause, rows_, ending_);
    const size_t width = lines.front().size();
    int row = error_box_top(lines.size(), rows_);
    int col = static_cast<int>((SCREEN_COLUMNS - width) / 2) + 1;
    for (const std::string& text : lines) {
        for (size_t i = 0; i < text.size(); ++i)
            page.cells[static_cast<size_t>(row - 1) * SCREEN_COLUMNS + (col - 1 + i)] =
                Cell{static_cast<uint8_t>(text[i]), 0x4F};
        ++row;
    }
    mark_drawn();
    front_.beep();
    // While the run ends its status is decided and there is nothing to go on with: any key lets
    // the box go.
    bool end_asked = false;
    if (ending_)
        wait_key();
    else
        end_asked = error_box_answer_is_end();
    page.cells = saved;
    mark_drawn();
    if (end_asked) {
        // The program's own quit ends the run, and saves what was typed first.
        quit_state_ = QuitState::Delivered;
        throw QuitRequested{{1}};
    }
}

// The answer to the error box's question: true for N, which ends the program.
bool Machine::error_box_answer_is_end() {
    for (;;) {
        std::string key = wait_key();
        char c = key.size() == 1 ? upper_ascii(key[0]) : 0;
        // ESC, like Y, goes on: a key that backs out must never end the program.
        if (c == 'Y' || c == '\r' || c == 27) return false;
        if (c == 'N') return true;
    }
}

// The files still open and the printer's last page go out as the run ends. Their failures are
// shown, but no handler of the program runs any more (it could ask again what to do, or end the
// run a second time), and the error box only tells.
void Machine::release_devices_at_end() {
    armed_ = 0;
    in_handler_ = false;
    ending_ = true;
    struct Lowered {
        bool& flag;
        ~Lowered() { flag = false; }
    } lowered{ending_};
    files_->close_all();
    printer_->flush();
    printer_->end_job();
}

void Machine::end(int status, const std::string& note) {
    release_devices_at_end();
    Page& p = pages_[visible_];
    std::string prompt = "Press any key to continue";
    for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
        uint8_t ch = col <= static_cast<int>(prompt.size()) ? static_cast<uint8_t>(prompt[col - 1]) : ' ';
        p.cells[static_cast<size_t>(rows_ - 1) * SCREEN_COLUMNS + (col - 1)] = Cell{ch, 7};
    }
    mark_drawn();
    wait_key();
    front_.program_ended(status);
    throw ProgramExit{status, note};
}

void Machine::stop(int status, const std::string& note) {
    release_devices_at_end();
    front_.program_ended(status);
    throw ProgramExit{status, note};
}

}  // namespace lm
