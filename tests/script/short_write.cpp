// Loaded into the script driver with LD_PRELOAD: a disk that fills up in the middle of a write. The
// first write of more than one byte to a file named SHORT_WRITE_NAME (its last path component) goes
// in only in part, as the system writes what fits when the disk fills up; the next write to it
// fails with ENOSPC. Every other write goes through as asked. Positioned writes (pwrite) count as
// writes. With SHORT_WRITE_GROWING set, only writes that would make the file longer count, as a
// full disk fails only the writes that need room the file did not have, and it stays full: every
// such write after the first fails.
//
// A library the loader cannot read (one in a folder the program's user may not enter) is left out
// without a word, and the run would then test nothing: so each program that loads it adds the name
// of its executable, one a line, to the file SHORT_WRITE_LOADED names, which must exist already.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Stage { Untouched, PartWritten, Full };
Stage stage = Stage::Untouched;

bool names_the_file(int fd) {
    const char* wanted = std::getenv("SHORT_WRITE_NAME");
    if (!wanted) return false;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    const char* name = std::strrchr(target, '/');
    return name && std::strcmp(name + 1, wanted) == 0;
}

// Whether a write of `count` bytes to fd from byte `at` (-1: from where it stands) is one that
// the full disk cuts short or fails.
bool cut(int fd, size_t count, off_t at) {
    const bool growing_only = std::getenv("SHORT_WRITE_GROWING") != nullptr;
    if ((stage == Stage::Full && !growing_only) || count < 2 || !names_the_file(fd)) return false;
    if (!growing_only) return true;
    struct stat info {};
    const off_t from = at >= 0 ? at : ::lseek(fd, 0, SEEK_CUR);
    return ::fstat(fd, &info) == 0 && from >= 0 && from + static_cast<off_t>(count) > info.st_size;
}

__attribute__((constructor)) void note_loaded() {
    const char* notes = std::getenv("SHORT_WRITE_LOADED");
    if (!notes) return;
    char executable[4096];
    const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return;
    executable[length] = '\n';
    const int fd = ::open(notes, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    // One write of the whole line: the program and the tools that started it append to one file.
    static const auto real_write = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    (void)real_write(fd, executable, static_cast<size_t>(length) + 1);
    ::close(fd);
}

// How much of the write goes in: half of the first, none of the next (errno ENOSPC).
ssize_t fill(size_t count) {
    if (stage == Stage::Untouched) {
        stage = Stage::PartWritten;
        return static_cast<ssize_t>(count / 2);
    }
    stage = Stage::Full;
    errno = ENOSPC;
    return -1;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real_write = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (!cut(fd, count, -1)) return real_write(fd, bytes, count);
    const ssize_t fits = fill(count);
    return fits < 0 ? fits : real_write(fd, bytes, static_cast<size_t>(fits));
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
    static const auto real_pwrite =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    if (!cut(fd, count, at)) return real_pwrite(fd, bytes, count, at);
    const ssize_t fits = fill(count);
    return fits < 0 ? fits : real_pwrite(fd, bytes, static_cast<size_t>(fits), at);
}
