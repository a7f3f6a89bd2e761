#include "console/file_identity.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/file_new_version.h"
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

// Takes the hold on a file written back in place, before its bytes go over the old ones: the file
// under the name may be open in another copy, which the write-back must not write under.
bool hold_in_place(int fd) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && errno == EWOULDBLOCK) return fail(ERR_FILE_ALREADY_OPEN);
    return true;
}

// The bytes as the whole file of `path`, the way every file written whole goes
// (file_new_version.h); where no file is under the name, the new file takes the permission bits,
// owner and group of the open copy as far as this user may give them. Returns the descriptor of
// the file that has the name now, open for reading and writing, or -1. A new file is locked for
// this copy alone from its creation, so no other copy can take it before its bytes have the name;
// it stays held after that only as the old file was.
int write_whole_back(const std::string& path, const std::string& bytes, const struct stat& open_copy,
                     bool held) {
    Files& files = Machine::current().files();
    if (const int code = files.faults().check(FileOperation::Open); code != 0) {
        fail(code);
        return -1;
    }
    NewVersion version;
    const int fd = open_new_version(path, version, true, &open_copy);
    if (fd < 0) {
        fail_errno(ERR_PATH_FILE_ACCESS);
        return -1;
    }
    if (version.in_place && held && !hold_in_place(fd)) {
        ::close(fd);
        return -1;
    }
    const int fault = files.faults().check(FileOperation::Write);
    const bool written =
        fault == 0 && write_new_version(fd, version, bytes) && put_new_version_in_place(version, path);
    if (!written) {
        const int error_number = errno;
        ::close(fd);
        drop_new_version(version);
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
    struct stat open_copy {};
    if (::fstat(::fileno(file->handle), &open_copy) != 0) return fail_errno(ERR_DEVICE_IO);
    std::string bytes;
    if (!read_open_copy(*file, bytes)) return false;
    const int fd = write_whole_back(file->host_path, bytes, open_copy, file->held);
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
