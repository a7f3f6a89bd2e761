#include "console/file/new_version.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/file/io.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {
namespace {

// What lies under the name may be replaced or written: nothing, a symbolic link (the link itself is
// replaced, its target never touched), or a plain file we may write. A read-only file stays
// refused, as a folder, a pipe or a device is. errno tells why not.
bool may_write(const std::string& path, const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return true;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = ENXIO;
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A new file beside `path`, of this user's own, to take the name where no file is, or where
// another file than the source is: it takes what it may of the source's access (its owner and
// group only where this user may give a file away). Without a source, as any new file of the
// user's.
int create_new_file_beside(const std::string& path, NewVersion& version, int source) {
    if (source < 0) return create_file_beside(path, version.beside);
    FileAccess access;
    if (!read_file_access(source, "", access)) return -1;
    access.owner_and_group_required = false;
    return create_file_beside(path, version.beside, &access);
}

// A new file beside the symbolic link `path`, to take its place: it gives nobody access that the
// file whose bytes it carries (the source, or the file the link leads to) did not give, nor that
// the way to that file did not give (read_linked_file_access). Where that access cannot all be
// given (a group this user is not in, an ACL the new file cannot take, something other than a
// file at the end of the link) it is for this user alone. A link that leads nowhere, with no
// source, gives nothing away: its file is made as any new one.
int create_link_replacement(const std::string& path, NewVersion& version, int source) {
    FileAccess linked;
    if (!read_linked_file_access(path, source, linked)) {
        if (source < 0 && (errno == ENOENT || errno == ENOTDIR)) return create_file_beside(path, version.beside);
        linked = access_for_user_alone();
    }
    const int fd = create_file_beside(path, version.beside, &linked);
    if (fd >= 0 || errno != EPERM) return fd;
    const FileAccess alone = access_for_user_alone();
    return create_file_beside(path, version.beside, &alone);
}

// The new version of an existing plain file, made beside it as the old file to everyone but for
// its bytes (its permission bits, owner, group and ACL, all given before it has a name), read from
// the source when there is one (it is that file), else from the file under the name: its
// descriptor, or -1 with errno set (EPERM when they cannot all be given).
int create_replacement(const std::string& path, NewVersion& version, int source) {
    FileAccess old;
    if (!read_file_access(source, path, old)) {
        errno = EPERM;  // what cannot be read cannot be given
        return -1;
    }
    return create_file_beside(path, version.beside, &old);
}

// Whether the file open on fd is the source (any file, when there is none).
bool is_source(int fd, int source) {
    struct stat opened {}, read {};
    return source < 0 || (::fstat(fd, &opened) == 0 && ::fstat(source, &read) == 0 && same_file(opened, read));
}

// The plain file under the name, which this user may write: replaced by a new version with its
// access, or written in place where that access cannot be given, but only while it is the source.
int open_version_of_plain_file(const std::string& path, NewVersion& version, bool readable, int source) {
    const int fd = create_replacement(path, version, source);
    if (fd >= 0 || (errno != EPERM && errno != EACCES)) return fd;
    const int in_place = open_regular_file_unfollowed(path, readable ? O_RDWR : O_WRONLY);
    if (in_place >= 0 && !is_source(in_place, source)) {
        // Another file took the name since it was looked at: it is replaced, never written.
        ::close(in_place);
        return create_new_file_beside(path, version, source);
    }
    version.in_place = in_place >= 0;
    return in_place;
}

// Before `bytes` go over the old ones of a file written in place, from where its writing stands,
// the room they take is set aside: a full disk or the file-size limit then fails the write before
// an old byte is touched. (A file system that cannot set room aside is written all the same; a
// signal that interrupts the setting aside does not count as such.)
bool make_room_in_place(int fd, size_t bytes) {
    const off_t from = ::lseek(fd, 0, SEEK_CUR);
    if (from < 0 || bytes == 0) return from >= 0;
    const off_t end = from + static_cast<off_t>(bytes);
    if (past_file_size_limit(end)) {
        errno = EFBIG;
        return false;
    }
    const int result = retry_interrupted([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, from, end - from); });
    return result == 0 || (errno != ENOSPC && errno != EDQUOT && errno != EFBIG);
}

// A line of filler as wide as the screen, with the line end of every text file the program writes.
constexpr std::string_view BLANK_LINE =
    "                                                                              \r\n";

// `bytes` followed by `length` bytes of filler.
std::string with_filler(std::string_view bytes, size_t length, Filler filler) {
    std::string filled(bytes);
    filled.reserve(bytes.size() + length);
    if (filler == Filler::Blanks) return filled.append(length, ' ');
    for (size_t left = length; left > 0; left -= std::min(left, BLANK_LINE.size()))
        filled.append(BLANK_LINE.substr(0, std::min(left, BLANK_LINE.size())));
    return filled;
}

bool synced(int fd) { return retry_interrupted([fd] { return ::fsync(fd); }) == 0; }

// A file written in place ends where its new bytes end: the filler (what was the old file) beyond
// them is cut off.
bool cut_at_written_end(int fd, off_t end) {
    return retry_interrupted([&] { return ::ftruncate(fd, end); }) == 0;
}

// How far the filler after new bytes ending at `end` goes: to the old file's end, but not past the
// process's file-size limit, where no write can go (the cut alone takes off what lies beyond).
off_t filler_end(off_t end, off_t old_end) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        old_end = std::min(old_end, static_cast<off_t>(limit.rlim_cur));
    return std::max(end, old_end);
}

