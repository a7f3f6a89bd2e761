// Loaded into the script driver with LD_PRELOAD: a disk that fills up in the middle of a write. The
// first write of more than one byte to a file named SHORT_WRITE_NAME (its last path component) goes
// in only in part, as the system writes what fits when the disk fills up; the next write to it
// fails with ENOSPC. Every other write goes through as asked.
#include <dlfcn.h>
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
