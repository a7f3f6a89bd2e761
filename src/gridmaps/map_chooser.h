// The grid-map chooser: the standard list (the built-in maps and two fill entries), the user list
// (the maps of "USERMAPS.DAT") and the save list (the user's maps and a new-map entry), 15 entries
// a page over the word-list screen.
#pragma once

#include <string>

#include "kit/shared_state.h"
#include "puzzle/program_state.h"

namespace lm {

enum class ChooserMode : int { Standard = 1, User = 2, Save = 3 };

constexpr int ENTRY_SWITCH_LIST = 1;  // "GOTO USER MAPS", "GOTO STANDARD MAPS" or "CANCEL"
constexpr int ENTRY_ALL_ON = 2;
constexpr int ENTRY_ALL_OFF = 3;
constexpr int FIRST_STANDARD_MAP_ENTRY = 4;
constexpr int STANDARD_MAP_COUNT = 57;

struct MapChoice {
    int choice = 0;  // the chosen entry; 0 when the user cancelled
    ChooserMode mode = ChooserMode::Standard;  // the list it belongs to
    std::string name;  // save: the 20-character name typed for it
    int count = 0;     // save: the count of list entries in use to write into record 1
    bool new_entry = false;  // save: the entry picked was the list's new one, after those in use
    bool file_failed = false;  // "USERMAPS.DAT" could not be read; it is closed
};

// Loading starts on the standard list (mode Standard), saving on the save list (mode Save). When
// the user list or the save list was read from the file, "USERMAPS.DAT" is left open as file 2
// for the caller, who closes it. The chooser's screen stays up, at 25 rows.
MapChoice choose_grid_map(SharedState& state, const HeaderNames& header_names, ChooserMode mode);

enum class MapFileUse { Reading, Saving };
// Opens "USERMAPS.DAT" as file 2 with 100-byte records under the grid-map chooser's quiet error
// handler; false (file 2 closed) when that failed. Reading follows a link under the name; saving
// never does: the save put a file of its own in a link's place before its checks, so a link
// found now was put there since, and the open fails rather than write through it.
bool open_user_map_file(SharedState& state, MapFileUse use);

}  // namespace lm
