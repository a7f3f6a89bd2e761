#include "console/file/update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <variant>

#include "console/file/beside.h"
#include "console/file/hold.h"
#include "console/file/io.h"
#include "console/file/new_version.h"
#include "console/file/replace.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {
namespace {

// Each new try follows a change another copy made meanwhile, which takes it milliseconds: a name
// that keeps changing under us this often is something else at work, and the change is given up.
constexpr int UPDATE_ATTEMPTS = 100;

void raise_for(int error_number, int fallback) { Machine::current().raise(file_error_for_errno(error_number, fallback)); }

// What is under the name as this copy holds it while it changes it: a file open for reading and
// locked (the lock goes with the descriptor); or a link that leads nowhere, held through the
// working folder; or nothing.
struct HeldFile {
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile() {
        if (fd >= 0) ::close(fd);
        if (folder_taken) file_release_folder();
    }
    int fd = -1;
    struct stat info {};  // the file held, or the link
    bool through_link = false;  // the file held is what a link under the name leads to
    bool link_leading_nowhere = false;
    std::string link_target;    // where the link that leads nowhere leads
    bool folder_taken = false;  // this change took the folder's hold, and lets it go
};

// What is under the name, held: a file, nothing, or a link that leads nowhere; or the name changed
// while this copy waited for its hold (another copy put a new version under it), and the change
// starts again with what is there now.
enum class Held { File, NoFile, LinkLeadingNowhere, Again };
// A step of the change: it goes on with what it holds, or it is over, with its outcome.
using HeldOrOver = std::variant<Held, FileUpdateOutcome>;

// A wait that did not end in the hold: an end asked for ends the change, unreported; else another
// program kept the hold too long, which is reported. (A file system without such locks lets the
// change go on without one, as the program's other files do on it: that wait ends NotHeld.)
FileUpdateOutcome not_had(const HoldWait& wait, FileUpdateOutcome busy) {
    if (wait.end_asked()) return FileUpdateOutcome::EndAsked;
    Machine::current().raise(ERR_PERMISSION_DENIED);
    return busy;
}

// A link that leads nowhere holds nothing, and there is no file to lock: the working folder's
// hold stands for it, keeping apart the copies that would put a file in its place or put it back.
// Nothing once this copy holds the folder (or the folder cannot be locked, and the change goes on
// without the hold), else the change is over.
std::optional<FileUpdateOutcome> hold_folder_for_link(HeldFile& held, HoldWait& wait) {
    const bool held_before = file_folder_held();
    const FileHold hold = wait.hold([] { return file_try_hold_folder(); });
    if (hold == FileHold::HeldElsewhere) return not_had(wait, FileUpdateOutcome::FolderBusy);
    held.folder_taken = hold == FileHold::Held && !held_before;
    return std::nullopt;
}

// Under the folder's hold the name must still be that very link. (Removing it first would let a
// copy stalled before its removal remove the file that another copy has put under the name
// meanwhile.) Where it leads is read before that last look, so it is that link's own.
HeldOrOver hold_link_leading_nowhere(const std::string& path, HeldFile& held, HoldWait& wait) {
    if (const std::optional<FileUpdateOutcome> over = hold_folder_for_link(held, wait)) return *over;
    std::error_code error;
    held.link_target = std::filesystem::read_symlink(path, error).string();
    if (error || !still_that_link_leading_nowhere(path, held.info)) return Held::Again;
    held.link_leading_nowhere = true;
    return Held::LinkLeadingNowhere;
}

// Opens and locks the file under the name. While this copy waited for the lock, another may have
// put a new version under the name: that one is the file to change, so the caller tries again.
HeldOrOver hold_named_file(const std::string& path, HeldFile& held, HoldWait& wait) {
    held.fd = open_regular_file(path, O_RDONLY);
    if (held.fd < 0) {
        const int error_number = errno;
        if (is_link_leading_nowhere(path, held.info)) return hold_link_leading_nowhere(path, held, wait);
        if (error_number == ENOENT) return Held::NoFile;
        raise_for(error_number, ERR_PATH_FILE_ACCESS);
        return FileUpdateOutcome::NotRead;
    }
    if (Machine::current().files().injected_fault(FileOperation::Open)) return FileUpdateOutcome::NotRead;
    if (wait.hold([&] { return try_lock_alone(held.fd); }) == FileHold::HeldElsewhere)
        return not_had(wait, FileUpdateOutcome::FileBusy);
    if (::fstat(held.fd, &held.info) != 0) {
        raise_for(errno, ERR_DEVICE_IO);
        return FileUpdateOutcome::NotRead;
    }
    struct stat entry {};
    struct stat named {};
    if (::lstat(path.c_str(), &entry) != 0) return Held::Again;
    held.through_link = S_ISLNK(entry.st_mode);
    if (held.through_link && ::stat(path.c_str(), &named) != 0) return Held::Again;
    if (!same_file(held.through_link ? named : entry, held.info)) return Held::Again;
    return Held::File;
}

bool read_held_file(const HeldFile& held, size_t max, std::string& bytes) {
    if (Machine::current().files().injected_fault(FileOperation::Read)) return false;
    if (read_from_start(held.fd, max, bytes)) return true;
    raise_for(errno, ERR_DEVICE_IO);
    return false;
}

// What a failed write left where the old bytes were written over: all of the new ones (the cut
// or a sync failed), or maybe only part.
FileUpdateOutcome outcome_of_failed_write(const NewVersion& version) {
    if (!version.old_bytes_replaced) return FileUpdateOutcome::NotWritten;
    return version.new_bytes_whole ? FileUpdateOutcome::NotMadeSafe : FileUpdateOutcome::PartlyWritten;
}

// The new version takes the name: over the file held; over the link held, which the folder's
// hold keeps under the name; or only while the name is free where nothing was.
bool put_under_name(NewVersion& version, const std::string& path, const HeldFile& held) {
    if (held.fd >= 0) return rename_file_made_beside(version, path);
    if (held.link_leading_nowhere) return put_beside_file_in_place(version.beside, path);
    return put_beside_file_under_free_name(version.beside, path);
}

// The new version, written whole, takes the name. Nothing when another copy made the file
// meanwhile where none was.
std::optional<FileUpdateOutcome> name_new_version(NewVersion& version, const std::string& path, const HeldFile& held) {
    if (put_under_name(version, path, held)) return FileUpdateOutcome::Changed;
    const int error_number = errno;
    drop_new_version(version);
    if (error_number == EEXIST && held.fd < 0) return std::nullopt;
    raise_for(error_number, ERR_DEVICE_IO);
    return FileUpdateOutcome::NotWritten;
}

// Whether the name (a link followed) still leads to the file held, where one is: the new bytes,
// made from what that file holds, are for it alone; another file put under the name meanwhile is
// read and changed in its turn.
bool name_leads_to_held(const std::string& path, const HeldFile& held) {
    struct stat named {};
    return held.fd < 0 || (::stat(path.c_str(), &named) == 0 && same_file(named, held.info));
}

// Writes `bytes` as the new version of the file held (or of none). Nothing when another copy
// made the file meanwhile, or put another under the name: the caller reads it and tries again.
// With `made`, the new file's status, once it has the name.
std::optional<FileUpdateOutcome> write_new_bytes(const std::string& path, const HeldFile& held,
                                                 const std::string& bytes, struct stat* made = nullptr) {
    Machine& machine = Machine::current();
    if (machine.files().injected_fault(FileOperation::Open)) return FileUpdateOutcome::NotWritten;
    NewVersion version;
    // The new version holds what was read from the file held: it takes that file's access, whatever
    // the name leads to by now.
    const int fd = open_new_version(path, version, false, held.fd);
    if (fd < 0) {
        raise_for(errno, ERR_PATH_FILE_ACCESS);
        return FileUpdateOutcome::NotWritten;
    }
    struct stat opened {};
    const bool known = ::fstat(fd, &opened) == 0;
    if (version.in_place && (held.fd < 0 || !known || !same_file(opened, held.info))) {
        ::close(fd);
        return std::nullopt;
    }
    const NewVersionWriting writing = write_and_close_new_version(fd, version, bytes);
    if (writing.written && !version.in_place && !name_leads_to_held(path, held)) {
        drop_new_version(version);
        return std::nullopt;
    }
    if (writing.written) {
        const std::optional<FileUpdateOutcome> named = name_new_version(version, path, held);
        if (made && known && named == FileUpdateOutcome::Changed) *made = opened;
        return named;
    }
    drop_new_version(version);
    machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
    return outcome_of_failed_write(version);
}

// One try: the file read, changed and written while held. Nothing when it must be tried again.
std::optional<FileUpdateOutcome> try_update(const std::string& path, const FileUpdate& update, HoldWait& wait) {
    HeldFile held;
    std::string now;
    const HeldOrOver step = hold_named_file(path, held, wait);
    if (const auto* over = std::get_if<FileUpdateOutcome>(&step)) return *over;
    switch (std::get<Held>(step)) {
        case Held::Again: return std::nullopt;
        case Held::NoFile:
        case Held::LinkLeadingNowhere: break;
        case Held::File:
            if (!read_held_file(held, update.read_max, now)) return FileUpdateOutcome::NotRead;
            break;
    }
    const std::optional<std::string> bytes = update.change(now);
    if (!bytes) return FileUpdateOutcome::LeftAlone;
    return write_new_bytes(path, held, *bytes);
}

// ---- a file of records, changed in place ----

// Gives the name back what it held before this copy made the file held there, only while it still
// leads to that very file (no cooperating copy changes the name while this one holds the file): the
// link that led nowhere, which the file took the place of, is put back leading where it led, under
// the folder's hold as when it was replaced; else the name is removed.
std::optional<FileUpdateOutcome> give_name_back(const std::string& path, HeldFile& held, HoldWait& wait) {
    Files& files = Machine::current().files();
    if (files.injected_fault(FileOperation::Remove)) return FileUpdateOutcome::NotWritten;
    const std::optional<std::string> link = files.link_replaced_by(path, held.info);
    if (link) {
        if (const std::optional<FileUpdateOutcome> over = hold_folder_for_link(held, wait)) return *over;
    }
    if (!name_leads_to(path, held.fd)) return std::nullopt;
    const bool given_back = link ? put_link_in_place(*link, path)
                                 : retry_interrupted([&] { return ::unlink(path.c_str()); }) == 0 || errno == ENOENT;
    if (!given_back) {
        raise_for(errno, ERR_PATH_FILE_ACCESS);
        return FileUpdateOutcome::NotWritten;
    }
    files.forget_file_made(path);
    return FileUpdateOutcome::Changed;
}

// The writes go over the file held, through a descriptor of its own for writing, opened by the
// name (never through a link) and checked to be that very file. Nothing when the name leads to
// another file now.
std::optional<FileUpdateOutcome> write_records(const std::string& path, const HeldFile& held,
                                               const std::vector<RecordWrite>& writes) {
    Files& files = Machine::current().files();
    const int fd = open_regular_file_unfollowed(path, O_RDWR);
    if (fd < 0) {
        raise_for(errno, ERR_PATH_FILE_ACCESS);
        return FileUpdateOutcome::NotWritten;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !same_file(opened, held.info)) {
        ::close(fd);
        return std::nullopt;
    }
    bool written = true;
    for (const RecordWrite& write : writes) {
        written = !files.injected_fault(FileOperation::Write) && files.write_whole_at(fd, write.bytes, write.at);
        if (!written) break;
    }
    ::close(fd);
    return written ? FileUpdateOutcome::Changed : FileUpdateOutcome::NotWritten;
}

// The plain file held, read and changed as update.change says.
std::optional<FileUpdateOutcome> change_records(const std::string& path, const RecordFileUpdate& update,
                                                HeldFile& held, HoldWait& wait,
                                                const std::optional<struct stat>& made) {
    std::string now;
    if (!read_held_file(held, update.read_max, now)) return FileUpdateOutcome::NotRead;
    const std::optional<RecordChange> change =
        update.change(HeldRecords{now, held.info, made.has_value() && same_file(*made, held.info)});
    if (!change) return FileUpdateOutcome::LeftAlone;
    if (change->remove) return give_name_back(path, held, wait);
    return write_records(path, held, change->writes);
}

// One try: the name made the file's own (then tried again, to hold the file it now leads to), or
// the plain file under it held and changed. Nothing when it must be tried again.
std::optional<FileUpdateOutcome> try_update_records(const std::string& path, const RecordFileUpdate& update,
                                                    HoldWait& wait, std::optional<struct stat>& made) {
    HeldFile held;
    const HeldOrOver step = hold_named_file(path, held, wait);
    if (const auto* over = std::get_if<FileUpdateOutcome>(&step)) return *over;
    const Held what = std::get<Held>(step);
    if (what == Held::Again) return std::nullopt;
    if (what == Held::File && !held.through_link) return change_records(path, update, held, wait, made);
    if (!update.new_file) return FileUpdateOutcome::LeftAlone;
    // A link to a file gives its replacement what it leads to; elsewhere the file is made afresh.
    std::string bytes = *update.new_file;
    if (what == Held::File && !read_held_file(held, update.read_max, bytes)) return FileUpdateOutcome::NotRead;
    struct stat new_file {};
    const std::optional<FileUpdateOutcome> named = write_new_bytes(path, held, bytes, &new_file);
    if (named && *named != FileUpdateOutcome::Changed) return named;
    if (named && what != Held::File) {
        made = new_file;
        Machine::current().files().note_file_made(
            path, new_file, held.link_leading_nowhere ? std::optional(held.link_target) : std::nullopt);
    }
    return std::nullopt;
}

}  // namespace

FileUpdateOutcome file_update(const FileUpdate& update) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(update.name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return FileUpdateOutcome::NotRead;
    }
    HoldWait wait(update.wait_seconds, &machine, true, update.waiting);
    for (int attempt = 0; attempt < UPDATE_ATTEMPTS; ++attempt)
        if (const std::optional<FileUpdateOutcome> outcome = try_update(path, update, wait)) return *outcome;
    machine.raise(ERR_PATH_FILE_ACCESS);
    return FileUpdateOutcome::NotWritten;
}

RecordFileUpdateResult file_update_records(const RecordFileUpdate& update) {
    Machine& machine = Machine::current();
    RecordFileUpdateResult result;
    const std::string path = machine.files().resolve(update.name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return result;
    }
    HoldWait wait(update.wait_seconds, &machine, true, update.waiting);
    for (int attempt = 0; attempt < UPDATE_ATTEMPTS; ++attempt) {
        if (const std::optional<FileUpdateOutcome> outcome = try_update_records(path, update, wait, result.made)) {
            result.outcome = *outcome;
            return result;
        }
    }
    machine.raise(ERR_PATH_FILE_ACCESS);
    result.outcome = FileUpdateOutcome::NotWritten;
    return result;
}

}  // namespace lm
