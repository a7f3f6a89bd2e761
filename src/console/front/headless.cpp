/*
 * The headless front end runs the program against a virtual clock that only moves when the program
 * reads it, polls in vain or pauses, and reads as a time of day. Scripted steps wait in a queue
 * and are taken by run_step only after the program has polled WAITING_POLLS times in a row with
 * nothing to read. At that point the printer's job is ended and on_waiting fires. Tones, beeps,
 * screen modes, shell commands, quits and the end go to an event log, and printed pages go to the
 * printer callback or into pages(). Snapshots render the visible page as UTF-8 rows or as hex
 * attributes.
 */
#include "console/front/headless.h"

#include <cmath>
#include <cstdio>

#include "console/cp437.h"

namespace lm {

HeadlessFrontEnd::HeadlessFrontEnd(double start_seconds) : clock_(start_seconds) {}

void HeadlessFrontEnd::add_steps(const std::vector<ScriptStep>& steps) {
    steps_.insert(steps_.end(), steps.begin(), steps.end());
}

void HeadlessFrontEnd::advance(double seconds) { clock_ += seconds; }

// fmod keeps the clock within one day: a clock of 90000 seconds reads as 3600.
double HeadlessFrontEnd::now_seconds() { return std::fmod(clock_, 86400.0); }

void HeadlessFrontEnd::on_clock_read() { advance(CLOCK_READ_SECONDS); }

void HeadlessFrontEnd::pause(Machine&, double seconds) { advance(seconds); }

// A person types one key at a time, and only once the program is plainly waiting for one.
void HeadlessFrontEnd::on_empty_poll(Machine& machine, long idle_polls) {
    // Each empty poll costs POLL_SECONDS, so a program that spins on input still sees time pass.
    advance(POLL_SECONDS);
    // Below WAITING_POLLS the program may still be busy, so no step is taken yet.
    if (idle_polls < WAITING_POLLS) return;
    // Only the poll that reaches WAITING_POLLS exactly ends the print job and calls on_waiting, so
    // this happens once for each wait; every later empty poll of the same wait runs a step.
    if (idle_polls == WAITING_POLLS) {
        machine.printer().end_job();
        if (on_waiting) on_waiting();
    }
    run_step(machine);
}

namespace {
// The rows are joined with line ends, so a text is found within one row, or across rows only if it
// holds the line end itself.
bool page_shows(const Machine& machine, const std::string& text) {
    std::string shown;
    for (int row = 1; row <= machine.rows(); ++row) shown += machine.row_text(machine.visible_page(), row) + '\n';
    return shown.find(text) != std::string::npos;
}
}  // namespace

// Key, Wait and Quit end the call after one step, so the program acts on it before the next.
// Fault, Snap and Attrs take no program time, and the loop goes on. An empty queue throws
// ScriptFinished.
void HeadlessFrontEnd::run_step(Machine& machine) {
    while (!steps_.empty()) {
        ScriptStep& step = steps_.front();
        switch (step.kind) {
            case ScriptStep::Kind::Key:
                machine.push_key(step.text);
                steps_.pop_front();
                return;
            case ScriptStep::Kind::Wait:
                advance(step.seconds);
                steps_.pop_front();
                return;
            case ScriptStep::Kind::Quit:
                if (step.text == "close")
                    machine.request_close();
                else
                    machine.request_quit(static_cast<int>(step.seconds), step.text == "unattended");
                // The logged status is the step's seconds, even for a close.
                log_.push_back("quit requested " + std::to_string(static_cast<int>(step.seconds)));
                steps_.pop_front();
                return;
            case ScriptStep::Kind::Fault:
                // Error 0 drops every planned fault instead of planning one.
                if (step.error == 0)
                    machine.files().faults().clear();
                else
                    machine.files().faults().plan(step.operation, step.nth, step.error, step.lasting);
                steps_.pop_front();
                break;
            case ScriptStep::Kind::Snap:
            case ScriptStep::Kind::Attrs:
                if (output) output(snapshot_text(machine, step.kind == ScriptStep::Kind::Attrs));
                steps_.pop_front();
                break;
            case ScriptStep::Kind::Until: {
                // The page is searched on an Until's first check, and afterwards only when
                // draw_count changed since the last search.
                if (until_started_ < 0 || machine.draw_count() != until_checked_draw_count_) {
                    until_checked_draw_count_ = machine.draw_count();
                    if (page_shows(machine, step.text)) {
                        // Reset, so that the next Until times itself from its own start.
                        until_started_ = -1;
                        steps_.pop_front();
                        break;
                    }
                }
                if (until_started_ < 0) until_started_ = clock_;
                // The step stays queued and is checked again on the next empty poll; 600 virtual
                // seconds after its first check it throws.
                if (clock_ - until_started_ > UNTIL_LIMIT_SECONDS) throw ScriptTimedOut{step.text};
                return;
            }
        }
    }
    throw ScriptFinished{};
}

// Only 25 rows are always shown; 43 are shown unless refuse_43_rows is set, and any other count is
// refused.
bool HeadlessFrontEnd::can_show_rows(int rows) { return rows == 25 || (rows == 43 && !refuse_43_rows); }

namespace {
std::string number_text(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}
}  // namespace

void HeadlessFrontEnd::tone(double frequency, double ticks) {
    log_.push_back("tone " + number_text(frequency) + " " + number_text(ticks));
}
void HeadlessFrontEnd::beep() { log_.push_back("beep"); }

bool HeadlessFrontEnd::print_page(const std::vector<std::string>& lines) {
    // A set printer callback decides whether the page went out, and the page is then not kept in
    // pages().
    if (printer) return printer(lines);
    pages_.push_back(lines);
    return true;
}

void HeadlessFrontEnd::fullscreen(bool on) { log_.push_back(on ? "fullscreen 1" : "fullscreen 0"); }
void HeadlessFrontEnd::mouse_shown(bool shown) { log_.push_back(shown ? "mouse show" : "mouse hide"); }
void HeadlessFrontEnd::shell_command(const std::string& command) { log_.push_back("shell " + command); }
void HeadlessFrontEnd::program_ended(int status) { log_.push_back("end " + std::to_string(status)); }

std::string visible_row_utf8(const Machine& machine, int row) {
    std::string text = machine.row_text(machine.visible_page(), row);
    // NUL cells become blanks, so they are trimmed like blanks and never reach the text.
    for (char& c : text)
        if (c == '\0') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return cp437_to_utf8(text);
}

std::string visible_row_attrs(const Machine& machine, int row) {
    std::string out;
    char buf[4];
    for (int col = 1; col <= SCREEN_COLUMNS; ++col) {
        // Each attribute as two uppercase hex digits (buf holds two and the terminator), so a row
        // of 80 cells gives 160 characters.
        std::snprintf(buf, sizeof buf, "%02X", machine.cell(machine.visible_page(), row, col).attr);
        out += buf;
    }
    return out;
}

std::string snapshot_text(const Machine& machine, bool attributes) {
    const Page& page = machine.page(machine.visible_page());
    // The header reads, for example, "--- screen 25x80 page 0 cursor 1,1 on ---", with " attrs"
    // before the closing dashes for an attribute snapshot.
    std::string out = "--- screen " + std::to_string(machine.rows()) + "x80 page " +
                      std::to_string(machine.visible_page()) + " cursor " + std::to_string(page.cursor_row) +
                      "," + std::to_string(page.cursor_col) + (machine.cursor_shape().visible ? " on" : " off") +
                      (attributes ? " attrs" : "") + " ---\n";
    for (int row = 1; row <= machine.rows(); ++row)
        out += (attributes ? visible_row_attrs(machine, row) : visible_row_utf8(machine, row)) + "\n";
    return out;
}

}  // namespace lm
