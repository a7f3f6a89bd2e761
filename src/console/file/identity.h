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
// file and nothing already there is spoilt) that gives nobody access the open copy did not give:
// while the name leads to the open copy, a new version with its permission bits, ACL, owner and
// group (written in place, as that very file, where they cannot be given); else a file of this
// user's own with the open copy's permission bits and ACL, and its owner and group as far as this
// user may give a file away, put in place of whatever file is under the name, never written into
// it (what the open copy holds never goes into a file that others may read). Then goes on with the
// file of that name under the same number, held against other copies of the program when the old
// one was and the file system keeps such holds (file/hold.h).
// Returns false after a failure, which went through the error hook; a folder in the way is such a
// failure, and so is a file under the name that we may not write, or may not replace (another
// user's, in a folder with the sticky bit), or that another copy holds (ERR_FILE_ALREADY_OPEN: it
// is neither written over nor replaced). After a failure,
// file_old_bytes_replaced tells whether a file written in place lost its old bytes all the same.
bool file_write_back(int number);

}  // namespace lm
