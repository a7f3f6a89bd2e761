// Changing a small file that several copies of the program may change at the same time (the user
// word list, one teacher's copies in two puzzle files of a folder): each change is made to the
// file as it stands at that moment, read again under a lock that every copy takes, so that no copy
// writes over what another has put in since it first read the file.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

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
    FileBusy,       // another program kept the file locked for longer than a change waits: it is
                    // left as it is, and the change was not made
    FolderBusy,     // the same for the folder, which stands for a link under the name that leads
                    // nowhere (there is no file to lock)
    EndAsked,       // an end of the program was asked for while the change waited: nothing was
                    // read or written, nor reported; the program's next key poll ends the run
};

// How long a change waits for another program to let go of the file (or of the folder).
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
};

// Applies update.change to the file `update.name` as it stands, holding it against the other
// copies that do the same (flock; on a file system without such locks the file is read and written
// without one) from the read until the new version has the name. Another program that holds it is
// waited for, in short pauses of the machine, up to FILE_UPDATE_WAIT_SECONDS in all (FileBusy, with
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

}  // namespace lm
