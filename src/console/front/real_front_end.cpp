#include "console/front/real_front_end.h"

#include <ctime>

namespace lm {

double local_seconds_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

bool IdleDetector::waiting(long idle_polls, double now) {
    if (idle_polls <= 1) streak_start_ = now;
    return idle_polls >= WAITING_POLLS && now - streak_start_ >= WAITING_SECONDS;
}

RealFrontEnd::RealFrontEnd() : sound_(std::make_unique<OpenAlSound>()) {}

RealFrontEnd::~RealFrontEnd() = default;

double RealFrontEnd::steady_seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double RealFrontEnd::now_seconds() { return local_seconds_since_midnight(); }

void RealFrontEnd::on_empty_poll(Machine& machine, long idle_polls) {
    clock_reads_in_row_ = 0;
    double now = steady_seconds();
    // Keys held back while the queue was full come first, without resting: the program reads
    // them as fast as if they had all fitted.
    if (pending_keys_.hand_over(machine) > 0) {
        if (now - last_check_ < BUSY_CHECK_SECONDS) return;
        last_check_ = now;
        process_events(machine, 0);
        return;
    }
    if (idle_.waiting(idle_polls, now)) {
        // The program waits for a key: a print job it left open is complete, and the sound device
        // can rest.
        machine.printer().end_job();
        sound_->rest(now);
        flush_output();
        process_events(machine, IDLE_WAIT_SECONDS);
        last_check_ = steady_seconds();
        return;
    }
    if (now - last_check_ < BUSY_CHECK_SECONDS) return;
    last_check_ = now;
    process_events(machine, 0);
}

// A loop that reads the clock again and again without polling the keyboard is pacing itself
// (the maker's pauses); resting a millisecond at a time keeps it from burning a core while the
// pause still ends within a millisecond of its clock step.
void RealFrontEnd::on_clock_read() {
    if (++clock_reads_in_row_ < PACING_CLOCK_READS || !Machine::has_current()) return;
    flush_output();
    process_events(Machine::current(), 0.001);
}

void RealFrontEnd::wait_until(Machine& machine, double steady_deadline) {
    flush_output();
    for (;;) {
        double left = steady_deadline - steady_seconds();
        if (left <= 0) break;
        process_events(machine, left);
    }
    last_check_ = steady_seconds();
}

void RealFrontEnd::pause(Machine& machine, double seconds) {
    clock_reads_in_row_ = 0;
    wait_until(machine, steady_seconds() + seconds);
}

// The PC's tones play in the foreground: the program goes on when the tone has sounded. Waiting
// a little less than that keeps the next tone queued before this one ends, with no gap between.
void RealFrontEnd::play(double frequency, double seconds) {
    double now = steady_seconds();
    double left = sound_->play(frequency, seconds, now);
    constexpr double QUEUE_AHEAD = 0.01;
    if (Machine::has_current() && left > QUEUE_AHEAD) wait_until(Machine::current(), now + left - QUEUE_AHEAD);
}

void RealFrontEnd::tone(double frequency, double ticks) { play(frequency, ticks / 18.2); }

void RealFrontEnd::beep() { play(BEEP_FREQUENCY, BEEP_SECONDS); }

bool RealFrontEnd::print_page(const std::vector<std::string>& lines) { return printer_.print_page(lines); }

void RealFrontEnd::program_ended(int) { printer_.end_burst(); }

}  // namespace lm
