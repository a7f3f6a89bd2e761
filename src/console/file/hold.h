// Holding files against other copies of the program that run at the same time: an advisory lock
// on an open file for as long as it stays open, and one on the working folder while the program's
// scratch files there are made, read and removed. The locks belong to the open files, so a copy
// that crashes or is killed leaves none behind.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace lm {

class Machine;

enum class FileHold {
    Held,           // this copy holds the file now
    HeldElsewhere,  // another copy holds it; nothing was changed
    NotHeld,        // the file system keeps no such locks: the file is used without one
};

// Holds the open file `number` until it is closed: shared when it could be opened for reading
// only (copies that can only read may look at it together), else for this copy alone. A number
// that is not open, or a device, is NotHeld.
FileHold file_hold(int number);
// One look at the same lock, for this copy alone, on the file open on fd: never waiting, and a
// signal that interrupts it is no answer, so it is looked at again (taken for a file system
// without locks, it would let a change go on unlocked beside the copy that holds the file).
FileHold try_lock_alone(int fd);

// Another copy keeps the folder only while it makes, reads and removes its scratch files, which
// takes milliseconds, and a shared file only for a change of its own; it lets go before it shows
// anything that waits for its user. A copy that keeps either longer (stopped, on a disk that
// hangs, or slowed down on a machine loaded far past its processors) is not waited for beyond a
// limit: the work then goes on without the shared scratch names, or the change is refused, so the
// wait only has to be long enough for the usual turn-taking. The folder's limit:
constexpr double FOLDER_HOLD_WAIT_SECONDS = 2;

// The one wait for a hold that another program keeps, bounded as a whole over every look of one
// piece of work: each look that finds the hold taken elsewhere is followed by a short pause, until
// `limit_seconds` have passed since the first. With `shown_on`, the first pause goes through that
// machine, which puts out the screen drawn so far (the user sees the please-wait box, not a screen
// that seems to hang); with `every_pause_shown` too, so do all the others, and the front end may
// take an end request at each, which ends the wait at once (a wait the user is shown). The rest of
// each pause's time in the real world (a script's virtual clock passes at once) is slept, so the
// bound is one of real time; a wait nobody is shown (the removal of scratch files as the run ends)
// only sleeps. `first_pause`, when given, is called once, before the first pause: the caller shows
// that the program waits.
class HoldWait {
public:
    HoldWait(double limit_seconds, Machine* shown_on, bool every_pause_shown,
             std::function<void()> first_pause = {});

    // What `try_once` (one look at a lock, never waiting) found last: HeldElsewhere only once the
    // wait is over (the limit passed, or end_asked()).
    FileHold hold(const std::function<FileHold()>& try_once);
    // Whether the wait ended because an end of the program was asked for.
    bool end_asked() const;

private:
    using Clock = std::chrono::steady_clock;
    bool pause();  // false when the wait is over

    double limit_seconds_;
    Machine* shown_on_;
    bool every_pause_shown_;
    std::function<void()> first_pause_;
    bool began_ = false;
    Clock::time_point give_up_at_{};
};

// Holds the working folder for this copy alone, and tells whether it does. Another copy that
// holds it is waited for (with `wait`) as long as it keeps it for its short work (a second or two
// at most), the screen drawn so far shown first, so the user sees what the program is doing.
// False once the wait is over, or where the folder cannot be locked: the work goes on without the
// hold, and then keeps off the scratch names that every copy uses (the copy holding the folder may
// be working on them or be stopped halfway). Holding it again while held does nothing.
// file_release_folder lets it go; so does closing all files.
bool file_hold_folder(bool wait = true);
void file_release_folder();

// Whether this copy, holding the folder, may use the shared scratch name: nothing lies under it,
// or what lay there (left by a copy killed halfway) is cleared now. False when something lies
// there that this user may not remove, as another user's file in a folder with the sticky bit
// (mode 1777): the copy then keeps off the shared names, as one without the hold does.
bool file_scratch_name_usable(const std::string& name);

// Removes the scratch file that this copy made under the name, and only it: under the folder's
// hold (taken for this when it was let go, as for the disk-error screen, and given up on after
// the wait), and only while the name still leads to the very file made (its device and inode,
// kept from passing to another file by a descriptor held open since). A file another copy has put
// under the name since stays. A bad name, an open file and an injected removal fault are reported
// through the error hook, as for file_kill. Closing all files removes the rest the same way.
bool file_remove_scratch(const std::string& name);

// One try at the working folder's hold, for a copy that waits for it in its own way: Held (now,
// or already), HeldElsewhere (another copy holds it), or NotHeld (the folder cannot be locked).
FileHold file_try_hold_folder();
// Whether this copy holds the working folder.
bool file_folder_held();

// The write test of a copy that does not hold the folder: an empty file made in the working folder
// under a name only this copy uses ("NAME.~PID-n", beside the shared scratch name NAME), never
// through a link, and removed at once. A folder that cannot be written fails it as the scratch
// file's creation would fail, through the error hook; false then. It counts as an open for the
// injected faults.
bool file_test_folder_unheld(const std::string& name);

}  // namespace lm
