// Puts the terminal back the way it was found, whatever ends the program: every change made to it
// pushes its undo step and the guard runs them in reverse; a crash signal gets an emergency restore
// that uses only async-signal-safe calls; Ctrl+C, a hang-up or a termination request ask the front
// end to end the program (the first one asked is the one answered: later ones wait for its save).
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

    // An end of the program was asked for (Ctrl+C, SIGTERM, SIGHUP); the front end acts on it.
    static bool interrupt_requested();
    // The first signal that asked.
    static int interrupt_signal();
    // A hang-up or a termination request came, first or later: nobody may be there to answer.
    static bool interrupt_unattended();
    // The terminal changed size since the last call.
    static bool take_resize();

private:
    std::vector<std::function<void()>> undo_;
    bool restored_ = false;
};

}  // namespace lm
