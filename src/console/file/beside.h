// Files made beside another, in the same folder, to be renamed over it once they are whole: the new
// version of an output file and of a file replaced whole. Each is named after the file it stands
// beside, "NAME.~PID-n" (the process number of the copy that writes it, and a count), and locked
// (flock) by that copy from its creation until it takes the name or is removed. A copy killed on
// the way leaves it behind; the next copy started in that folder removes it
// (remove_files_left_beside).
#pragma once

#include <sys/types.h>

#include <string>

namespace lm {

// Who may reach a file and how: what a new version takes from the file it replaces, so that it is
// the same file to everyone but for its bytes.
struct FileAccess {
    mode_t mode = 0;  // the permission bits
    uid_t owner = 0;
    gid_t group = 0;
    std::string acl;  // the access ACL beyond the bits, as the system keeps it; "" for none
    // false: the owner and the group only where this user may give them (a file written back
    // whose name is gone); the bits and the ACL are always given.
    bool owner_and_group_required = true;
};

// The access of the file open on fd, or under `path` when fd is -1 (a symbolic link itself is
// never followed). False with errno set when it could not be read.
bool read_file_access(int fd, const std::string& path, FileAccess& access);

// The access that a file of this user's own in place of the symbolic link `link` may have: that of
// the file whose bytes it carries, open on `source` (-1: the file the link leads to now, for bytes
// that come from elsewhere), read from that very file, never from a new look at the name. Its
// permission bits, group and ACL, the owner left as the new file's, when that file lies in the
// link's own folder (the way to the new file is then the way to it); for this user alone when it
// lies elsewhere, since a folder on the way there (a private home) may keep out those whom its
// bits let in. False with errno set when it could not be read (ENOENT or ENOTDIR: the link leads
// nowhere; EPERM: not a plain file).
bool read_linked_file_access(const std::string& link, int source, FileAccess& access);

// A file for this user alone: read and write for its owner, nobody else, no ACL; the owner and the
// group as the new file has them.
FileAccess access_for_user_alone();

struct BesideFile {
    std::string path;  // "" when there is none
    int lock = -1;     // a descriptor of its own that holds the lock until the file is done with
};

// Creates a new, empty file beside `path` under a name no entry has yet, never through a link,
// and locked: where the file system can make a file without a name, it is made so and locked
// before it takes its name, so nobody ever finds it named and unlocked. With `access`, the file
// has it before it has a name (or, made under its name, is made for this user alone and has it
// before a byte goes in), so nobody can open it in a way the file it replaces would not let them;
// without, it is made as any new file of the user's. Returns a descriptor to write (and read) it
// through, or -1 with errno set (EPERM when the access could not be given: no file is left then).
// The lock stays after that descriptor is closed: only put_beside_file_in_place or
// remove_beside_file end it, unless the descriptor returned is still open then: the lock belongs
// to both.
int create_file_beside(const std::string& path, BesideFile& made, const FileAccess* access = nullptr);

// Puts the file made beside `path` under that name in one rename over whatever file is there, so
// that the name holds either the old file or the new one, whole, at every moment. False (errno
// set) when the rename failed; the file made is then still beside it.
bool put_beside_file_in_place(BesideFile& made, const std::string& path);

// Puts the file made beside `path` under that name only while no entry has it (a link included),
// never in place of one that another copy put there meanwhile. False (errno EEXIST when the name
// is taken) when it could not; the file made is then still beside it.
bool put_beside_file_under_free_name(BesideFile& made, const std::string& path);

// Removes the file made beside another, if there is one.
void remove_beside_file(BesideFile& made);

// Puts a symbolic link leading to `target` under `path` in one rename over whatever is there, made
// beside it first under a name of the same kind, so that the name holds what it held or the link
// at every moment. False (errno set) when it could not: nothing is left beside it then.
bool put_link_in_place(const std::string& target, const std::string& path);

// What copies of the program killed while writing left in `folder`: each "NAME.~PID-n" whose copy
// is not running here (no process PID) and that nobody holds locked (a copy on another machine
// sharing the folder holds its lock) is removed, and so is a link of that name, which no lock can
// keep. "NAME.~PID-old-n", which earlier versions of the program left between moving the old file
// aside and renaming the new one in, holds the only copy of the old file when NAME is missing: it
// takes the name back then, and is removed otherwise. Nothing else is touched, and nothing is
// reported.
void remove_files_left_beside(const std::string& folder);

}  // namespace lm
