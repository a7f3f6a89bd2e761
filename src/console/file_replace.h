// Replacing a whole file at once: the new bytes go to a temporary file in the same folder, which
// is then renamed over the old file, so a failed write leaves the old file as it was.
#pragma once

#include <string>

namespace lm {

// Writes `bytes` as the whole of `name` in the working directory. Returns false after a failure,
// which went through the error hook; the old file (if any) is then untouched and no temporary
// file is left behind.
bool file_replace_whole(const std::string& name, const std::string& bytes);

}  // namespace lm
