#include "console/file_identity.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/file_beside.h"
#include "console/files.h"
#include "console/machine.h"

namespace lm {
namespace {

OpenFile* open_file(int number) {
    OpenFile* file = Machine::current().files().find(number);
    return file && file->handle ? file : nullptr;
}

bool fail(int code) {
    Machine::current().raise(code);
    return false;
}

bool fail_errno(int fallback) { return fail(file_error_for_errno(errno, fallback)); }

// The bytes of the open file, read through its own descriptor.
bool read_open_copy(OpenFile& file, std::string& bytes) {
    if (Machine::current().files().injected_fault(FileOperation::Read)) return false;
    if (std::fflush(file.handle) != 0) return fail_errno(ERR_DEVICE_IO);
    const int fd = ::fileno(file.handle);
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0) return fail_errno(ERR_DEVICE_IO);
        if (got == 0) return true;
        bytes.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// The bytes in a new file beside `path`, with the permissions `mode`, renamed over `path`.
// Returns the new file's descriptor, open for reading and writing, or -1. The new file is locked
// for this copy alone from its creation, so no other copy can take it before its bytes have the
// name; it stays held after that only as the old file was.
int replace_by_rename(const std::string& path, const std::string& bytes, mode_t mode, bool held) {
    Files& files = Machine::current().files();
    if (const int code = files.faults().check(FileOperation::Open); code != 0) {
        fail(code);
        return -1;
    }
    BesideFile temporary;
    const int fd = create_file_beside(path, temporary);
    if (fd < 0) {
        fail_errno(ERR_PATH_FILE_ACCESS);
        return -1;
    }
    ::fchmod(fd, mode);
    const int fault = files.faults().check(FileOperation::Write);
    const bool written = fault == 0 && write_all(fd, bytes);
    if (!written || !put_beside_file_in_place(temporary, path)) {
        const int error_number = errno;
        ::close(fd);
        remove_beside_file(temporary);
        if (fault != 0) {
            fail(fault);
            return -1;
        }
        errno = error_number;
        fail_errno(ERR_DEVICE_IO);
        return -1;
    }
    if (!held) ::flock(fd, LOCK_UN);
    return fd;
}

}  // namespace

FileNameState file_name_state(int number) {
    OpenFile* file = open_file(number);
    if (!file) return FileNameState::Same;
    struct stat open_info {}, named_info {};
    if (::fstat(::fileno(file->handle), &open_info) != 0) return FileNameState::Same;
    if (::stat(file->host_path.c_str(), &named_info) != 0) return FileNameState::Missing;
    if (!S_ISREG(named_info.st_mode)) return FileNameState::NotAFile;
    if (named_info.st_dev != open_info.st_dev || named_info.st_ino != open_info.st_ino)
        return FileNameState::Replaced;
    return FileNameState::Same;
}

bool file_is_read_only(int number) {
    OpenFile* file = open_file(number);
    return file && file->read_only;
}

bool file_write_back(int number) {
    OpenFile* file = open_file(number);
    if (!file) return fail(ERR_BAD_FILE_NUMBER);
    struct stat named_info {};
    if (::stat(file->host_path.c_str(), &named_info) == 0 && !S_ISREG(named_info.st_mode))
        return fail(ERR_PATH_FILE_ACCESS);
    struct stat open_info {};
    const mode_t mode = ::fstat(::fileno(file->handle), &open_info) == 0 ? (open_info.st_mode & 07777) : 0644;
    std::string bytes;
    if (!read_open_copy(*file, bytes)) return false;
    const int fd = replace_by_rename(file->host_path, bytes, mode, file->held);
    if (fd < 0) return false;
    std::FILE* handle = ::fdopen(fd, "r+b");
    if (!handle) {
        const int error_number = errno;
        ::close(fd);
        errno = error_number;
        return fail_errno(ERR_PATH_FILE_ACCESS);
    }
    std::fclose(file->handle);
    file->handle = handle;
    file->read_only = false;
    return true;
}

}  // namespace lm
