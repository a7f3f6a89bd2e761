// Holding files against other copies of the program that run at the same time: an advisory lock
// on an open file for as long as it stays open, and one on the working folder while the program's
// scratch files there are made, read and removed. The locks belong to the open files, so a copy
// that crashes or is killed leaves none behind.
#pragma once

namespace lm {

enum class FileHold {
    Held,           // this copy holds the file now
    HeldElsewhere,  // another copy holds it; nothing was changed
    NotHeld,        // the file system keeps no such locks: the file is used without one
};

// Holds the open file `number` until it is closed: shared when it could be opened for reading
// only (copies that can only read may look at it together), else for this copy alone. A number
// that is not open, or a device, is NotHeld.
FileHold file_hold(int number);

// Holds the working folder for this copy alone: another copy that holds it is waited for, as long
// as it keeps it for its short work (a few seconds at most); after that, or where the folder
// cannot be locked, the work goes on without the hold. Holding it again while held does nothing.
// file_release_folder lets it go; so does closing all files.
void file_hold_folder();
void file_release_folder();

}  // namespace lm
