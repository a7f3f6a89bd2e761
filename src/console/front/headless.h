// The headless front end: a virtual clock, scripted keys delivered the way a person types, and
// the snapshots, printed pages and event log that tests and the script driver read.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/machine.h"

namespace lm {

// One step of a script: a key, a wait, a wait for a text, a snapshot, a request to end the
// program from outside (INTERRUPT, HANGUP, CLOSE), or a fault of the files from now on (FAULT).
struct ScriptStep {
    enum class Kind { Key, Wait, Until, Snap, Attrs, Quit, Fault } kind = Kind::Key;
    std::string text;     // the key as key_inkey returns it, the text Until waits for, or
                          // "unattended" for a Quit with nobody at the keyboard, "close" for the
                          // window's close button
    double seconds = 0;   // Wait; the exit status of a Quit
    // Fault: the operation whose nth one from now on fails with `error`, and with `lasting` every
    // later one too (a disk that stays full, a file gone bad); error 0 ends the faults.
    FileOperation operation = FileOperation::Open;
    long nth = 1;
    int error = 0;
    bool lasting = true;
};

// Parses script text (key names, "typed text", CODE:n, SCAN:n, WAIT s, UNTIL "text", SNAP, ATTRS,
// INTERRUPT, HANGUP, CLOSE, FAULT OPEN|READ|WRITE|CLOSE|REMOVE error nth [ONCE], FAULT OFF,
// # comments).
// Throws std::runtime_error naming the bad token.
std::vector<ScriptStep> parse_script(const std::string& script);

// Thrown out of the program when the script is used up and the program waits for a key.
struct ScriptFinished {};
// Thrown when an UNTIL text did not show within its time.
struct ScriptTimedOut {
    std::string text;
};

class HeadlessFrontEnd : public FrontEnd {
public:
    // Empty polls in a row, with nothing drawn, before the program counts as waiting for a key.
    static constexpr long WAITING_POLLS = 100;
    static constexpr double POLL_SECONDS = 0.001;      // virtual time one empty poll takes
    static constexpr double CLOCK_READ_SECONDS = 0.0001;
    static constexpr double UNTIL_LIMIT_SECONDS = 600;

    explicit HeadlessFrontEnd(double start_seconds = 43200);

    void add_steps(const std::vector<ScriptStep>& steps);
    void add_script(const std::string& script) { add_steps(parse_script(script)); }
    bool script_done() const { return steps_.empty(); }

    // Where snapshots go (the script driver prints them; tests may collect them).
    std::function<void(const std::string&)> output;
    // Where printed pages go; by default they are kept in pages().
    std::function<bool(const std::vector<std::string>&)> printer;
    // Why the page the printer refused could not go out (CP437), as print_failure_cause() tells
    // it: tests set one, the script driver passes on what CUPS said.
    std::string print_failure;
    // Called once each time the program starts to wait for a key.
    std::function<void()> on_waiting;
    // Finishes the printer's job as the program starts to wait for a key and as the run ends;
    // false when the printer did not take it after all. Unset: every job is taken.
    std::function<bool()> end_job;
    // When set, 43 rows are refused.
    bool refuse_43_rows = false;

    const std::vector<std::vector<std::string>>& pages() const { return pages_; }
    const std::vector<std::string>& log() const { return log_; }
    double clock() const { return clock_; }
    void set_clock(double seconds) { clock_ = seconds; }

    double now_seconds() override;
    void present(const Machine&) override {}
    void on_empty_poll(Machine& machine, long idle_polls) override;
    void on_clock_read() override;
    void pause(Machine& machine, double seconds) override;
    bool can_show_rows(int rows) override;
    void tone(double frequency, double ticks) override;
    void beep() override;
    bool print_page(const std::vector<std::string>& lines) override;
    std::string print_failure_cause() override { return print_failure; }
    bool end_print_job() override { return !end_job || end_job(); }
    void fullscreen(bool on) override;
    void mouse_shown(bool shown) override;
    void shell_command(const std::string& command) override;
    void program_ended(int status) override;

private:
    void advance(double seconds);
    void run_step(Machine& machine);

    double clock_;
    std::deque<ScriptStep> steps_;
    double until_started_ = -1;
    uint64_t until_checked_draw_count_ = 0;  // the page is searched again only after it changed
    std::vector<std::vector<std::string>> pages_;
    std::vector<std::string> log_;
};

// The visible page as the script driver prints it: a header line, then the rows as UTF-8 with
// trailing blanks removed (attributes = false), or each row as 80 two-digit hex attributes.
std::string snapshot_text(const Machine& machine, bool attributes = false);
// One visible-page row as UTF-8, trailing blanks removed.
std::string visible_row_utf8(const Machine& machine, int row);
// One visible-page row's attributes as 80 two-digit hex numbers.
std::string visible_row_attrs(const Machine& machine, int row);

}  // namespace lm
