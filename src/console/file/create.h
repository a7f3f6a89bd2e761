// Creating a file only when its name is free, and reading a whole file without ever creating or
// writing it: two file operations beside the numbered files of console.h.
#pragma once

#include <cstddef>
#include <string>

namespace lm {

enum class CreateOutcome {
    Created,    // the file did not exist and now exists, empty
    NameTaken,  // a file or directory of that name (or its one case-insensitive match) exists
    Failed,     // it could not be created; the failure went through the error hook
};

// Creates `name` empty in the working directory, never touching a file that is already there.
// A taken name is no failure: it is reported only through the result.
CreateOutcome file_create_new(const std::string& name);

// Reads an existing regular file of the working directory into bytes, opened for reading only, up
// to max_bytes: a format of known size never needs more, however large the file. Returns false,
// without raising an error, when the file is missing or cannot be read (its open or its read
// failing, an injected fault included); the caller tells the user.
// A file open for output under a number reads as printed so far: what is held is written out to
// its new version first (a failure of that write goes through the error hook, as at a close).
bool file_read_existing(const std::string& name, std::string& bytes, size_t max_bytes);

}  // namespace lm
