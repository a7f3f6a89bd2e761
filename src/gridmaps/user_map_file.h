// "USERMAPS.DAT", the user's grid maps: 100-byte records. Record 1 holds the count of list entries
// in use (entry 1 of the list is never a map, so m maps make a count of m + 1), records 2 to 13
// the names (20 characters, five a record), record 14 one size byte per entry, and entry k's
// packed cells fill records 2k + 13 and 2k + 14.
//
// The decoding here is pure: records in, values or a refusal out, no file access, so that a
// damaged file can only ever give a refusal or blanks, never a map the editor cannot hold.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "gridmaps/grid_map_cells.h"
#include "kit/grid_map_bits.h"

namespace lm {

constexpr int USER_MAP_RECORD_LEN = 100;
constexpr int USER_MAP_NEW_RECORDS = 15;
constexpr int USER_MAP_BITS_LEN = 200;
constexpr int USER_MAP_NAME_LEN = 20;
constexpr int USER_MAP_NAMES_PER_RECORD = 5;
constexpr int USER_MAP_HEADER_RECORD = 1;
constexpr int USER_MAP_FIRST_NAME_RECORD = 2;
constexpr int USER_MAP_LAST_NAME_RECORD = 13;
constexpr int USER_MAP_SIZE_RECORD = 14;
constexpr int MAP_LIST_MAX = 60;  // list entries; entry 1 never holds a map
inline const std::string USER_MAP_FILE_NAME = "USERMAPS.DAT";
// The largest file: 134 records, up to entry 60's second bits record.
constexpr size_t USER_MAP_FILE_MAX_BYTES = size_t{2 * MAP_LIST_MAX + 14} * USER_MAP_RECORD_LEN;

// Where entry k (2 to 60) lies.
int user_map_name_record(int entry);
int user_map_name_offset(int entry);
int user_map_bits_record(int entry);  // the first of its two records
int user_map_last_record(int entry);  // its second bits record, the last a save of it reaches

// The count of list entries in use that record 1 holds: a new file's 0 reads as 1, and a count
// beyond the list's 60 entries as 60.
int user_map_entry_count(const std::string& header_record);

// The 60 names of records 2 to 13 as the list shows them (element e for entry e; element 0 and
// entry 1 unused): 20 characters each, NUL bytes and control bytes shown as blanks. Records that
// are missing or short read as NUL bytes.
std::array<std::string, MAP_LIST_MAX + 1> user_map_names(const std::vector<std::string>& name_records);
// One name as the list shows it.
std::string shown_map_name(const std::string& raw_name);

struct UserMap {
    int size = 0;
    GridMapSquare square{GRID_MIN_SIZE};
};
struct UserMapRefusal {
    std::string reason;  // a short line for the key panel
};
// Entry k's map from record 14 and the 200 bytes of its two bits records. Refused when the entry
// is not one of 2 to 60, or its size byte is not a size the editor can hold (5 to 39).
std::variant<UserMap, UserMapRefusal> decode_user_map(const std::string& size_record, const std::string& bits,
                                                      int entry);

// Record 1 as a save writes it: the count byte, then 99 blanks.
std::string user_map_header_record(int entry_count);
// The map's packed cells followed by NUL bytes to fill its 200 bytes.
std::string user_map_bits_field(const GridMapSquare& square);

// What a save of `square` as entry k (2 to 60) writes: `records`, records 1 to
// user_map_last_record(k) as the file holds them (missing bytes read as NUL), with the entry's
// name (cut or blank-padded to 20 characters), size byte and cells put in, and record 1 as a save
// writes it with `entry_count`. One write of the whole leaves every map as it was or as saved.
std::string user_map_saved_records(std::string records, int entry, const std::string& name,
                                   const GridMapSquare& square, int entry_count);

}  // namespace lm
