// Whether an open file is still the file of its name, and writing it back under its name when it
// is not: the puzzle file stays open for a whole run, and meanwhile the user may remove it, put a
// folder of that name in its place, or copy another file over its name.
#pragma once

namespace lm {

enum class FileNameState {
    Same,      // the name still leads to the open file
    Missing,   // nothing has that name any more (the open copy lives on, unnamed)
    Replaced,  // another file has that name now
    NotAFile,  // a folder (or anything but a plain file) has that name now
};

// What the name of open file `number` leads to now (device and inode compared with a fresh look
// at the name). A number that is not open, or a device, counts as Same.
FileNameState file_name_state(int number);

// A random-access file that could be opened for reading only.
bool file_is_read_only(int number);

// Writes the whole open copy of file `number` under its name the way every file written whole goes
// (file/new_version.h): through a new file renamed into place (so a failure leaves no half-written
// file and nothing already there is spoilt) that keeps the permission bits, owner and group of the
// file under the name, or of the open copy where the name is gone (the owner and group only as
// far as this user may give a file away); another user's file under the name that we may write but
// not replace keeping its owner is written in place. Then goes on with the file of that name under
// the same number, held against other copies of the program when the old one was and the file
// system keeps such holds (file/hold.h).
// Returns false after a failure, which went through the error hook; a folder in the way is such a
// failure, and so is a file under the name that we may not write, or that another copy holds
// (ERR_FILE_ALREADY_OPEN: it is neither written over nor replaced). After a failure,
// file_old_bytes_replaced tells whether a file written in place lost its old bytes all the same.
bool file_write_back(int number);

}  // namespace lm
