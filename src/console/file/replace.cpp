/*
 * Replaces a whole named file at once: file_replace_whole opens a new version beside the resolved
 * path, writes and closes it, then renames it over the name. It also provides the checks for a
 * symbolic link whose target is missing, which the file update code uses.
 */
#include "console/file/replace.h"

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

// lstat examines the link itself, not its target, and fills `link` with the link's own status.
bool is_symbolic_link(const std::string& path, struct stat& link) {
    return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

}  // namespace

bool is_link_leading_nowhere(const std::string& path, struct stat& link) {
    struct stat target {};
    if (!is_symbolic_link(path, link)) return false;
    // ENOTDIR covers a target named inside something that is no folder; any other stat error does
    // not count as leading nowhere.
    return ::stat(path.c_str(), &target) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool still_that_link_leading_nowhere(const std::string& path, const struct stat& link) {
    struct stat now {};
    // `now` is the current lstat of the name, so a link removed and made again since fails
    // same_file.
    return is_link_leading_nowhere(path, now) && same_file(now, link);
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
    // A failed rename turns the result into a failure carrying rename's errno, so the new version
    // is dropped below.
    if (writing.written && !rename_file_made_beside(version, path)) writing = {false, 0, errno};
    if (!writing.written) {
        machine.files().note_failed_version(version);
        drop_new_version(version);
        // An injected fault's own error takes precedence over errno.
        machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
        return false;
    }
    return true;
}

}  // namespace lm
