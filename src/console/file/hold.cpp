#include "console/file/hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "console/file/beside.h"
#include "console/file/io.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {
namespace {

// Another copy keeps the folder only while it makes, reads and removes its scratch files, which
// takes milliseconds, and a shared file only for a change of its own; it lets go before it shows
// anything that waits for its user. A copy that keeps either longer (stopped, on a disk that
// hangs, or slowed down on a machine loaded far past its processors) is not waited for beyond
// this: the work then goes on without the shared scratch names, or the change is refused, so the
// wait only has to be long enough for the usual turn-taking.
constexpr auto HOLD_WAIT_LIMIT = std::chrono::seconds(2);
constexpr long HOLD_RETRY_PAUSE_NS = 2'000'000;
constexpr double HOLD_RETRY_PAUSE_SECONDS = HOLD_RETRY_PAUSE_NS / 1e9;

bool held_by_another(int error_number) { return error_number == EWOULDBLOCK || error_number == EAGAIN; }

void pause_between_tries() {
    const timespec pause{0, HOLD_RETRY_PAUSE_NS};
    ::nanosleep(&pause, nullptr);
}

// Looks at a lock with `try_once` as long as another copy holds it, up to the limit: what the
// last look found. With `shown_on`, the first pause goes through that machine: a front end puts out
// what was drawn only when the program polls or pauses, so the user sees the please-wait box drawn
// before this, not a screen that seems to hang. The other pauses are plain sleeps, which a script's
// virtual clock would not make.
template <typename TryOnce>
FileHold wait_for_hold(TryOnce try_once, Machine* shown_on) {
    FileHold hold = try_once();
    if (hold != FileHold::HeldElsewhere) return hold;
    const auto give_up_at = std::chrono::steady_clock::now() + HOLD_WAIT_LIMIT;
    if (shown_on)
        shown_on->pause(HOLD_RETRY_PAUSE_SECONDS);
    else
        pause_between_tries();
    while ((hold = try_once()) == FileHold::HeldElsewhere) {
        if (std::chrono::steady_clock::now() >= give_up_at) return hold;
        pause_between_tries();
    }
    return hold;
}

}  // namespace

FileHold file_hold(int number) {
    OpenFile* file = Machine::current().files().find(number);
    if (!file || !file->handle) return FileHold::NotHeld;
    if (file->held) return FileHold::Held;
    const int kind = file->read_only ? LOCK_SH : LOCK_EX;
    const int fd = ::fileno(file->handle);
    if (retry_interrupted([fd, kind] { return ::flock(fd, kind | LOCK_NB); }) == 0) {
        file->held = true;
        return FileHold::Held;
    }
    return held_by_another(errno) ? FileHold::HeldElsewhere : FileHold::NotHeld;
}

FileHold try_lock_alone(int fd) {
    if (retry_interrupted([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return FileHold::Held;
    return held_by_another(errno) ? FileHold::HeldElsewhere : FileHold::NotHeld;
}

FileHold file_hold_waiting(int number) {
    return wait_for_hold([number] { return file_hold(number); }, &Machine::current());
}

bool Files::hold_folder(bool wait) { return take_folder_hold(wait, true) == FileHold::Held; }

FileHold Files::try_hold_folder() { return take_folder_hold(false, false); }

FileHold Files::take_folder_hold(bool wait, bool show_the_wait) {
    if (folder_hold_fd_ >= 0) return FileHold::Held;
    const std::string& folder = machine_.working_dir();
    const int fd = retry_interrupted([&folder] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return FileHold::NotHeld;  // the steps that follow report a folder that cannot be used
    const auto try_once = [fd] { return try_lock_alone(fd); };
    const FileHold hold = wait ? wait_for_hold(try_once, show_the_wait ? &machine_ : nullptr) : try_once();
    if (hold == FileHold::Held)
        folder_hold_fd_ = fd;
    else
        ::close(fd);
    return hold;
}

void Files::release_folder() {
    if (folder_hold_fd_ < 0) return;
    ::close(folder_hold_fd_);  // the lock goes with the descriptor
    folder_hold_fd_ = -1;
}

bool file_hold_folder(bool wait) { return Machine::current().files().hold_folder(wait); }
void file_release_folder() { Machine::current().files().release_folder(); }
bool file_scratch_name_usable(const std::string& name) { return Machine::current().files().scratch_name_usable(name); }
bool file_remove_scratch(const std::string& name) { return Machine::current().files().remove_scratch(name); }
FileHold file_try_hold_folder() { return Machine::current().files().try_hold_folder(); }
bool file_folder_held() { return Machine::current().files().folder_held(); }

bool file_test_folder_unheld(const std::string& name) {
    Machine& machine = Machine::current();
    if (!Files::valid_name(name)) {
        machine.raise(ERR_BAD_FILE_NAME);
        return false;
    }
    if (machine.files().injected_fault(FileOperation::Open)) return false;
    BesideFile made;
    const int fd = create_file_beside((std::filesystem::path(machine.working_dir()) / name).string(), made);
    if (fd < 0) {
        // As a scratch file that cannot be created: a missing folder is a path not found.
        const int code = file_error_for_errno(errno, ERR_PATH_FILE_ACCESS);
        machine.raise(code == ERR_FILE_NOT_FOUND ? ERR_PATH_NOT_FOUND : code);
        return false;
    }
    ::close(fd);
    remove_beside_file(made);
    return true;
}

}  // namespace lm
