#include "console/front/end_signals.h"

#include <signal.h>

namespace lm {
namespace {

constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int END_SIGNAL_COUNT = sizeof END_SIGNALS / sizeof END_SIGNALS[0];

// A signal handler is handed no state of ours: the request lives here.
volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t unattended_request = 0;
struct sigaction old_actions[END_SIGNAL_COUNT] = {};

bool asked_from_the_keyboard(int signal_number) { return signal_number == SIGINT || signal_number == SIGQUIT; }

// A request that comes while another is being answered waits for it: ending here would cut off the
// save that answers the first (a hanging program still ends with SIGKILL, which nothing catches).
void on_end_signal(int signal_number) {
    if (!asked_from_the_keyboard(signal_number)) unattended_request = 1;
    if (pending_signal == 0) pending_signal = signal_number;
}

}  // namespace

EndSignals::EndSignals() {
    pending_signal = 0;
    unattended_request = 0;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    // Requests to end that come together are taken one after the other, never one inside another.
    for (int s : END_SIGNALS) sigaddset(&action.sa_mask, s);
    // No SA_RESTART: a program waiting for input wakes at once to answer.
    action.sa_flags = 0;
    for (int i = 0; i < END_SIGNAL_COUNT; ++i) {
        sigaction(END_SIGNALS[i], nullptr, &old_actions[i]);
        // A hang-up ignored when the program started (nohup) stays ignored: whoever started it asked
        // for it to outlive its terminal. The other requests are always answered with a save.
        if (END_SIGNALS[i] == SIGHUP && old_actions[i].sa_handler == SIG_IGN) continue;
        sigaction(END_SIGNALS[i], &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    for (int i = END_SIGNAL_COUNT - 1; i >= 0; --i) sigaction(END_SIGNALS[i], &old_actions[i], nullptr);
}

bool EndSignals::requested() { return pending_signal != 0; }

int EndSignals::first_signal() { return pending_signal; }

bool EndSignals::unattended() { return unattended_request != 0; }

}  // namespace lm