// The new bytes over the old ones, from where the writing stands, followed by filler up to the old
// file's end in the same write; the cut comes only once they are all on the disk.
bool write_in_place(int fd, NewVersion& version, std::string_view bytes) {
    const off_t from = ::lseek(fd, 0, SEEK_CUR);
    struct stat old {};
    if (from < 0 || ::fstat(fd, &old) != 0) return false;
    const off_t end = from + static_cast<off_t>(bytes.size());
    const std::string filled =
        with_filler(bytes, static_cast<size_t>(filler_end(end, old.st_size) - end), version.filler);
    if (!make_room_in_place(fd, filled.size())) return false;
    size_t done = 0;
    const bool written = write_all(fd, filled, done);
    if (done > 0) version.old_bytes_replaced = true;
    if (!written) return false;
    // Filler stopped at the file-size limit short of the old end leaves the old file's rest after
    // it until the cut takes it off.
    version.new_bytes_whole = from + static_cast<off_t>(filled.size()) >= old.st_size;
    if (filled.size() > bytes.size() && !synced(fd)) return false;
    if (!cut_at_written_end(fd, end)) return false;
    version.new_bytes_whole = true;  // nothing of the old file is left after the new bytes
    return synced(fd);
}

}  // namespace

int open_new_version(const std::string& path, NewVersion& version, bool readable, int source) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0) return create_new_file_beside(path, version, source);
    if (!may_write(path, old)) return -1;
    if (S_ISLNK(old.st_mode)) return create_link_replacement(path, version, source);
    struct stat read {};
    if (source >= 0 && (::fstat(source, &read) != 0 || !same_file(old, read)))
        return create_new_file_beside(path, version, source);
    return open_version_of_plain_file(path, version, readable, source);
}

bool write_new_version(int fd, NewVersion& version, std::string_view bytes) {
    if (version.in_place) return write_in_place(fd, version, bytes);
    size_t done = 0;
    return write_all(fd, bytes, done) && synced(fd);
}

bool rename_file_made_beside(NewVersion& version, const std::string& path) {
    return version.beside.path.empty() || put_beside_file_in_place(version.beside, path);
}

NewVersionWriting write_and_close_new_version(int fd, NewVersion& version, std::string_view bytes) {
    FileFaults& faults = Machine::current().files().faults();
    NewVersionWriting writing;
    writing.fault = faults.check(FileOperation::Write);
    writing.written = writing.fault == 0 && write_new_version(fd, version, bytes);
    writing.error_number = errno;
    const int close_fault = faults.check(FileOperation::Close);
    if ((!close_descriptor(fd) || close_fault != 0) && writing.written) writing = {false, close_fault, errno};
    return writing;
}

void drop_new_version(NewVersion& version) { remove_beside_file(version.beside); }

bool past_file_size_limit(off_t end) {
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           static_cast<rlim_t>(end) > limit.rlim_cur;
}

bool write_all(int fd, std::string_view bytes, size_t& done, off_t at) {
    done = 0;
    while (done < bytes.size()) {
        const char* rest = bytes.data() + done;
        const size_t left = bytes.size() - done;
        const ssize_t count = retry_interrupted(
            [&] { return at < 0 ? ::write(fd, rest, left) : ::pwrite(fd, rest, left, at + static_cast<off_t>(done)); });
        if (count <= 0) {
            if (count == 0) errno = EIO;  // the system took nothing and gave no reason
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace lm
