// Changing a small file that several copies of the program may change at the same time (the user
// word list, the user's grid maps): each change is made to the file as it stands at that moment,
// read again under a lock that every copy takes, so that no copy writes over what another has put
// in since it first read the file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lm {

enum class FileUpdateOutcome {
    Changed,        // the file holds the new bytes, whole and synced
    LeftAlone,      // the change asked for nothing to be written; nothing was
    NotRead,        // what is under the name (a file, or what a link leads to) could not be read:
                    // it is left as it is, and the change was not made
    NotWritten,     // the new version could not be written: the file is as it was
    NotMadeSafe,    // written over the old bytes in place, the new bytes all went in, but the cut
                    // or the sync after them failed: the file reads as the new bytes (followed
                    // by filler, at most), which may not be on the disk yet
    PartlyWritten,  // written over the old bytes in place, the write failed part way: the file
                    // may hold part of the new bytes and part of the old ones
    FileBusy,       // another program kept the file locked for longer than the change waits: it
                    // is left as it is, and the change was not made
    FolderBusy,     // the same for the folder, which stands for a link under the name that leads
                    // nowhere (there is no file to lock)
    EndAsked,       // an end of the program was asked for while the change waited: nothing was
                    // read or written, nor reported; the program's next key poll ends the run
};

// How long a change waits, unless told otherwise, for another program to let go of the file (or of
// the folder).
constexpr double FILE_UPDATE_WAIT_SECONDS = 5;

struct FileUpdate {
    std::string name;      // in the working directory
    size_t read_max = 0;   // the most of the file that is read and handed to `change`
    // The new bytes of the file given what it holds now ("" where there is none), or nothing to
    // leave it as it is. Called again, with the file read again, each time another copy is found to
    // have replaced the file meanwhile.
    std::function<std::optional<std::string>(const std::string& now)> change;
    // Called once, before the first pause, when another program holds what the change must hold:
    // the caller shows that the program waits (the screen is put out at that pause). May be empty.
    std::function<void()> waiting = {};
    double wait_seconds = FILE_UPDATE_WAIT_SECONDS;
};

// Applies update.change to the file `update.name` as it stands, holding it against the other
// copies that do the same (flock; on a file system without such locks the file is read and written
// without one) from the read until the new version has the name. Another program that holds it is
// waited for, in short pauses of the machine, up to update.wait_seconds in all (FileBusy, with
// ERR_PERMISSION_DENIED through the error hook); an end of the program asked for meanwhile ends the
// wait at once (EndAsked).
// - an existing file (or what a link under the name leads to) is read, and its new version written
//   the way every file written whole goes (file/new_version.h): beside it and renamed over it (a
//   link itself is replaced, its target never written), or in place for another user's file;
// - where no file is, the new one takes the name only while it is still free; a link that leads
//   nowhere is replaced by it, as if the name were free, only while that very link is under the
//   name: the working folder's hold (file/hold.h) stands for the link, so that no copy ever puts its
//   file over one that another copy put there.
// Every failure goes through the error hook once; the opening, reading, writing and closing count
// as file operations that a test may make fail.
FileUpdateOutcome file_update(const FileUpdate& update);

// ---- a file of records, changed in place ----
// A file of fixed-length records that copies change a few records at a time (the user's grid maps)
// keeps its place and its inode: the records go over the old ones, each write in one call, so that
// a run killed at any moment leaves each write's records all old or all new.

struct RecordWrite {
    off_t at = 0;       // the byte the write begins at
    std::string bytes;  // whole records
};

// What a change makes of a file of records, given what it holds now.
struct RecordChange {
    std::vector<RecordWrite> writes;  // made in this order, each in one write call
    // Instead, the name is given back what it held before the file was there: a file this copy
    // made in place of a link that led nowhere gives way to that link again, leading where it led;
    // any other file's name is removed (its last name).
    bool remove = false;
};

// The file as a change of it sees it: what it holds (up to read_max), which file it is (device
// and inode), and whether this very update made it.
struct HeldRecords {
    const std::string& bytes;
    const struct stat& file;
    bool made_here = false;
};

struct RecordFileUpdate {
    std::string name;      // in the working directory
    size_t read_max = 0;   // the most of the file that is read and handed to `change`
    // With it, the name is made the file's own before the change: where nothing is (or a link that
    // leads nowhere), a new file holding these bytes (the empty records) takes the name; a link to
    // a file is replaced by a file of our own holding what it leads to (up to read_max), its target
    // never written. Without, a name that is not a plain file of its own is left as it is.
    std::optional<std::string> new_file;
    // What to make of the file as it stands, or nothing to leave it as it is.
    std::function<std::optional<RecordChange>(const HeldRecords& held)> change;
    std::function<void()> waiting = {};  // as for FileUpdate
    double wait_seconds = FILE_UPDATE_WAIT_SECONDS;
};

// How a change of a file of records went, and the file it made under the name, if it made one.
struct RecordFileUpdateResult {
    FileUpdateOutcome outcome = FileUpdateOutcome::NotRead;
    std::optional<struct stat> made;
};

// Applies update.change to the file of records `update.name` under the same hold as file_update
// (the file held, read and changed by this copy alone, every step on the very file held), made
// the name's own first as update.new_file says: a new file or a link's replacement is made whole
// beside and takes the name as file_update's new version does, and the file that then has the
// name is held, read and changed. The writes go over the held file in place, through a descriptor
// checked to be of that very file; a write that fails has its cause through the error hook
// (NotWritten: the writes before it are in the file; nothing is cut back but what the failing
// write added past the old end). A removal gives the name back (RecordChange::remove) only while
// it still leads to the file held: a link is put back under the folder's hold as well, as it was
// replaced, in one rename, so the name is never missing. Changed when the writes went in or the
// name was given back, LeftAlone when there was nothing to do, else as file_update.
RecordFileUpdateResult file_update_records(const RecordFileUpdate& update);

}  // namespace lm
