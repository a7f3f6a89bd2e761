// Loaded into the script driver with LD_PRELOAD: a disk that fills up in the middle of a write. The
// first write of more than one byte to a file named SHORT_WRITE_NAME (its last path component) goes
// in only in part, as the system writes what fits when the disk fills up; the next write to it
// fails with ENOSPC. Every other write goes through as asked.
//
// A library the loader cannot read (one in a folder the program's user may not enter) is left out
// without a word, and the run would then test nothing: so each program that loads it adds the name
// of its executable, one a line, to the file SHORT_WRITE_LOADED names, which must exist already.
#include <dlfcn.h>
#include <fcntl.h>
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

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real_write = reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(dlsym(RTLD_NEXT, "write"));
    if (stage == Stage::Full || count < 2 || !names_the_file(fd)) return real_write(fd, bytes, count);
    if (stage == Stage::Untouched) {
        stage = Stage::PartWritten;
        return real_write(fd, bytes, count / 2);
    }
    stage = Stage::Full;
    errno = ENOSPC;
    return -1;
}
