/*
 * Collects output bytes in memory and writes them only once CAPACITY is reached, keeping unwritten
 * bytes after a failed write.
 */
#include "console/output_buffer.h"

#include <cerrno>

#include "console/file/new_version.h"

namespace lm {

bool OutputBuffer::add(int fd, std::string_view bytes) {
    pending_.append(bytes);
    return pending_.size() < CAPACITY || flush(fd);
}

bool OutputBuffer::flush(int fd) {
    size_t done = 0;
    const bool written = write_all(fd, pending_, done);
    // The write's errno is kept across the erase, so the caller still reads why the write failed.
    const int error_number = errno;
    pending_.erase(0, done);
    errno = error_number;
    return written;
}

}  // namespace lm
