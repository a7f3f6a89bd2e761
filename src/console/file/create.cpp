/*
 * Creates an empty file only while its name is free, and reads an existing file whole, both
 * through the current Machine's Files, which turns a name into a path and is asked for an injected
 * fault before each open, read and close. Failures of file_create_new go to machine.raise;
 * file_read_existing only returns false, except for what flushing a file open for output raises
 * itself.
 */
#include "console/file/create.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/file/io.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {

CreateOutcome file_create_new(const std::string& name) {
    Machine& machine = Machine::current();
    std::string path = machine.files().resolve(name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return CreateOutcome::Failed;
    }
    // The fault is asked for after the name resolves and before the disk is touched, so a planned
    // open fault leaves no file behind.
    if (const int code = machine.files().faults().check(FileOperation::Open); code != 0) {
        machine.raise(code);
        return CreateOutcome::Failed;
    }
    // O_EXCL makes "does it exist" and "create it" one step, so nothing already there is touched.
    const int fd = retry_interrupted([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); });
    if (fd < 0) {
        // A taken name raises nothing: the caller gets NameTaken and decides.
        if (errno == EEXIST) return CreateOutcome::NameTaken;
        machine.raise(file_error_for_errno(errno, ERR_PATH_FILE_ACCESS));
        return CreateOutcome::Failed;
    }
    // The close fault is counted even when the close itself succeeds, and either failure unlinks
    // the file just made, so a failed creation never leaves an empty file under the name.
    const int close_fault = machine.files().faults().check(FileOperation::Close);
    if (!close_descriptor(fd) || close_fault != 0) {
        // errno is kept before unlink runs, since unlink may overwrite it.
        const int error_number = errno;
        (void)retry_interrupted([&] { return ::unlink(path.c_str()); });
        // An injected close fault's code wins over the one mapped from errno.
        machine.raise(close_fault != 0 ? close_fault : file_error_for_errno(error_number, ERR_DEVICE_IO));
        return CreateOutcome::Failed;
    }
    return CreateOutcome::Created;
}

bool file_read_existing(const std::string& name, std::string& bytes, size_t max_bytes) {
    Files& files = Machine::current().files();
    // A file open for output reads as printed so far, from its new version, even while no file of
    // that name exists yet.
    std::string path = files.resolve(name);
    // When another path comes back, the name is open for output, and its new version is read even
    // if no file of that name exists yet.
    const std::string being_written = files.flush_output_to(path);
    if (being_written != path) {
        path = being_written;
    } else {
        if (!files.exists(name)) return false;
        // Otherwise the name must exist; its existing path goes through the same flush, for a file
        // open under that resolution.
        path = files.flush_output_to(files.resolve_existing(name));
    }
    if (files.faults().check(FileOperation::Open) != 0) return false;
    int fd = open_regular_file(path, O_RDONLY);
    if (fd < 0) return false;
    // The descriptor is closed on every return after a successful open.
    if (files.faults().check(FileOperation::Read) != 0) {
        ::close(fd);
        return false;
    }
    std::string content;
    const bool read = read_from_start(fd, max_bytes, content);
    ::close(fd);
    // On a failed read, bytes keeps what it held before.
    if (read) bytes = std::move(content);
    return read;
}

}  // namespace lm
