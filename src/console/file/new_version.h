// The new version of a file the program writes whole, made the same way for every such file (an
// output file, a file replaced whole, a puzzle file written back): beside the old file, as the
// same file to everyone but for its bytes (its permission bits, owner, group and ACL), synced, and
// renamed over it in one step; or, for a file this user may write but cannot replace keeping its
// owner, written over the old file itself, the room its bytes take set aside first.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console/file/beside.h"

namespace lm {

// What a file written in place holds after its new bytes, up to the old file's length, from their
// write until the cut takes it off: bytes its readers take for nothing, so that a run killed in
// between, or a cut that fails, leaves nothing of the old file to read or show.
enum class Filler {
    Blanks,      // blanks: every field of a file of records reads them as empty
    BlankLines,  // lines of blanks: white space in a text or a web page
};

struct NewVersion {
    BesideFile beside;      // the file made beside the old one; none when written in place
    bool in_place = false;  // the old file itself is written
    Filler filler = Filler::Blanks;
    // In place: the new bytes have gone over the old ones, so a failure after that (the cut, the
    // sync) leaves the file holding the new bytes, not the old file.
    bool old_bytes_replaced = false;
    // In place: all of the new bytes went in, followed by nothing but filler up to the old
    // length, or by nothing once the cut went through: a failure after that (the cut, a sync)
    // leaves nothing of the old file. False while any old byte is left after them (the filler
    // stopped at the file-size limit, and the cut has not taken the rest off).
    bool new_bytes_whole = false;
};

// Opens the way to a new version of the file at `path`, for writing (and reading, with
// `readable`), and returns its descriptor, or -1 with errno set. Where its bytes come from a file
// (one read and changed, the open copy of a file written back), that file is open on `source`,
// and the new version gives nobody access that file did not give: its access is read from that
// very file, never from a new look at the name, which may lead elsewhere by now.
// - nothing under the name: a new file beside it, which takes the permission bits and ACL of the
//   source, and its owner and group as far as this user may give them (a group it cannot keep
//   takes none of its access with it); without a source, as any new file of the user's;
// - a symbolic link: a new file beside it (the link itself is replaced at the end, its target never
//   touched) that takes the permission bits, group and ACL of the source, or without one of the
//   file the link leads to, where that file lies in the link's own folder; where it lies elsewhere,
//   or they cannot all be given, for this user alone; a link that leads nowhere, with no source,
//   gives its file nothing: it is made as any new one;
// - a plain file this user may write that is the source, or with no source: a new file beside it
//   with its permission bits, owner, group and ACL, all given before it has a name; where they
//   cannot all be given (another user's file when we are not root, a group we are not in, an ACL
//   the new file cannot take, or a folder where we may not make files) the old file itself, as it
//   is: never emptied, never opened through a link put under its name (`in_place` set);
// - a plain file this user may write that is not the source (another file put under the name): a
//   new file of this user's own with the source's access, as where the name is free, to be renamed
//   over it; never written in place, which would give what the source holds to that file's owner
//   and readers;
// - a read-only file, a folder, a pipe or a device: refused.
int open_new_version(const std::string& path, NewVersion& version, bool readable = false, int source = -1);

// The last bytes of a new version open on fd go out from where its writing stands, and the file
// is synced, so that the bytes are on the disk before the name can lead to them. In place, they go
// out in one write followed by the version's filler up to the old file's end, the room they take
// set aside first (so a full disk or the file-size limit fails before an old byte is touched);
// once that is on the disk the file is cut at the end of the new bytes and synced again. A run
// killed at any step after the write leaves the new bytes followed by nothing but filler, never
// the old file's rest. False, errno set.
bool write_new_version(int fd, NewVersion& version, std::string_view bytes);

// A new version written whole takes the name: the file made beside it, if there is one, is renamed
// over whatever is there, in one step (one written in place has the name already: nothing is
// done). False (errno set) when the rename failed; the file made is then still beside it.
bool rename_file_made_beside(NewVersion& version, const std::string& path);

// How the writing of a new version went: written whole and closed, or the injected fault or the
// errno that stopped it.
struct NewVersionWriting {
    bool written = false;
    int fault = 0;
    int error_number = 0;
};

// The bytes written through fd as the new version's (write_new_version) and fd closed, the
// writing and the closing each a file operation that a test may make fail.
NewVersionWriting write_and_close_new_version(int fd, NewVersion& version, std::string_view bytes);

// Removes the file made beside, if there is one; a file written in place keeps what it holds.
void drop_new_version(NewVersion& version);

// Whether a write ending at byte `end` would go past the process's file-size limit: the system
// would write up to the limit and fail the rest, so the write would be cut in two.
bool past_file_size_limit(off_t end);

// Writes all the bytes through fd from where it stands (or from byte `at`, when given, without
// moving it), a call interrupted by a signal tried again: one call, unless the system takes only
// part of them (a full disk), when the next call reports the cause. `done` counts the bytes
// written. False with errno set.
bool write_all(int fd, std::string_view bytes, size_t& done, off_t at = -1);

}  // namespace lm
