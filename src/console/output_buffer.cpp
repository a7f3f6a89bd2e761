#include "console/output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace lm {

bool OutputBuffer::add(int fd, std::string_view bytes) {
    pending_.append(bytes);
    return pending_.size() < CAPACITY || flush(fd);
}

bool OutputBuffer::flush(int fd) {
    size_t done = 0;
    bool written = true;
    while (done < pending_.size()) {
        const ssize_t count = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            if (count == 0) errno = EIO;  // the system took nothing and gave no reason
            written = false;
            break;
        }
        done += static_cast<size_t>(count);
    }
    const int error_number = errno;
    pending_.erase(0, done);
    errno = error_number;
    return written;
}

}  // namespace lm
