/*
 * Replaces a named file whole through a new version beside it (file_new_version.h), which is
 * written, closed and renamed over the name. Any failed step drops that version and raises one
 * error, an injected test fault ahead of errno. A symbolic link under the name becomes a plain
 * file holding what it leads to, or is removed when it leads nowhere.
 */
#include "console/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/file_create.h"
#include "console/file_new_version.h"
#include "console/files.h"
#include "console/machine.h"

namespace lm {

namespace {

// lstat does not follow the name, so a link is seen whatever it leads to.
bool is_symbolic_link(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A link whose target does not exist: nothing, or a name inside something that is no folder.
bool leads_nowhere(const std::string& link) {
    struct stat info {};
    // Any other failure, such as a denied search, does not count as nowhere, so the link is kept.
    return ::stat(link.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

}  // namespace

NewVersionWriting write_and_close_new_version(int fd, NewVersion& version, std::string_view bytes) {
    FileFaults& faults = Machine::current().files().faults();
    NewVersionWriting writing;
    writing.fault = faults.check(FileOperation::Write);
    writing.written = writing.fault == 0 && write_new_version(fd, version, bytes);
    writing.error_number = errno;
    const int close_fault = faults.check(FileOperation::Close);
    // The descriptor is closed in every case; a failed close only turns a good write into a
    // failure, so an earlier cause stays the one reported.
    if ((::close(fd) != 0 || close_fault != 0) && writing.written) writing = {false, close_fault, errno};
    return writing;
}

bool file_replace_whole(const std::string& name, const std::string& bytes) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return false;
    }
    // The new version's opening, its bytes (renamed into place) and its close each count as a file
    // operation that a test may make fail.
    machine.files().note_old_bytes_replaced(false);
    if (machine.files().injected_fault(FileOperation::Open)) return false;
    NewVersion version;
    const int fd = open_new_version(path, version);
    if (fd < 0) {
        machine.raise(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
        return false;
    }
    NewVersionWriting writing = write_and_close_new_version(fd, version, bytes);
    // The rename follows only a written, closed version; it carries no test fault, so its errno
    // gives the error.
    if (writing.written && !rename_file_made_beside(version, path)) writing = {false, 0, errno};
    if (!writing.written) {
        machine.files().note_failed_version(version);
        drop_new_version(version);
        machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
        return false;
    }
    return true;
}

LinkReplacement file_replace_link(const std::string& name, size_t max_bytes) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(name);
    // A name that does not resolve, or one that is no link, leaves nothing to replace.
    if (path.empty() || !is_symbolic_link(path)) return LinkReplacement::Done;
    std::string bytes;
    if (file_read_existing(name, bytes, max_bytes))
        return file_replace_whole(name, bytes) ? LinkReplacement::Done : LinkReplacement::Failed;
    // A target that exists but could not be read leaves the link as it is.
    if (!leads_nowhere(path)) return LinkReplacement::TargetUnreadable;
    if (machine.files().injected_fault(FileOperation::Remove)) return LinkReplacement::Failed;
    if (::unlink(path.c_str()) != 0) {
        machine.raise(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
        return LinkReplacement::Failed;
    }
    return LinkReplacement::Done;
}

}  // namespace lm
