// The two loops every reader and writer of the file layer needs: a system call that a signal
// interrupted made again, and a file read from its beginning. One copy of each, so that no caller
// drifts from the others (a call left without its retry fails for a signal that changed nothing).
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace lm {

// Makes a system call again for as long as a signal interrupts it before it does anything (-1,
// errno EINTR); returns what the last call returned, errno as it left it.
template <typename Call>
auto retry_interrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// Up to `max` bytes from the beginning of the file open on fd, read without moving its offset;
// false with errno set.
bool read_from_start(int fd, size_t max, std::string& bytes);

}  // namespace lm
