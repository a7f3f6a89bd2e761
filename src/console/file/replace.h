// Replacing a whole file at once, the way output files are written (file/new_version.h): the new
// bytes go to a new file in the same folder, with the old file's permission bits, owner, group and ACL,
// which is then renamed over the old file, so a failed write leaves the old file as it was.
// Another user's file that we may write but not replace keeping its owner is written in place.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

// Writes `bytes` as the whole of `name` in the working directory. Returns false after a failure,
// which went through the error hook; no temporary file is left behind, and the old file (if any)
// is untouched, unless it was written in place and the failure came after its bytes went in (the
// cut, the sync or a close that fails) or part way through them (a disk that cannot set room
// aside, then fills up): file_old_bytes_replaced then says so.
bool file_replace_whole(const std::string& name, const std::string& bytes);

// Whether `path` is a symbolic link whose target does not exist (nothing, or a name inside
// something that is no folder); `link` is set to the link itself.
bool is_link_leading_nowhere(const std::string& path, struct stat& link);
// Whether `path` is still that very link (the same entry, not one made since), leading nowhere.
bool still_that_link_leading_nowhere(const std::string& path, const struct stat& link);

enum class LinkReplacement {
    Done,               // no link under the name (any more): writing under it reaches no other file
    TargetUnreadable,   // the link leads to something that exists but cannot be read as a file;
                        // the link is left as it is and nothing was reported
    Failed,             // the failure went through the error hook; the link is still there
    FolderBusy,         // the link leads nowhere, but another copy of the program kept the working
                        // folder past the wait: the link is left as it is and nothing was reported
};

// For a file that is written record by record: when `name` is a symbolic link, a file of its own
// takes its place, holding what reading through the link gives (at most max_bytes, the most the
// file's format holds), so that writing under the name never reaches the link's target. Only a
// link that leads nowhere is removed, as if the name were free: what a link leads to and we cannot
// read (another user's file, a folder, a pipe) may hold the user's data, so that link stays. The
// removal is made under the working folder's hold, and only while the name is still that very
// link: another copy that found the same link may have removed it already and made the file under
// the name, which stays. Anything else under the name is left as it is.
LinkReplacement file_replace_link(const std::string& name, size_t max_bytes);

}  // namespace lm
