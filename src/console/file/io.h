// What every reader and writer of the file layer needs: a system call that a signal interrupted
// made again, a file read from its beginning, and the check that a name still leads to a file. One
// copy of each, so that no caller drifts from the others (a call left without its retry fails for
// a signal that changed nothing).
#pragma once

#include <sys/stat.h>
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

// Whether two file statuses are of one file: the same device and inode.
inline bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name (never followed, a link being an entry of its own) still leads to the file open
// on fd: nobody has put another file under it since.
bool name_leads_to(const std::string& path, int fd);

}  // namespace lm
