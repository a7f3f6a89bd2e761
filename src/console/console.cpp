// The screen, keyboard, clock, sound and error operations, forwarded to the current machine.
// (Files, the printer, formatted text and the shell command live in their own units.)
#include "console/console.h"

#include <cmath>

#include "console/machine.h"

namespace lm {
namespace {
// Looked up on every call, so each forwarding function acts on whichever machine is current when
// it runs, never on one captured earlier.
Machine& m() { return Machine::current(); }
}  // namespace

void screen_print(const std::string& text, bool new_line) { m().print(text, new_line); }
void screen_tab(int col) { m().tab(col); }
void screen_locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible,
                   std::optional<int> start_line, std::optional<int> stop_line) {
    m().locate(row, col, visible, start_line, stop_line);
}
void screen_print_at(int row, int col, const std::string& text, bool new_line) {
    Machine& machine = m();
    // Only row and column are given, so the cursor's visibility and shape stay as they were; the
    // text then starts at that cell.
    machine.locate(row, col, std::nullopt, std::nullopt, std::nullopt);
    machine.print(text, new_line);
}
// The cursor belongs to a page: these read the page that is active at the moment of the call,
// which screen_mode can change.
int screen_cursor_row() { return m().page(m().active_page()).cursor_row; }
int screen_cursor_col() { return m().page(m().active_page()).cursor_col; }
void screen_color(std::optional<int> fg, std::optional<int> bg) { m().color(fg, bg); }
void screen_cls() { m().cls(); }
void screen_view_print(int top, int bottom) { m().view_print(top, bottom); }
void screen_view_print() { m().view_print_all(); }
int screen_char_at(int row, int col, bool attribute) { return m().char_at(row, col, attribute); }
void screen_pcopy(int from_page, int to_page) { m().pcopy(from_page, to_page); }
void screen_mode(int active_page, int visible_page) { m().set_pages(active_page, visible_page); }
int screen_active_page() { return m().active_page(); }
int screen_visible_page() { return m().visible_page(); }
void screen_width(int rows) { m().set_rows(rows); }
int screen_rows() { return m().rows(); }
void screen_reset() { m().reset_screen(); }
void screen_fullscreen(bool on) { m().set_fullscreen(on); }
void screen_mouse_hide() { m().set_mouse_hidden(true); }
void screen_mouse_show() { m().set_mouse_hidden(false); }

std::string key_inkey() { return m().inkey(); }
std::string key_wait() { return m().wait_key(); }

double clock_timer() { return m().timer(); }
void clock_pause(double seconds) { m().pause(seconds); }
double clock_elapsed_since(double start) {
    // A start before midnight and a now after it give a negative difference: start 86390 and now
    // 10 give -86380, plus 86400, 20 seconds. It takes less than a day to have passed.
    double elapsed = clock_timer() - start;
    if (elapsed < 0) elapsed += 86400.0;  // the clock passed midnight
    return elapsed;
}
float rnd_next() { return m().rnd(); }
void rnd_randomize(double seed_source) { m().randomize(seed_source); }
uint32_t rnd_seed() { return m().seed(); }

void sound_tone(double frequency, double ticks) { m().front_end().tone(frequency, ticks); }
void sound_beep() { m().front_end().beep(); }

void error_hook_arm(int handler) { m().arm(handler); }
// Arming handler 0 is the disarmed state; ErrorHandlerScope::restore likewise takes a saved 0 as
// nothing armed.
void error_hook_disarm() { m().arm(0); }
int error_hook_armed() { return m().armed(); }

// The handler armed before is read before this one is armed, so nested scopes put back their
// handlers innermost first.
ErrorHandlerScope::ErrorHandlerScope(int handler) : armed_before_(error_hook_armed()) { error_hook_arm(handler); }

void ErrorHandlerScope::restore() {
    // Only the first call puts anything back: after an early restore(), the destructor's call must
    // not re-arm the old handler over one armed since.
    if (restored_) return;
    restored_ = true;
    if (armed_before_ != 0)
        error_hook_arm(armed_before_);
    else
        error_hook_disarm();
}
int error_last() { return m().last_error(); }
void error_hook_leave_handler() { m().leave_handler(); }
void raise_error(int code) { m().raise(code); }

void program_end(int status, const std::string& note) { m().end(status, note); }
void program_system(int status, const std::string& note) { m().stop(status, note); }

}  // namespace lm
