// Ctrl+C, Ctrl+\, a hang-up or a termination request ask the front end to end the program; it does
// so through the program's own quit, which saves the entries first. The first request is the one
// answered: later ones wait for its save, and only tell whether anyone is still there to answer a
// question. Shared by the terminal and the window.
#pragma once

namespace lm {

class EndSignals {
public:
    // Installs the handlers (and forgets any earlier request). One at a time.
    EndSignals();
    // Puts back the handlers that were there before.
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // An end of the program was asked for; the front end acts on it.
    static bool requested();
    // The first signal that asked.
    static int first_signal();
    // A hang-up or a termination request came, first or later: nobody may be there to answer.
    static bool unattended();
};

}  // namespace lm
