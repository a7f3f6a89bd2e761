#include "console/file/io.h"

#include <unistd.h>

#include <algorithm>

namespace lm {

bool read_from_start(int fd, size_t max, std::string& bytes) {
    constexpr size_t CHUNK = 65536;
    bytes.clear();
    while (bytes.size() < max) {
        const size_t got_before = bytes.size();
        const size_t wanted = std::min(CHUNK, max - got_before);
        bytes.resize(got_before + wanted);
        const ssize_t n = retry_interrupted(
            [&] { return ::pread(fd, bytes.data() + got_before, wanted, static_cast<off_t>(got_before)); });
        bytes.resize(got_before + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) return false;
        if (n == 0) break;
    }
    return true;
}

size_t read_stream(std::FILE* stream, char* into, size_t count) {
    size_t got = 0;
    while (got < count) {
        errno = 0;
        got += std::fread(into + got, 1, count - got, stream);
        if (got == count || !std::ferror(stream) || errno != EINTR) break;
        std::clearerr(stream);
    }
    return got;
}

int next_stream_byte(std::FILE* stream) {
    for (;;) {
        errno = 0;
        const int byte = std::getc(stream);
        if (byte != EOF || !std::ferror(stream) || errno != EINTR) return byte;
        std::clearerr(stream);
    }
}

bool close_descriptor(int fd) { return ::close(fd) == 0 || errno == EINTR; }

bool close_stream(std::FILE* stream) { return std::fclose(stream) == 0 || errno == EINTR; }

bool name_leads_to(const std::string& path, int fd) {
    struct stat named {}, open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && same_file(named, open);
}

}  // namespace lm
