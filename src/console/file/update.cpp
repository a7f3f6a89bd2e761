#include "console/file/update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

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

// Another copy holds the file for the few milliseconds of its change; the pause between two looks
// at the lock keeps the wait short for it and lets the front end see an end request in time.
constexpr double HOLD_RETRY_PAUSE_SECONDS = 0.01;

void raise_for(int error_number, int fallback) { Machine::current().raise(file_error_for_errno(error_number, fallback)); }

enum class Waited { Had, NoLock, TooLong, EndAsked };

// The waits of one change for the holds it needs, over all its tries: shown once, and bounded as a
// whole. Each pause goes through the machine, which puts out the screen drawn so far and lets the
// front end take an end request; what the pause leaves of its time in the real world (a script's
// virtual clock passes at once) is slept, so the bound is one of real time.
class HoldWait {
public:
    explicit HoldWait(const FileUpdate& update) : update_(update) {}

    // Tries `take` until it holds, or the file system keeps no such lock (another program's hold
    // is waited for meanwhile).
    template <typename Take>
    Waited wait_for(Take take) {
        for (;;) {
            const FileHold got = take();
            if (got != FileHold::HeldElsewhere) return got == FileHold::Held ? Waited::Had : Waited::NoLock;
            if (!pause()) return Machine::current().quit_requested() ? Waited::EndAsked : Waited::TooLong;
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    // False when the wait is over: an end was asked for, or the time is up.
    bool pause() {
        Machine& machine = Machine::current();
        const Clock::time_point now = Clock::now();
        if (!shown_) {
            shown_ = true;
            give_up_at_ = now + std::chrono::duration_cast<Clock::duration>(
                                    std::chrono::duration<double>(FILE_UPDATE_WAIT_SECONDS));
            if (update_.waiting) update_.waiting();
        }
        if (machine.quit_requested() || now >= give_up_at_) return false;
        machine.pause(HOLD_RETRY_PAUSE_SECONDS);
        sleep_rest_of_pause(now);
        return !machine.quit_requested();
    }

    // A signal that cuts the sleep short only brings the next look at the lock nearer.
    static void sleep_rest_of_pause(Clock::time_point began) {
        const auto left = std::chrono::duration<double>(HOLD_RETRY_PAUSE_SECONDS) - (Clock::now() - began);
        if (left <= Clock::duration::zero()) return;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec rest{0, static_cast<long>(nanoseconds)};
        ::nanosleep(&rest, nullptr);
    }

    const FileUpdate& update_;
    bool shown_ = false;
    Clock::time_point give_up_at_{};
};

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
    bool link_leading_nowhere = false;
    bool folder_taken = false;  // this change took the folder's hold, and lets it go
};

enum class Held { File, NoFile, LinkLeadingNowhere, Again, Failed, FileBusy, FolderBusy, EndAsked };

// What a wait that did not end in a hold means for the change: one that found no lock to take goes
// on without it (`unlocked`), as the program's other files do on such a file system.
Held held_after(Waited waited, Held unlocked, Held busy) {
    switch (waited) {
        case Waited::Had:
        case Waited::NoLock: return unlocked;
        case Waited::EndAsked: return Held::EndAsked;
        case Waited::TooLong: break;
    }
    Machine::current().raise(ERR_PERMISSION_DENIED);
    return busy;
}

// A link that leads nowhere holds nothing, and there is no file to lock: the folder's hold keeps
// the copies that would put a file in its place apart, and under it the name must still be that
// very link. (Removing it first would let a copy stalled before its removal remove the file that
// another copy has put under the name meanwhile.)
Held hold_link_leading_nowhere(const std::string& path, HeldFile& held, HoldWait& wait) {
    const bool held_before = file_folder_held();
    const Waited waited = wait.wait_for([] { return file_try_hold_folder(); });
    const Held verdict = held_after(waited, Held::LinkLeadingNowhere, Held::FolderBusy);
    if (verdict != Held::LinkLeadingNowhere) return verdict;
    held.folder_taken = waited == Waited::Had && !held_before;
    if (!still_that_link_leading_nowhere(path, held.info)) return Held::Again;
    held.link_leading_nowhere = true;
    return Held::LinkLeadingNowhere;
}

// Opens and locks the file under the name. While this copy waited for the lock, another may have
// put a new version under the name: that one is the file to change, so the caller tries again.
Held hold_named_file(const std::string& path, HeldFile& held, HoldWait& wait) {
    held.fd = open_regular_file(path, O_RDONLY);
    if (held.fd < 0) {
        const int error_number = errno;
        if (is_link_leading_nowhere(path, held.info)) return hold_link_leading_nowhere(path, held, wait);
        if (error_number == ENOENT) return Held::NoFile;
        raise_for(error_number, ERR_PATH_FILE_ACCESS);
        return Held::Failed;
    }
    if (Machine::current().files().injected_fault(FileOperation::Open)) return Held::Failed;
    const Held locked = held_after(wait.wait_for([&] { return try_lock_alone(held.fd); }), Held::File, Held::FileBusy);
    if (locked != Held::File) return locked;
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
std::optional<FileUpdateOutcome> write_new_bytes(const std::string& path, const HeldFile& held,
                                                 const std::string& bytes) {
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
    if (version.in_place && (held.fd < 0 || ::fstat(fd, &opened) != 0 || !same_file(opened, held.info))) {
        ::close(fd);
        return std::nullopt;
    }
    const NewVersionWriting writing = write_and_close_new_version(fd, version, bytes);
    if (writing.written && !version.in_place && !name_leads_to_held(path, held)) {
        drop_new_version(version);
        return std::nullopt;
    }
    if (writing.written) return name_new_version(version, path, held);
    drop_new_version(version);
    machine.raise(writing.fault != 0 ? writing.fault : file_error_for_errno(writing.error_number, ERR_DEVICE_IO));
    return outcome_of_failed_write(version);
}

// One try: the file read, changed and written while held. Nothing when it must be tried again.
std::optional<FileUpdateOutcome> try_update(const std::string& path, const FileUpdate& update, HoldWait& wait) {
    HeldFile held;
    std::string now;
    switch (hold_named_file(path, held, wait)) {
        case Held::Again: return std::nullopt;
        case Held::Failed: return FileUpdateOutcome::NotRead;
        case Held::FileBusy: return FileUpdateOutcome::FileBusy;
        case Held::FolderBusy: return FileUpdateOutcome::FolderBusy;
        case Held::EndAsked: return FileUpdateOutcome::EndAsked;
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

}  // namespace

FileUpdateOutcome file_update(const FileUpdate& update) {
    Machine& machine = Machine::current();
    const std::string path = machine.files().resolve(update.name);
    if (path.empty()) {
        machine.raise(ERR_BAD_FILE_NAME);
        return FileUpdateOutcome::NotRead;
    }
    HoldWait wait(update);
    for (int attempt = 0; attempt < UPDATE_ATTEMPTS; ++attempt)
        if (const std::optional<FileUpdateOutcome> outcome = try_update(path, update, wait)) return *outcome;
    machine.raise(ERR_PATH_FILE_ACCESS);
    return FileUpdateOutcome::NotWritten;
}

}  // namespace lm
