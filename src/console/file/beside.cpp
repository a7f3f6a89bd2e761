#include "console/file/beside.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "console/file/io.h"
#include "console/file/numbered.h"

namespace fs = std::filesystem;

namespace lm {
namespace {

constexpr const char* BESIDE_MARK = ".~";
constexpr const char* OLD_MARK = "old-";
// Where the system keeps a file's access ACL; a file with none beyond its bits has no such entry.
constexpr const char* ACL_ATTRIBUTE = "system.posix_acl_access";
// Until its access is given, a new file that is to have one is for this user alone.
constexpr mode_t PRIVATE_MODE = 0600;
constexpr mode_t ANY_NEW_FILE_MODE = 0666;  // as the user's file-creation mask allows

// The stem of the names beside `path` that this copy makes: "NAME.~PID-".
std::string beside_stem(const std::string& path) { return path + BESIDE_MARK + std::to_string(::getpid()) + "-"; }

// Takes the first of stem0, stem1, ... that `take` can have: `take` fails with EEXIST on a name in
// use, and the count steps past names left behind by an earlier run that ended without removing
// them (the process number in the stem keeps two running programs apart). The name, or "".
template <typename Take>
std::string take_free_name(const std::string& stem, Take take) {
    constexpr int ATTEMPTS = 1000;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        std::string name = stem + std::to_string(attempt);
        if (take(name)) return name;
        if (errno != EEXIST) return "";
    }
    errno = EEXIST;
    return "";
}

// Gives the file under `from` the name `to` only while no entry has that name (EEXIST otherwise).
int rename_unless_taken(const std::string& from, const std::string& to) {
    return retry_interrupted(
        [&] { return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); });
}

void remove_name(const std::string& path) { (void)retry_interrupted([&] { return ::unlink(path.c_str()); }); }

// The writer's lock on a file beside another, never waited for: 0, or -1 with errno set.
int lock_alone(int fd) { return retry_interrupted([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }); }

// Ends the writer's hold on a file that is no longer beside another.
void let_go(BesideFile& made) {
    if (made.lock >= 0) ::close(made.lock);
    made.lock = -1;
    made.path.clear();
}

// A whole number of decimal digits as they are written (no sign, no leading zero), up to max.
std::optional<long> count_in(const std::string& digits, long max) {
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return value;
}

// A name of the form "NAME.~PID-n" or "NAME.~PID-old-n", NAME a file name the program uses.
struct LeftBeside {
    std::string name;  // NAME
    pid_t writer = 0;  // PID
    bool old = false;  // the old file, moved aside
};

std::optional<LeftBeside> left_beside(const std::string& entry) {
    const size_t mark = entry.rfind(BESIDE_MARK);
    if (mark == std::string::npos || mark == 0) return std::nullopt;
    LeftBeside left;
    left.name = entry.substr(0, mark);
    const std::string rest = entry.substr(mark + 2);
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || !Files::valid_name(left.name)) return std::nullopt;
    const auto writer = count_in(rest.substr(0, dash), 0x7FFFFFFF);
    std::string count = rest.substr(dash + 1);
    left.old = count.rfind(OLD_MARK, 0) == 0;
    if (left.old) count.erase(0, 4);
    if (!writer || *writer == 0 || !count_in(count, 0x7FFFFFFF)) return std::nullopt;
    left.writer = static_cast<pid_t>(*writer);
    return left;
}

bool running_here(pid_t process) { return ::kill(process, 0) == 0 || errno == EPERM; }

// The old file takes its name back where no entry has it now. False only when the name is taken:
// a file whose move back failed for another cause stays where it is.
bool put_back_old_file(const std::string& path, const std::string& name) {
    return rename_unless_taken(path, name) == 0 || errno != EEXIST;
}

