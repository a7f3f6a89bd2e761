/*
 * Takes advisory flock locks without ever blocking: on a numbered open file for as long as it
 * stays open, on any descriptor for one look, and on the working folder through a descriptor that
 * Files keeps until it is released. HoldWait repeats one look, pausing briefly after each that
 * finds the lock taken elsewhere, until a limit counted from the first pause passes or an end is
 * asked for. file_test_folder_unheld tests that the folder can be written by making and removing a
 * locked file beside a scratch name.
 */
#include "console/file/hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <utility>

#include "console/file/beside.h"
#include "console/file/io.h"
#include "console/file/numbered.h"
#include "console/machine.h"

namespace lm {
namespace {

// Each look follows a change another copy was making, which takes it milliseconds: the pause
// between two looks keeps the wait short for it and lets the front end see an end request in time.
constexpr double HOLD_RETRY_PAUSE_SECONDS = 0.002;

// Both codes are tested, as a system may give either for a lock held elsewhere.
bool held_by_another(int error_number) { return error_number == EWOULDBLOCK || error_number == EAGAIN; }

// A signal that cuts the sleep short only brings the next look at the lock nearer.
void sleep_rest_of_pause(std::chrono::steady_clock::time_point began) {
    // The time already spent since `began` comes off the pause: a look and a redraw that took 0.5
    // ms leave 1.5 ms of the 2 ms to sleep.
    const auto left =
        std::chrono::duration<double>(HOLD_RETRY_PAUSE_SECONDS) - (std::chrono::steady_clock::now() - began);
    if (left <= std::chrono::steady_clock::duration::zero()) return;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // left is under the 2 ms pause here, so the whole of it fits in tv_nsec.
    const timespec rest{0, static_cast<long>(nanoseconds)};
    ::nanosleep(&rest, nullptr);
}

}  // namespace

FileHold file_hold(int number) {
    OpenFile* file = Machine::current().files().find(number);
    if (!file || !file->handle) return FileHold::NotHeld;
    // A file already held is not locked a second time.
    if (file->held) return FileHold::Held;
    const int kind = file->read_only ? LOCK_SH : LOCK_EX;
    const int fd = ::fileno(file->handle);
    if (retry_interrupted([fd, kind] { return ::flock(fd, kind | LOCK_NB); }) == 0) {
        file->held = true;
        return FileHold::Held;
    }
    // Any other failure counts as a file system without locks: the file is used unlocked.
    return held_by_another(errno) ? FileHold::HeldElsewhere : FileHold::NotHeld;
}

FileHold try_lock_alone(int fd) {
    if (retry_interrupted([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return FileHold::Held;
    return held_by_another(errno) ? FileHold::HeldElsewhere : FileHold::NotHeld;
}

HoldWait::HoldWait(double limit_seconds, Machine* shown_on, bool every_pause_shown, std::function<void()> first_pause)
    : limit_seconds_(limit_seconds),
      shown_on_(shown_on),
      every_pause_shown_(every_pause_shown),
      first_pause_(std::move(first_pause)) {}

FileHold HoldWait::hold(const std::function<FileHold()>& try_once) {
    for (;;) {
        const FileHold hold = try_once();
        // Held and NotHeld end the loop at once; HeldElsewhere ends it only once pause() says the
        // wait is over.
        if (hold != FileHold::HeldElsewhere || !pause()) return hold;
    }
}

bool HoldWait::end_asked() const { return every_pause_shown_ && shown_on_ && shown_on_->quit_requested(); }

bool HoldWait::pause() {
    const Clock::time_point now = Clock::now();
    const bool first = !began_;
    if (first) {
        began_ = true;
        // The limit runs from the first pause, not from construction: with 2 seconds, the last
        // look comes about 2 seconds after the first one that found the lock taken.
        give_up_at_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit_seconds_));
        if (first_pause_) first_pause_();
    }
    if (end_asked() || now >= give_up_at_) return false;
    // Without every_pause_shown only the first pause goes through the machine; the others only
    // sleep.
    if (shown_on_ && (first || every_pause_shown_)) shown_on_->pause(HOLD_RETRY_PAUSE_SECONDS);
    sleep_rest_of_pause(now);
    // An end asked for during the pause ends the wait without another look.
    return !end_asked();
}

bool Files::hold_folder(bool wait) { return take_folder_hold(wait, true) == FileHold::Held; }

FileHold Files::try_hold_folder() { return take_folder_hold(false, false); }

FileHold Files::take_folder_hold(bool wait, bool show_the_wait) {
    // A hold already kept answers Held without opening the folder again.
    if (folder_hold_fd_ >= 0) return FileHold::Held;
    const std::string& folder = machine_.working_dir();
    const int fd = retry_interrupted([&folder] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return FileHold::NotHeld;  // the steps that follow report a folder that cannot be used
    const auto try_once = [fd] { return try_lock_alone(fd); };
    const FileHold hold =
        wait ? HoldWait(FOLDER_HOLD_WAIT_SECONDS, show_the_wait ? &machine_ : nullptr, false).hold(try_once)
             : try_once();
    // The descriptor kept open is what keeps the lock; one that did not get it is closed at once.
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
    // An injected open fault ends the test with false before anything is made.
    if (machine.files().injected_fault(FileOperation::Open)) return false;
    BesideFile made;
    // Made without an access, as any new file of the user's; its unique name keeps it off the
    // shared scratch name itself.
    const int fd = create_file_beside((std::filesystem::path(machine.working_dir()) / name).string(), made);
    if (fd < 0) {
        // As a scratch file that cannot be created: a missing folder is a path not found.
        const int code = file_error_for_errno(errno, ERR_PATH_FILE_ACCESS);
        // ERR_FILE_NOT_FOUND from a missing folder is raised as ERR_PATH_NOT_FOUND.
        machine.raise(code == ERR_FILE_NOT_FOUND ? ERR_PATH_NOT_FOUND : code);
        return false;
    }
    ::close(fd);
    remove_beside_file(made);
    return true;
}

}  // namespace lm
