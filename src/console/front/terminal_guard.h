// Puts the terminal back the way it was found, whatever ends the program: every change made to it
// pushes its undo step and the guard runs them in reverse; a crash signal gets an emergency restore
// that uses only async-signal-safe calls. (The requests to end the program are EndSignals'.)
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lm {

class TerminalGuard {
public:
    // Saves the terminal's modes and installs the signal handlers. One guard at a time.
    TerminalGuard();
    ~TerminalGuard();
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

    void push_undo(std::function<void()> step);
    // Runs the undo steps in reverse (once) and puts the saved modes back.
    void restore();
    // The bytes that undo the screen's set-up (leave the alternate screen, show the cursor, plain
    // colours); written by the emergency restore.
    void set_emergency_output(const std::string& bytes);

    // The terminal changed size since the last call.
    static bool take_resize();

private:
    std::vector<std::function<void()>> undo_;
    bool restored_ = false;
};

}  // namespace lm
