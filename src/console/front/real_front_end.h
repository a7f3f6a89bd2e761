// What the terminal and the window share: the real clock, tones through OpenAL, pages to the
// system printer, and the rule for when a polling program may be put to sleep.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "console/file/size_signal.h"
#include "console/front/cups_printer.h"
#include "console/front/openal_sound.h"
#include "console/front/pending_keys.h"
#include "console/machine.h"

namespace lm {

// Seconds since local midnight, from the system clock.
double local_seconds_since_midnight();

// Decides, poll by poll, whether the program is waiting for a key. Busy loops poll the keyboard
// too (once per placement attempt, once per filled cell), so a streak of empty polls alone proves
// nothing: the program only counts as waiting when the streak is both long and old.
class IdleDetector {
public:
    static constexpr long WAITING_POLLS = 200;
    static constexpr double WAITING_SECONDS = 0.05;

    // idle_polls as the machine counts them (1 for the first empty poll after a draw or a key);
    // now in seconds on a steady clock.
    bool waiting(long idle_polls, double now);

private:
    double streak_start_ = 0;
};

class RealFrontEnd : public FrontEnd {
public:
    // How long one rest lasts while the program waits for a key.
    static constexpr double IDLE_WAIT_SECONDS = 0.02;
    // How often a busy program's polls look at the input, at most.
    static constexpr double BUSY_CHECK_SECONDS = 0.002;
    // Clock reads in a row, with no poll between, after which the program is pacing on the clock.
    static constexpr long PACING_CLOCK_READS = 1000;
    static constexpr double BEEP_FREQUENCY = 800;
    static constexpr double BEEP_SECONDS = 0.25;

    RealFrontEnd();
    ~RealFrontEnd() override;

    double now_seconds() override;
    void on_empty_poll(Machine& machine, long idle_polls) override;
    void on_clock_read() override;
    void pause(Machine& machine, double seconds) override;
    void tone(double frequency, double ticks) override;
    void beep() override;
    bool print_page(const std::vector<std::string>& lines) override;
    std::string print_failure_cause() override { return printer_.failure_cause(); }
    bool end_print_job() override { return printer_.end_burst(); }
    void program_ended(int status) override;

protected:
    // Takes in what arrived (keys for the machine, window events), waiting up to max_wait seconds
    // for something to arrive when max_wait > 0.
    virtual void process_events(Machine& machine, double max_wait) = 0;
    // Sends what was drawn but not yet shown (before the program waits).
    virtual void flush_output() {}

    static double steady_seconds();
    OpenAlSound& sound() { return *sound_; }
    // Where the front end puts every key it takes in; they reach the machine's queue as it has room.
    PendingKeys& pending_keys() { return pending_keys_; }

private:
    void wait_until(Machine& machine, double steady_deadline);
    void play(double frequency, double seconds);

    // First of all: the sound library, for one, makes files of its own as it starts (the sound
    // server's shared memory), and under a file-size limit their signal would end the program.
    FileSizeSignalIgnored file_size_signal_;
    PendingKeys pending_keys_;
    IdleDetector idle_;
    double last_check_ = 0;
    long clock_reads_in_row_ = 0;
    std::unique_ptr<OpenAlSound> sound_;
    CupsPrinter printer_;
};

}  // namespace lm
