#include "console/file_hold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/files.h"
#include "console/machine.h"

namespace lm {
namespace {

// Another copy keeps the folder only while it makes, reads and removes its scratch files, which
// takes milliseconds; it lets go before it shows anything that waits for its user. A copy that
// keeps it longer (stopped, or on a disk that hangs) is not waited for beyond this.
constexpr auto FOLDER_WAIT_LIMIT = std::chrono::seconds(5);
constexpr long FOLDER_RETRY_PAUSE_NS = 2'000'000;

bool held_by_another(int error_number) { return error_number == EWOULDBLOCK || error_number == EAGAIN; }

// Waits for the lock as long as another copy holds it, up to the limit; false when it could not
// be had (no locks on this file system, or the limit passed).
bool lock_folder(int fd) {
    const auto give_up_at = std::chrono::steady_clock::now() + FOLDER_WAIT_LIMIT;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR && !held_by_another(errno)) return false;
        if (std::chrono::steady_clock::now() >= give_up_at) return false;
        const timespec pause{0, FOLDER_RETRY_PAUSE_NS};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

FileHold file_hold(int number) {
    OpenFile* file = Machine::current().files().find(number);
    if (!file || !file->handle) return FileHold::NotHeld;
    if (file->held) return FileHold::Held;
    const int kind = file->read_only ? LOCK_SH : LOCK_EX;
    int result;
    do {
        result = ::flock(::fileno(file->handle), kind | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        file->held = true;
        return FileHold::Held;
    }
    return held_by_another(errno) ? FileHold::HeldElsewhere : FileHold::NotHeld;
}

void Files::hold_folder() {
    if (folder_hold_fd_ >= 0) return;
    const int fd = ::open(machine_.working_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the scratch files' own steps report a folder that cannot be used
    if (lock_folder(fd))
        folder_hold_fd_ = fd;
    else
        ::close(fd);
}

void Files::release_folder() {
    if (folder_hold_fd_ < 0) return;
    ::close(folder_hold_fd_);  // the lock goes with the descriptor
    folder_hold_fd_ = -1;
}

void file_hold_folder() { Machine::current().files().hold_folder(); }
void file_release_folder() { Machine::current().files().release_folder(); }

}  // namespace lm
