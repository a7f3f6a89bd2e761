// A write past the file-size limit (ulimit -f) must fail as a full disk does, with EFBIG, and be
// told: the signal the system sends for it would end the program at once, mid-save, with the
// terminal left as the program had set it. While a guard lives the signal is ignored; the
// handling before it comes back when it ends.
#pragma once

#include <csignal>

namespace lm {

class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() : before_(std::signal(SIGXFSZ, SIG_IGN)) {}
    ~FileSizeSignalIgnored() {
        if (before_ != SIG_ERR) std::signal(SIGXFSZ, before_);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    void (*before_)(int);
};

}  // namespace lm
