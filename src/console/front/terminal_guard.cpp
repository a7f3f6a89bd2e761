#include "console/front/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace lm {
namespace {

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int HANDLED_SIGNALS = 6;  // crash and SIGWINCH

// A signal handler is handed no state of ours, so what the handlers need lives here: written
// while no handler is installed, and only read by the handlers.
struct EmergencyState {
    volatile sig_atomic_t active = 0;
    termios saved_modes{};
    bool have_modes = false;
    char output[512] = {};
    size_t output_length = 0;
    int signals[HANDLED_SIGNALS] = {};
    struct sigaction old_actions[HANDLED_SIGNALS] = {};
    int installed = 0;
    bool exit_hook_registered = false;
};
EmergencyState emergency;
volatile sig_atomic_t pending_resize = 0;

// Only async-signal-safe calls: write and tcsetattr.
void emergency_restore() {
    if (!emergency.active) return;
    emergency.active = 0;
    size_t done = 0;
    while (done < emergency.output_length) {
        ssize_t n = write(STDOUT_FILENO, emergency.output + done, emergency.output_length - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (emergency.have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &emergency.saved_modes);
}

void put_back_old_action(int signal_number) {
    for (int i = 0; i < emergency.installed; ++i)
        if (emergency.signals[i] == signal_number) sigaction(signal_number, &emergency.old_actions[i], nullptr);
}

void on_crash(int signal_number) {
    emergency_restore();
    // Hand the signal on to whoever had it before (the default action, or a sanitizer's report).
    put_back_old_action(signal_number);
    raise(signal_number);
}

void on_resize(int) { pending_resize = 1; }

void install(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = handler == on_resize ? SA_RESTART : 0;
    int slot = emergency.installed++;
    emergency.signals[slot] = signal_number;
    sigaction(signal_number, &action, &emergency.old_actions[slot]);
}

void restore_at_exit() { emergency_restore(); }

}  // namespace

TerminalGuard::TerminalGuard() {
    pending_resize = 0;
    emergency.have_modes = tcgetattr(STDIN_FILENO, &emergency.saved_modes) == 0;
    emergency.output_length = 0;
    emergency.installed = 0;
    for (int s : CRASH_SIGNALS) install(s, on_crash);
    install(SIGWINCH, on_resize);
    // A call of exit() from anywhere still leaves a usable terminal.
    if (!emergency.exit_hook_registered) {
        std::atexit(restore_at_exit);
        emergency.exit_hook_registered = true;
    }
    emergency.active = 1;
}

TerminalGuard::~TerminalGuard() {
    restore();
    for (int i = emergency.installed - 1; i >= 0; --i)
        sigaction(emergency.signals[i], &emergency.old_actions[i], nullptr);
    emergency.installed = 0;
}

void TerminalGuard::push_undo(std::function<void()> step) { undo_.push_back(std::move(step)); }

void TerminalGuard::restore() {
    if (restored_) return;
    restored_ = true;
    emergency.active = 0;
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
    if (emergency.have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &emergency.saved_modes);
}

void TerminalGuard::set_emergency_output(const std::string& bytes) {
    emergency.active = 0;  // no handler may read the buffer while it changes
    size_t length = std::min(bytes.size(), sizeof emergency.output);
    std::memcpy(emergency.output, bytes.data(), length);
    emergency.output_length = length;
    emergency.active = restored_ ? 0 : 1;
}

bool TerminalGuard::take_resize() {
    if (!pending_resize) return false;
    pending_resize = 0;
    return true;
}

}  // namespace lm
