#include "console/file/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/file/hold.h"
#include "console/file/io.h"
#include "console/file/new_version.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {

namespace {

bool is_symbolic_link(const std::string& path, struct stat& link) {
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// Removes the link that leads nowhere under `path`, and only it. The copies that find such a link
// take the folder's hold to remove it, so no copy can remove it between another's look and its
// removal; without the hold, a copy stalled there would remove the file another copy has put under
// the name since. A folder that cannot be locked at all leaves the removal to go on without it.
LinkReplacement remove_link_leading_nowhere(const std::string& path, const struct stat& link) {
    Machine& machine = Machine::current();
    const bool held_before = file_folder_held();
    const FileHold hold = file_hold_folder() ? FileHold::Held : file_try_hold_folder();
    if (hold == FileHold::HeldElsewhere) return LinkReplacement::FolderBusy;
    LinkReplacement outcome = LinkReplacement::Done;
    if (still_that_link_leading_nowhere(path, link)) {
        if (machine.files().injected_fault(FileOperation::Remove)) {
            outcome = LinkReplacement::Failed;
        } else if (retry_interrupted([&] { return ::unlink(path.c_str()); }) != 0 && errno != ENOENT) {
            machine.raise(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
            outcome = LinkReplacement::Failed;
        }
    }
    if (hold == FileHold::Held && !held_before) file_release_folder();
    return outcome;
}

}  // namespace

bool is_link_leading_nowhere(const std::string& path, struct stat& link) {
    struct stat target {};
    if (!is_symbolic_link(path, link)) return false;
    return ::stat(path.c_str(), &target) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool still_that_link_leading_nowhere(const std::string& path, const struct stat& link) {
    struct stat now {};
    return is_link_leading_nowhere(path, now) && same_file(now, link);
}

namespace {

// The bytes as the whole file of `path`, given the access of the file they were read from, open on
// `source` (-1: they come from elsewhere). The new version's opening, its bytes (renamed into
// place) and its close each count as a file operation that a test may make fail.
bool replace_whole(const std::string& path, const std::string& bytes, int source) {
    Machine& machine = Machine::current();
    machine.files().note_old_bytes_replaced(false);
    if (machine.files().injected_fault(FileOperation::Open)) return false;
    NewVersion version;
    const int fd = open_new_version(path, version, false, source);
    if (fd < 0) {
        machine.raise(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
        return false;
    }
    NewVersionWriting writing = write_and_close_new_version(fd, version, bytes);
    if (writing.written && !rename_file_made_beside(version, path)) writing = {false, 0, errno};
    if (!writing.written) {
        machine.files().note_failed_version(version);
        drop_new_version(version);
        machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
        return false;
    }
    return true;
}

// The file the link `path` leads to, open for reading, and up to max_bytes of it read through that
// descriptor: -1 when it cannot be read. Its opening and its reading each count as a file
// operation that a test may make fail (a link that leads nowhere opens nothing).
int read_linked_file(const std::string& path, size_t max_bytes, std::string& bytes) {
    FileFaults& faults = Machine::current().files().faults();
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || faults.check(FileOperation::Open) != 0) return -1;
    const int fd = open_regular_file(path, O_RDONLY);
    if (fd < 0) return -1;
    if (faults.check(FileOperation::Read) == 0 && read_from_start(fd, max_bytes, bytes)) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

bool file_replace_whole(const std::string& name, const std::string& bytes) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return false;
    }
    return replace_whole(path, bytes, -1);
}

LinkReplacement file_replace_link(const std::string& name, size_t max_bytes) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(name);
    struct stat link {};
    if (path.empty() || !is_symbolic_link(path, link)) return LinkReplacement::Done;
    // The replacement holds what was read through the link, and takes the access of the very file
    // it was read from, whatever the name leads to by now.
    std::string bytes;
    if (const int source = read_linked_file(path, max_bytes, bytes); source >= 0) {
        const bool replaced = replace_whole(path, bytes, source);
        ::close(source);
        return replaced ? LinkReplacement::Done : LinkReplacement::Failed;
    }
    if (!is_link_leading_nowhere(path, link)) return LinkReplacement::TargetUnreadable;
    return remove_link_leading_nowhere(path, link);
}

}  // namespace lm
