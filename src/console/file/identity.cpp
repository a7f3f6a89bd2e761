#include "console/file/identity.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/file/hold.h"
#include "console/file/io.h"
#include "console/file/new_version.h"
#include "console/file/numbered.h"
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
    return read_from_start(::fileno(file.handle), SIZE_MAX, bytes) || fail_errno(ERR_DEVICE_IO);
}

// The file now under the name, which the new version is about to replace, held by this copy for
// the moment of the rename, so that no other copy can take it in between; let go when this goes.
// Nothing is held where there is nothing to hold (no file under the name, or one this user may not
// open), nor where another copy holds the file: that copy keeps it, and it may not be replaced.
class ReplacedFileHold {
public:
    explicit ReplacedFileHold(const std::string& path) : fd_(open_regular_file_unfollowed(path, O_RDONLY)) {
        if (fd_ < 0 || try_lock_alone(fd_) != FileHold::HeldElsewhere) return;
        held_elsewhere_ = true;
        let_go();
    }
    ReplacedFileHold(const ReplacedFileHold&) = delete;
    ReplacedFileHold& operator=(const ReplacedFileHold&) = delete;
    ~ReplacedFileHold() { let_go(); }

    bool held_by_another_copy() const { return held_elsewhere_; }

private:
    void let_go() {
        if (fd_ < 0) return;
        const int error_number = errno;  // what the rename left stays the cause
        ::close(fd_);
        fd_ = -1;
        errno = error_number;
    }

    int fd_ = -1;
    bool held_elsewhere_ = false;
};

// The new version written whole under the name: in place, or renamed over the file there, which
// another copy may hold. False (errno set, or the error raised when `raised`) on a failure.
bool write_and_name(int fd, NewVersion& version, const std::string& path, const std::string& bytes, bool& raised) {
    raised = false;
    if (!write_new_version(fd, version, bytes)) return false;
    if (version.in_place) return true;
    const ReplacedFileHold replaced(path);
    if (replaced.held_by_another_copy()) {
        raised = true;
        return fail(ERR_FILE_ALREADY_OPEN);
    }
    return rename_file_made_beside(version, path);
}

// The bytes of the open copy, open on `source`, as the whole file of `path`, the way every file
// written whole goes (file/new_version.h): the new version gives nobody access the open copy did
// not give. Where the name no longer leads to the open copy, the new file is this user's own and
// takes the permission bits, ACL, owner and group of the open copy as far as this user may give
// them; the file under the name is replaced, never written in place. Neither a file under the name
// written in place nor one replaced may be held by another copy. Returns the descriptor
// of the file that has the name now, open for reading and writing, or -1. A new file is locked for
// this copy alone from its creation, so no other copy can take it before its bytes have the name;
// it stays held after that only as the old file was, and `held` says whether it is.
int write_whole_back(const std::string& path, const std::string& bytes, int source, bool& held) {
    Files& files = Machine::current().files();
    if (const int code = files.faults().check(FileOperation::Open); code != 0) {
        fail(code);
        return -1;
    }
    NewVersion version;
    version.filler = Filler::Blanks;  // blank records: no puzzle, word or clue in them
    const int fd = open_new_version(path, version, true, source);
    if (fd < 0) {
        fail_errno(ERR_PATH_FILE_ACCESS);
        return -1;
    }
    const FileHold hold = try_lock_alone(fd);  // a copy that holds it already keeps it
    if (version.in_place && hold == FileHold::HeldElsewhere) {
        ::close(fd);
        fail(ERR_FILE_ALREADY_OPEN);
        return -1;
    }
    const int fault = files.faults().check(FileOperation::Write);
    bool raised = false;
    const bool written = fault == 0 && write_and_name(fd, version, path, bytes, raised);
    if (!written) {
        const int error_number = errno;
        files.note_failed_version(version);
        ::close(fd);
        drop_new_version(version);
        if (raised) return -1;
        if (fault != 0) {
            fail(fault);
            return -1;
        }
        errno = error_number;
        fail_errno(ERR_DEVICE_IO);
        return -1;
    }
    if (!held || hold != FileHold::Held) {
        (void)retry_interrupted([fd] { return ::flock(fd, LOCK_UN); });
        held = false;
    }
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
    return same_file(named_info, open_info) ? FileNameState::Same : FileNameState::Replaced;
}

bool file_is_read_only(int number) {
    OpenFile* file = open_file(number);
    return file && file->read_only;
}

bool file_write_back(int number) {
    Machine::current().files().note_old_bytes_replaced(false);
    OpenFile* file = open_file(number);
    if (!file) return fail(ERR_BAD_FILE_NUMBER);
    struct stat named_info {};
    if (::stat(file->host_path.c_str(), &named_info) == 0 && !S_ISREG(named_info.st_mode))
        return fail(ERR_PATH_FILE_ACCESS);
    std::string bytes;
    if (!read_open_copy(*file, bytes)) return false;
    const int fd = write_whole_back(file->host_path, bytes, ::fileno(file->handle), file->held);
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
