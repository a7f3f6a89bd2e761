// For the libraries loaded into the program under test: a line in the file that PRELOAD_NOTES
// names (when it is set) tells the test that the library did what it is there for, so that a run
// in which it did nothing cannot pass for one in which it did.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Adds LINE (with its line end) to the notes the first time NOTED is false.
inline void note_once(bool& noted, const char* line) {
    if (noted) return;
    noted = true;
    const char* path = std::getenv("PRELOAD_NOTES");
    if (!path) return;
    int notes = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (notes < 0) return;
    if (write(notes, line, std::strlen(line)) < 0) {
        // the test then finds no note and says so
    }
    close(notes);
}
