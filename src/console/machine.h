// The emulated text-mode machine that every front end shares, and the front-end interface.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/size_signal.h"
#include "console/file/numbered.h"
#include "console/printer.h"

namespace lm {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 7;
    bool operator==(const Cell&) const = default;
};

// One display page: its cells, its own cursor position and colours.
struct Page {
    std::vector<Cell> cells;  // rows x 80
    int cursor_row = 1;
    int cursor_col = 1;
    int fg = 7;  // 0-31, 16-31 blinking
    int bg = 0;  // 0-15, 8-15 blinking
    bool wrap_pending = false;  // a character went into column 80 and the print ended there

    // Attribute byte: foreground + 16 x background, + 128 when blinking.
    uint8_t attr() const { return static_cast<uint8_t>(((fg & 15) + 16 * (bg & 15) + (fg & 16 ? 128 : 0)) & 0xFF); }
};

struct CursorShape {
    bool visible = false;
    int start_line = 7;
    int stop_line = 7;
};

class Machine;

// What a front end does for the machine. The machine never blocks: it only asks the front end to
// show, to wait a little while the program has nothing to do, to sound and to print.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Seconds since midnight (real or virtual).
    virtual double now_seconds() = 0;
    // Show the visible page and the cursor (called when something changed and the program polls).
    virtual void present(const Machine& machine) = 0;
    // The program polled an empty key queue. idle_polls counts such polls in a row with nothing
    // drawn and no random number drawn in between. The front end may push keys
    // (machine.push_key), rest a little, or let virtual time pass.
    virtual void on_empty_poll(Machine& machine, long idle_polls) = 0;
    // The program read the clock (a virtual clock moves on, so pacing loops end).
    virtual void on_clock_read() {}
    // The program pauses for a while (sleep, or advance the virtual clock).
    virtual void pause(Machine& machine, double seconds) = 0;
    // Whether the front end can show that many rows (25 always; 43 maybe).
    virtual bool can_show_rows(int rows) = 0;
    virtual void tone(double frequency, double ticks) = 0;
    virtual void beep() = 0;
    // One printed page of 60 lines of 80 CP437 characters. Returns false when it could not go out.
    virtual bool print_page(const std::vector<std::string>& lines) = 0;
    // Why the last page could not go out, in the printing system's words (CP437), or empty when
    // it did not say.
    virtual std::string print_failure_cause() { return {}; }
    // Finishes the job of the pages printed since the program last waited for a key. False when
    // the printer did not take it after all (print_failure_cause then says why).
    virtual bool end_print_job() { return true; }
    virtual void fullscreen(bool) {}
    virtual void mouse_shown(bool) {}
    virtual void shell_command(const std::string&) {}
    virtual void program_ended(int) {}
};

class Machine {
public:
    explicit Machine(FrontEnd& front_end, std::string working_dir = ".");
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The installed machine: inline, as every console operation asks for it.
    static Machine& current() {
        if (!current_) no_current_machine();
        return *current_;
    }
    static bool has_current() { return current_ != nullptr; }

    FrontEnd& front_end() { return front_; }

    // ---- screen ----
    int rows() const { return rows_; }
    int active_page() const { return active_; }
    int visible_page() const { return visible_; }
    const Page& page(int n) const { return pages_[n]; }
    Page& page(int n) { return pages_[n]; }
    const Cell& cell(int page, int row, int col) const;  // 1-based
    CursorShape cursor_shape() const { return cursor_; }
    int view_top() const { return view_top_; }
    int view_bottom() const { return view_bottom_; }
    bool fullscreen() const { return fullscreen_; }
    bool mouse_hidden() const { return mouse_hidden_; }

