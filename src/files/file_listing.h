// The listing of the working directory's puzzle files (or of the older version's files): a write
// test, the directory command into a temporary listing file, and the names read back from it. A
// copy that cannot hold the folder against the other copies, whose scratch files have the same
// names, or that holds it but finds a leftover under those names that it may not clear (another
// user's, in a folder with the sticky bit), makes its write test under a name of its own and takes
// the names straight from the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/program_state.h"

namespace lm {

constexpr int MAX_FILE_NAMES = 66;
// A count of 99 handed in selects the older-file mode.
constexpr int16_t OLDER_FILE_MODE = 99;

inline const std::string FILE_LISTING_NAME = "FILENAME.XQZ";
inline const std::string WRITE_TEST_FILE_NAME = "QZXJJXZQ.KXQ";

// Takes the items of a listing one by one: an item holding a ":" before any name sets the drive
// prefix; an item holding the extension's three upper-case letters gives a name (its text before
// the first ".", trimmed, upper case) into the next entry, up to MAX_FILE_NAMES names. Pure: the
// listing file's reader and its tests hand it the items.
class ListingDecoder {
public:
    // names must hold MAX_FILE_NAMES entries; count is the number of names taken so far.
    ListingDecoder(std::string& drive_prefix, std::vector<std::string>& names, int16_t& count,
                   const std::string& extension)
        : drive_prefix_(drive_prefix), names_(names), count_(count), extension_(extension) {}
    void take(const std::string& item);

private:
    std::string& drive_prefix_;
    std::vector<std::string>& names_;
    int16_t& count_;
    std::string extension_;
    // 0 at the start, 1 once an item has set the drive prefix, and after each name item the
    // position of its first "." (0 when it has none).
    size_t marker_ = 0;
};

// Re-creates names with MAX_FILE_NAMES empty entries and fills entries 0 to count - 1 with the
// names of the matching files, without extension, upper case, sorted byte by byte. In the
// puzzle-file mode (any count but 99 handed in) it first shows a please-wait box, which stays on
// the screen; the older-file mode draws nothing. A failing step shows the disk-error screen, whose
// answers may restart or end the program, so the call may not return.
void read_file_names(ProgramState& state, std::vector<std::string>& names, int16_t& count);

}  // namespace lm
