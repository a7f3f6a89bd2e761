#include "console/file_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "console/file_beside.h"
#include "console/file_io.h"
#include "console/file_new_version.h"
#include "console/file_replace.h"
#include "console/files.h"
#include "console/machine.h"

namespace lm {
namespace {

// Each new try follows a change another copy made meanwhile, which takes it milliseconds: a name
// that keeps changing under us this often is something else at work, and the change is given up.
constexpr int UPDATE_ATTEMPTS = 100;

// The file under the name as this copy holds it while it changes it: open for reading and locked
// (the lock goes with the descriptor), or none where no file is.
struct HeldFile {
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    struct stat info {};
};

enum class Held { File, NoFile, Again, Failed };

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void raise_for(int error_number, int fallback) { Machine::current().raise(file_error_for_errno(error_number, fallback)); }

// Another copy holds the file only for the few milliseconds of its own change, so the lock is
// waited for. A file system that keeps no such locks (or takes them only from writers, as NFS
// does) leaves the file to be changed without one, as the program's other files are then.
void lock_against_other_copies(int fd) {
    (void)retry_interrupted([fd] { return ::flock(fd, LOCK_EX); });
}

// A symbolic link whose target does not exist: nothing, or a name inside something no folder.
bool is_link_leading_nowhere(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
    return ::stat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A link that leads nowhere holds nothing: it goes, and the name is free for a file of our own.
Held remove_link_leading_nowhere(const std::string& path) {
    if (Machine::current().files().injected_fault(FileOperation::Remove)) return Held::Failed;
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Held::Again;
    raise_for(errno, ERR_PATH_FILE_ACCESS);
    return Held::Failed;
}

// Opens and locks the file under the name. While this copy waited for the lock, another may have
// put a new version under the name: that one is the file to change, so the caller tries again.
Held hold_named_file(const std::string& path, HeldFile& held) {
    held.fd = open_regular_file(path, O_RDONLY);
    if (held.fd < 0) {
        const int error_number = errno;
        if (is_link_leading_nowhere(path)) return remove_link_leading_nowhere(path);
        if (error_number == ENOENT) return Held::NoFile;
        raise_for(error_number, ERR_PATH_FILE_ACCESS);
        return Held::Failed;
    }
    if (Machine::current().files().injected_fault(FileOperation::Open)) return Held::Failed;
    lock_against_other_copies(held.fd);
    if (::fstat(held.fd, &held.info) != 0) {
        raise_for(errno, ERR_DEVICE_IO);
        return Held::Failed;
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !same_file(named, held.info)) return Held::Again;
    return Held::File;
}

bool read_held_file(const HeldFile& held, size_t max, std::string& bytes) {
    if (Machine::current().files().injected_fault(FileOperation::Read)) return false;
    if (read_from_start(held.fd, max, bytes)) return true;
    raise_for(errno, ERR_DEVICE_IO);
    return false;
}

// The bytes written over an old file in place: padded with filler up to the old length (as far as
// it was read), so that until the cut nothing after the new bytes reads as the old data.
std::string padded_over_old(const std::string& bytes, const HeldFile& held, size_t read_max, char filler) {
    const size_t old_length = std::min(static_cast<size_t>(held.info.st_size), read_max);
    std::string padded = bytes;
    if (old_length > padded.size()) padded.append(old_length - padded.size(), filler);
    return padded;
}

// Whether a file written in place reads as the new bytes now: they are all in, followed by
// nothing but filler.
bool reads_as_new_bytes(int fd, const std::string& bytes, size_t padded_length, char filler) {
    std::string now;
    if (!read_from_start(fd, padded_length + 1, now) || now.size() < bytes.size() || now.size() > padded_length)
        return false;
    return now.compare(0, bytes.size(), bytes) == 0 &&
           std::all_of(now.begin() + static_cast<std::ptrdiff_t>(bytes.size()), now.end(),
                       [filler](char c) { return c == filler; });
}

// What a failed write left where the old bytes were written over: all of the new ones (the cut
// or a sync failed), or maybe only part.
FileUpdateOutcome outcome_of_failed_write(const NewVersion& version, const HeldFile& held, const std::string& bytes,
                                          size_t padded_length, char filler) {
    if (!version.old_bytes_replaced) return FileUpdateOutcome::NotWritten;
    return reads_as_new_bytes(held.fd, bytes, padded_length, filler) ? FileUpdateOutcome::NotMadeSafe
                                                                     : FileUpdateOutcome::PartlyWritten;
}

// The new version, written whole, takes the name: over the file held, or only while the name is
// free where none was. Nothing when another copy made the file meanwhile.
std::optional<FileUpdateOutcome> name_new_version(NewVersion& version, const std::string& path, const HeldFile& held) {
    if (held.fd >= 0 ? put_new_version_in_place(version, path) : put_beside_file_under_free_name(version.beside, path))
        return FileUpdateOutcome::Changed;
    const int error_number = errno;
    drop_new_version(version);
    if (error_number == EEXIST && held.fd < 0) return std::nullopt;
    raise_for(error_number, ERR_DEVICE_IO);
    return FileUpdateOutcome::NotWritten;
}

// Writes `bytes` as the new version of the file held (or of none). Nothing when another copy
// made the file meanwhile, or put another under the name: the caller reads it and tries again.
std::optional<FileUpdateOutcome> write_new_bytes(const std::string& path, const HeldFile& held,
                                                 const FileUpdate& update, const std::string& bytes) {
    Machine& machine = Machine::current();
    if (machine.files().injected_fault(FileOperation::Open)) return FileUpdateOutcome::NotWritten;
    NewVersion version;
    const int fd = open_new_version(path, version);
    if (fd < 0) {
        raise_for(errno, ERR_PATH_FILE_ACCESS);
        return FileUpdateOutcome::NotWritten;
    }
    struct stat opened {};
    if (version.in_place && (held.fd < 0 || ::fstat(fd, &opened) != 0 || !same_file(opened, held.info))) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string padded = version.in_place ? padded_over_old(bytes, held, update.read_max, update.filler) : bytes;
    const NewVersionWriting writing = write_and_close_new_version(fd, version, padded, bytes.size());
    if (writing.written) return name_new_version(version, path, held);
    drop_new_version(version);
    machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
    return outcome_of_failed_write(version, held, bytes, padded.size(), update.filler);
}

// One try: the file read, changed and written while held. Nothing when it must be tried again.
std::optional<FileUpdateOutcome> try_update(const std::string& path, const FileUpdate& update) {
    HeldFile held;
    std::string now;
    switch (hold_named_file(path, held)) {
        case Held::Again: return std::nullopt;
        case Held::Failed: return FileUpdateOutcome::NotRead;
        case Held::NoFile: break;
        case Held::File:
            if (!read_held_file(held, update.read_max, now)) return FileUpdateOutcome::NotRead;
            break;
    }
    const std::optional<std::string> bytes = update.change(now);
    if (!bytes) return FileUpdateOutcome::LeftAlone;
    return write_new_bytes(path, held, update, *bytes);
}

}  // namespace

FileUpdateOutcome file_update(const FileUpdate& update) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(update.name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return FileUpdateOutcome::NotRead;
    }
    for (int attempt = 0; attempt < UPDATE_ATTEMPTS; ++attempt)
        if (const std::optional<FileUpdateOutcome> outcome = try_update(path, update)) return *outcome;
    machine.raise(ERR_PATH_FILE_ACCESS);
    return FileUpdateOutcome::NotWritten;
}

}  // namespace lm