    void print(const std::string& text, bool new_line);
    void tab(int col);
    void locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible,
                std::optional<int> start, std::optional<int> stop);
    void color(std::optional<int> fg, std::optional<int> bg);
    void cls();
    void view_print(int top, int bottom);
    void view_print_all();
    int char_at(int row, int col, bool attribute);
    void pcopy(int from, int to);
    void set_pages(int active, int visible);
    void set_rows(int rows);
    void reset_screen();
    void set_fullscreen(bool on);
    void set_mouse_hidden(bool hidden);

    // Text of a visible-page row (CP437), for front ends and tests.
    std::string row_text(int page, int row) const;

    // Counts every change of what the visible page shows; front ends compare it.
    uint64_t draw_count() const { return draw_count_; }

    // ---- keys ----
    static constexpr size_t KEY_QUEUE_LIMIT = 15;
    // A key as key_inkey returns it: one byte, or a zero byte plus the scan code. Returns false
    // when the queue was full and the key was dropped.
    bool push_key(const std::string& key);
    size_t pending_keys() const { return keys_.size(); }
    std::string inkey();
    std::string wait_key();

    // ---- a request to end the program ----
    // A front end asks (a signal, a window that is gone); the program's next key poll throws
    // QuitRequested{status}, once: the first request is the one answered, and asking again only
    // tells that nobody may be there any more. Unattended (the terminal hung up, the window gone, a
    // termination request): once the request is delivered, an empty key queue reads as ESC, so
    // that no question asked on the way out waits for ever.
    void request_quit(int status, bool unattended);
    // The window's close button, which the user may still take back: the program's next key poll
    // runs the close answer (set_close_answer) where the program stands. The answer ends the run
    // (it throws), or it returns when the user goes back; the screen, the keys typed before and the
    // error hook are then as they were, and a request to end that came meanwhile is delivered.
    // Without a close answer the close is a request to end with status 0.
    void request_close();
    // The close was asked for and the program has not begun to answer it yet: a key handed over
    // now would count as typed before the close.
    bool close_pending() const { return quit_state_ == QuitState::ClosePending; }
    using CloseAnswer = std::function<void()>;
    void set_close_answer(CloseAnswer answer) { close_answer_ = std::move(answer); }
    bool quit_requested() const { return quit_state_ == QuitState::Pending || quit_state_ == QuitState::Delivered; }

    // ---- time and random numbers ----
    double timer();
    void pause(double seconds);
    float rnd();
    void randomize(double seed_source);
    uint32_t seed() const { return seed_; }
    void set_seed(uint32_t seed) { seed_ = seed & 0xFFFFFF; }

    // ---- subsystems ----
    Files& files() { return *files_; }
    Printer& printer() { return *printer_; }
    const std::string& working_dir() const { return working_dir_; }

    // ---- errors ----
    using ErrorDispatcher = std::function<void(int handler)>;
    void set_error_dispatcher(ErrorDispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
    void arm(int handler) { armed_ = handler; }
    int armed() const { return armed_; }
    int last_error() const { return last_error_; }
    bool in_handler() const { return in_handler_; }
    // A failure of the program: the armed handler runs, or, with none, the error box asks whether
    // to go on; it shows the cause, when the failing device told one, under the error's text.
    void raise(int code, const std::string& cause = {});
    void reset_error_hook();
    // The handler that runs is no longer inside: the next failure is dispatched again.
    void leave_handler() {
        in_handler_ = false;
        last_error_ = 0;
    }
    // How many times the generic error dialog was shown (tests: a handled failure never shows it).
    long error_dialogs() const { return error_dialogs_; }

    [[noreturn]] void end(int status, const std::string& note = {});
    [[noreturn]] void stop(int status, const std::string& note = {});

    // Shows the screen if it changed; used before waiting and by busy loops that poll keys.
    void present_if_changed();

private:
    void mark_drawn() { ++draw_count_; }
    void put_char(uint8_t ch);
    void new_line();
    void scroll_view();
    void clear_page(Page& page);
    void generic_error_dialog(int code, const std::string& cause);
    bool error_box_answer_is_end();
    void release_devices_at_end();

    FrontEnd& front_;
    std::string working_dir_;
    std::array<Page, DISPLAY_PAGES> pages_;
    int rows_ = 25;
    int active_ = 0;
    int visible_ = 0;
    int view_top_ = 1;
    int view_bottom_ = 25;
    CursorShape cursor_;
    bool fullscreen_ = false;
    bool mouse_hidden_ = false;
    uint64_t draw_count_ = 0;
    uint64_t presented_count_ = ~0ull;

    void deliver_quit_request();
    void answer_close_request();
    bool nobody_to_answer() const;

    enum class QuitState { None, Pending, Delivered, ClosePending, Closing };
    QuitState quit_state_ = QuitState::None;
    int quit_status_ = 0;
    bool quit_unattended_ = false;
    // A request to end that came while the close answer asked its question.
    struct LaterRequest {
        int status;
        bool unattended;
    };
    std::optional<LaterRequest> request_after_close_;
    CloseAnswer close_answer_;

    std::deque<std::string> keys_;
    long idle_polls_ = 0;
    uint64_t draw_count_at_last_poll_ = 0;
    // Random numbers drawn: a program that draws them between polls is at work (placing words,
    // filling the grid), not waiting for a key, however long it goes without drawing on screen.
    uint64_t rnd_draws_ = 0;
    uint64_t rnd_draws_at_last_poll_ = 0;

    uint32_t seed_ = 327680;

    // Before the files: it lasts until the last of them is closed.
    FileSizeSignalIgnored file_size_signal_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Printer> printer_;

    ErrorDispatcher dispatcher_;
    int armed_ = 0;
    bool in_handler_ = false;
    int last_error_ = 0;
    long error_dialogs_ = 0;
    bool ending_ = false;  // the run's end closes what is left: errors are only told

    Machine* previous_ = nullptr;
    static inline Machine* current_ = nullptr;
    [[noreturn]] static void no_current_machine();
};

}  // namespace lm
