// Turns the bytes a terminal sends into PC keys. It takes bytes one at a time and is told when
// time passes, with no clock or I/O inside: a lone ESC becomes the Escape key only once no further
// byte has followed it for ESCAPE_TIMEOUT, since ESC also starts the sequences of the special keys.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace lm {

class TerminalInputParser {
public:
    // Long enough for a sequence split over two reads, short enough not to be felt.
    static constexpr double ESCAPE_TIMEOUT = 0.1;
    static constexpr size_t MAX_SEQUENCE = 32;

    void feed(uint8_t byte);
    void feed(const std::string& bytes) {
        for (unsigned char b : bytes) feed(b);
    }
    // Seconds since the previous call; an incomplete sequence older than the timeout is resolved.
    void time_passed(double seconds);

    bool has_key() const { return !keys_.empty(); }
    // The oldest decoded key in PC form (one byte, or a zero byte plus the scan code).
    std::string take_key();
    // Whether an incomplete sequence is held (the caller then waits at most time_to_timeout()).
    bool holding() const { return !pending_.empty(); }
    double time_to_timeout() const { return ESCAPE_TIMEOUT - pending_age_; }

private:
    void feed_plain(uint8_t byte);
    void feed_escape(uint8_t byte);
    void feed_utf8(uint8_t byte);
    void finish_csi();
    void finish_ss3();
    void resolve_on_timeout();
    void emit(const std::string& key);

    std::string pending_;  // bytes of an escape sequence or UTF-8 character not yet complete
    double pending_age_ = 0;
    std::deque<std::string> keys_;
};

}  // namespace lm
