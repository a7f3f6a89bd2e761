// What every reader and writer of the file layer needs: a system call that a signal interrupted
// made again, a stream read on after one, a descriptor closed, a file read from its beginning, the
// names in a folder, and the check that a name still leads to a file. One copy of each, so that no
// caller drifts from the others (a call left without its retry fails for a signal that changed
// nothing).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace lm {

// Makes a system call again for as long as a signal interrupts it before it does anything (-1,
// errno EINTR); returns what the last call returned, errno as it left it.
template <typename Call>
auto retry_interrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// A stream that a signal interrupted in the middle of a read marks itself failed and gives what it
// had; nothing of the file is lost, so the mark is cleared and the rest is read on from where the
// stream stands. (Writes never go through a stream's buffer: the stream throws away what a write
// that was cut short left in it, so bytes written that way could not be tried again.)
// Up to `count` bytes into `into`: fewer only at the end of the file or on a failure, which ferror
// then tells, errno set.
size_t read_stream(std::FILE* stream, char* into, size_t count);
// The next byte of the stream, or EOF at its end or on a failure (ferror tells which).
int next_stream_byte(std::FILE* stream);

// Closes a descriptor, or a stream none of whose bytes wait in its buffer. A close that a signal
// interrupted has let the descriptor go all the same (the system frees it first), so it is no
// failure and is never made again, which could close a descriptor opened since by someone else.
// False with errno set on any other failure (a write-back that failed on a network file system).
bool close_descriptor(int fd);
bool close_stream(std::FILE* stream);

// Up to `max` bytes from the beginning of the file open on fd, read without moving its offset;
// false with errno set.
bool read_from_start(int fd, size_t max, std::string& bytes);

// The names of the folder's entries ("." and ".." left out), in the order the system gives them;
// its open and each of its reads are made again after a signal. False with errno set when the folder
// cannot be opened or read on, `names` then holding those read before the failure.
bool read_folder_names(const std::string& folder, std::vector<std::string>& names);
// The same, of the entries that are regular files or links that lead to one.
bool read_regular_file_names(const std::string& folder, std::vector<std::string>& names);

// Whether two file statuses are of one file: the same device and inode.
inline bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name (never followed, a link being an entry of its own) still leads to the file open
// on fd: nobody has put another file under it since.
bool name_leads_to(const std::string& path, int fd);

}  // namespace lm