bool is_symbolic_link(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

// Clears one file left beside `left.name`, held locked meanwhile, so that a copy that begins
// to write a file of that name now cannot be robbed of it. A file that someone holds, that is no
// plain file or that this user may not read stays. A link left beside (one being put back under
// the name, put_link_in_place) holds nothing and cannot be locked: it goes.
void clear_left_file(const fs::path& folder, const std::string& entry, const LeftBeside& left) {
    const std::string path = (folder / entry).string();
    if (!left.old && is_symbolic_link(path)) {
        remove_name(path);
        return;
    }
    const int fd = open_regular_file_unfollowed(path, O_RDONLY);
    if (fd < 0) return;
    if (lock_alone(fd) == 0 && name_leads_to(path, fd)) {
        if (!left.old || !put_back_old_file(path, (folder / left.name).string())) remove_name(path);
    }
    ::close(fd);
}

// ---- who may reach a file ----

// The access ACL that `get` reads (as getxattr does: a size for no buffer): "" when the file has
// none, or its file system keeps none.
template <typename Get>
bool read_acl(Get get, std::string& acl) {
    for (;;) {
        acl.clear();
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return errno == ENODATA || errno == EOPNOTSUPP;
        acl.resize(static_cast<size_t>(size));
        const ssize_t got = get(acl.data(), acl.size());
        if (got >= 0) {
            acl.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // ERANGE: it grew since its size was asked
    }
}

// The new file open on fd takes its ACL: the one given, or none (a folder's default ACL gives a
// new file one of its own, which the file it replaces may not have).
bool give_acl(int fd, const std::string& acl) {
    if (!acl.empty()) return ::fsetxattr(fd, ACL_ATTRIBUTE, acl.data(), acl.size(), 0) == 0;
    return ::fremovexattr(fd, ACL_ATTRIBUTE) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
}

// An access ACL as the system keeps it: a 4-byte version, then entries of a 2-byte tag, 2-byte
// permissions and a 4-byte id, each little-endian.
constexpr size_t ACL_HEADER_BYTES = 4;
constexpr size_t ACL_ENTRY_BYTES = 8;
constexpr uint16_t ACL_GROUP_OWNER = 0x04;  // the file's group
constexpr uint16_t ACL_NAMED_GROUP = 0x08;
constexpr uint16_t ACL_MASK = 0x10;  // the most any named entry or the group may have
constexpr mode_t GROUP_BITS = 0070;

// The ACL with nothing left for any group: the file's group, every named group and the mask (so
// every named entry) may do nothing. "" for an ACL that is not of the form the system keeps.
std::string acl_without_group_access(const std::string& acl) {
    if (acl.size() < ACL_HEADER_BYTES || (acl.size() - ACL_HEADER_BYTES) % ACL_ENTRY_BYTES != 0) return "";
    std::string cleared = acl;
    for (size_t at = ACL_HEADER_BYTES; at < cleared.size(); at += ACL_ENTRY_BYTES) {
        const auto tag = static_cast<uint16_t>(static_cast<uint8_t>(cleared[at]) |
                                               static_cast<uint8_t>(cleared[at + 1]) << 8);
        if (tag == ACL_GROUP_OWNER || tag == ACL_NAMED_GROUP || tag == ACL_MASK) cleared[at + 2] = cleared[at + 3] = 0;
    }
    return cleared;
}

// What a file that could not keep the group of `access` may still give: none of what that group
// had, nor any other group, never the same bits under another group.
FileAccess without_group_access(const FileAccess& access) {
    FileAccess reduced = access;
    reduced.mode &= ~GROUP_BITS;
    reduced.acl = acl_without_group_access(access.acl);
    return reduced;
}

// The owner and group first, while the file is still for this user alone (a file given away is
// then its new owner's, as the old one was), then the ACL, which sets the bits it covers, then the
// bits. A group that cannot be kept where it need not be (a file written back whose name is gone)
// takes no access with it. False when a part that must be given could not be.
bool give_access(int fd, const FileAccess& access) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return false;
    FileAccess given = access;
    if ((made.st_uid != access.owner || made.st_gid != access.group) &&
        ::fchown(fd, access.owner, access.group) != 0) {
        if (access.owner_and_group_required) return false;
        if (made.st_gid != access.group && ::fchown(fd, static_cast<uid_t>(-1), access.group) != 0)
            given = without_group_access(access);
    }
    return give_acl(fd, given.acl) && ::fchmod(fd, given.mode & 0777) == 0;
}

std::string folder_of(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The name through which this process reaches the file open on fd, whatever the descriptor
// allows (a descriptor made only to point at a file included).
std::string own_descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether the file open on fd (its status `info`) has an entry of its own in the folder of `path`:
// the name the system knows it by, looked up in that folder, leads to that very file. False where
// that cannot be told (no /proc, a file whose name is gone).
bool lies_in_folder_of(int fd, const struct stat& info, const std::string& path) {
    char target[PATH_MAX];
    const ssize_t length = ::readlink(own_descriptor_path(fd).c_str(), target, sizeof target - 1);
    if (length <= 0) return false;
    const std::string entry = fs::path(std::string(target, static_cast<size_t>(length))).filename().string();
    const int folder = ::open(folder_of(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
    struct stat named {};
    const bool found = !entry.empty() && ::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       same_file(named, info);
    ::close(folder);
    return found;
}

// ---- making a file beside another ----
// Where the file system can make a file without a name (O_TMPFILE), the new file is made so, locked,
// and only then given its name: a copy clearing the folder never finds it named and unlocked, not
// even a copy on another machine or in another process-number namespace, to which our process
// number means nothing. Elsewhere it is made under its name and locked at once.

enum class Unnamed {
    Linked,       // made, locked and named
    Unsupported,  // no unnamed file can be made and named here: the named way is left
    Failed,       // errno tells why
};

// Gives the unnamed file open on fd the name `name`, never in place of an entry (EEXIST when the
// name is taken, a link included). Through /proc, which every user may; where /proc is missing,
// straight from the descriptor, which takes a capability (ENOENT without it).
bool link_unnamed_file(int fd, const std::string& name) {
    const std::string own = "/proc/self/fd/" + std::to_string(fd);
    const auto link_from = [&](int from_fd, const char* from, int flags) {
        return retry_interrupted([&] { return ::linkat(from_fd, from, AT_FDCWD, name.c_str(), flags); }) == 0;
    };
    return link_from(AT_FDCWD, own.c_str(), AT_SYMLINK_FOLLOW) || (errno == ENOENT && link_from(fd, "", AT_EMPTY_PATH));
}

// The new file, made without a name in the folder of `path`, locked, given its access if it is to
// have one, and linked in under the first free name of `stem`: fd and name are set when Linked.
Unnamed link_unnamed_file_beside(const std::string& path, const std::string& stem, const FileAccess* access,
                                 int& fd, std::string& name) {
    const std::string folder = folder_of(path);
    fd = retry_interrupted(
        [&] { return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, access ? PRIVATE_MODE : ANY_NEW_FILE_MODE); });
    if (fd < 0) {
        // EISDIR: a kernel that knows no O_TMPFILE; EOPNOTSUPP: a file system that makes none.
        const bool unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        return unsupported ? Unnamed::Unsupported : Unnamed::Failed;
    }
    (void)lock_alone(fd);  // nobody else can reach the file yet
    if (access && !give_access(fd, *access)) {
        ::close(fd);
        fd = -1;
        errno = EPERM;
        return Unnamed::Failed;
    }
    name = take_free_name(stem, [fd](const std::string& candidate) {
        return link_unnamed_file(fd, candidate);
    });
    if (!name.empty()) return Unnamed::Linked;
    const int error_number = errno;
    ::close(fd);
    fd = -1;
    errno = error_number;
    // No /proc and no capability to link from the descriptor, or a file system without links.
    return error_number == ENOENT || error_number == EPERM ? Unnamed::Unsupported : Unnamed::Failed;
}

// The named way: the file made under `name` (never through a link) and locked at once, then given
// its access. Should a copy on another machine clearing the folder hold it already, it is that
// copy's to remove: EEXIST, so the next name is tried.
bool create_named_locked_file(const std::string& name, const FileAccess* access, int& fd) {
    fd = open_regular_file_unfollowed(name, O_RDWR | O_CREAT | O_EXCL, access ? PRIVATE_MODE : ANY_NEW_FILE_MODE);
    if (fd < 0) return false;
    int error_number = 0;
    if (lock_alone(fd) != 0 && errno == EWOULDBLOCK)
        error_number = EEXIST;
    else if (access && !give_access(fd, *access))
        error_number = EPERM;
    if (error_number == 0) return true;
    ::close(fd);
    fd = -1;
    if (error_number == EPERM) remove_name(name);
    errno = error_number;
    return false;
}

}  // namespace

bool read_file_access(int fd, const std::string& path, FileAccess& access) {
    struct stat info {};
    if (fd >= 0 ? ::fstat(fd, &info) != 0 : ::lstat(path.c_str(), &info) != 0) return false;
    access.mode = info.st_mode & 0777;
    access.owner = info.st_uid;
    access.group = info.st_gid;
    return read_acl(
        [&](char* buffer, size_t size) {
            return fd >= 0 ? ::fgetxattr(fd, ACL_ATTRIBUTE, buffer, size)
                           : ::lgetxattr(path.c_str(), ACL_ATTRIBUTE, buffer, size);
        },
        access.acl);
}

bool read_linked_file_access(const std::string& link, int source, FileAccess& access) {
    // A place of its own for the file the link leads to now: held, it stays that file while its
    // access is read, whatever is put under the name meanwhile.
    const int own = source >= 0 ? -1 : ::open(link.c_str(), O_PATH | O_CLOEXEC);
    if (source < 0 && own < 0) return false;
    const int fd = source >= 0 ? source : own;
    struct stat info {};
    bool read = ::fstat(fd, &info) == 0;
    if (read && !S_ISREG(info.st_mode)) {
        errno = EPERM;  // a folder's or a device's bits say nothing of who may read a file
        read = false;
    }
    if (read) {
        access.mode = info.st_mode & 0777;
        access.owner = static_cast<uid_t>(-1);
        access.group = info.st_gid;
        access.owner_and_group_required = true;
        const std::string reached = own_descriptor_path(fd);
        read = read_acl([&](char* buffer, size_t size) { return ::getxattr(reached.c_str(), ACL_ATTRIBUTE, buffer, size); },
                        access.acl);
        if (read && !lies_in_folder_of(fd, info, link)) access = access_for_user_alone();
    }
    if (own >= 0) {
        const int error_number = errno;
        ::close(own);
        errno = error_number;
    }
    return read;
}

FileAccess access_for_user_alone() {
    FileAccess alone;
    alone.mode = PRIVATE_MODE;
    alone.owner = static_cast<uid_t>(-1);
    alone.group = static_cast<gid_t>(-1);
    return alone;
}

int create_file_beside(const std::string& path, BesideFile& made, const FileAccess* access) {
    const std::string stem = beside_stem(path);
    int fd = -1;
    std::string name;
    const Unnamed unnamed = link_unnamed_file_beside(path, stem, access, fd, name);
    if (unnamed == Unnamed::Failed) return -1;
    if (unnamed == Unnamed::Unsupported)
        name = take_free_name(stem, [&fd, access](const std::string& candidate) {
            return create_named_locked_file(candidate, access, fd);
        });
    if (name.empty()) return -1;
    made.path = name;
    made.lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (made.lock < 0) {
        const int error_number = errno;
        ::close(fd);
        remove_beside_file(made);
        errno = error_number;
        return -1;
    }
    return fd;
}

bool put_beside_file_in_place(BesideFile& made, const std::string& path) {
    if (retry_interrupted([&] { return ::rename(made.path.c_str(), path.c_str()); }) != 0) return false;
    let_go(made);
    return true;
}

bool put_beside_file_under_free_name(BesideFile& made, const std::string& path) {
    if (rename_unless_taken(made.path, path) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system that cannot rename so: a second name, never given over an entry, then the
        // first one goes.
        if (retry_interrupted([&] { return ::link(made.path.c_str(), path.c_str()); }) != 0) return false;
        remove_name(made.path);
    }
    let_go(made);
    return true;
}

void remove_beside_file(BesideFile& made) {
    if (!made.path.empty()) remove_name(made.path);
    let_go(made);
}

bool put_link_in_place(const std::string& target, const std::string& path) {
    const std::string made = take_free_name(beside_stem(path), [&target](const std::string& candidate) {
        return retry_interrupted([&] { return ::symlink(target.c_str(), candidate.c_str()); }) == 0;
    });
    if (made.empty()) return false;
    if (retry_interrupted([&] { return ::rename(made.c_str(), path.c_str()); }) == 0) return true;
    const int error_number = errno;
    remove_name(made);
    errno = error_number;
    return false;
}

void remove_files_left_beside(const std::string& folder) {
    std::vector<std::string> names;
    read_folder_names(folder, names);
    // In byte order, so what a clearing does never depends on the folder's order.
    const std::set<std::string> entries(names.begin(), names.end());
    for (const std::string& entry : entries) {
        const auto left = left_beside(entry);
        if (left && !running_here(left->writer)) clear_left_file(folder, entry, *left);
    }
}

}  // namespace lm
