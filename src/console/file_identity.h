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

// Writes the whole open copy of file `number` under its name, through a temporary file renamed
// into place (so a failure leaves no half-written file and nothing already there is spoilt), and
// goes on with the file of that name under the same number, held against other copies of the
// program when the old one was (file_hold.h). Returns false after a failure, which
// went through the error hook; a folder in the way is such a failure.
bool file_write_back(int number);

}  // namespace lm
