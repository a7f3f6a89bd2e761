/*
 * Turns the records of the user-map file into entry counts, shown names and decoded maps, and
 * builds the records a save writes, with no file access. Every read goes through byte_at, so a
 * short or missing record reads as NUL bytes rather than past its end. The record helpers below
 * place each entry, and user_map_saved_records combines them all to put one entry's name, size
 * byte and cells into the file's bytes.
 */
#include "gridmaps/user_map_file.h"

#include <algorithm>

#include "gridmaps/grid_map_cells.h"
#include "kit/text_util.h"

namespace lm {
namespace {

// The byte at `offset` of a record, NUL past its end.
unsigned char byte_at(const std::string& record, size_t offset) {
    return offset < record.size() ? static_cast<unsigned char>(record[offset]) : 0;
}

}  // namespace

// Entry 2 lies at record 2, offset 20, and entry 60 at record 13, offset 80.
int user_map_name_record(int entry) { return (entry - 1) / USER_MAP_NAMES_PER_RECORD + USER_MAP_FIRST_NAME_RECORD; }
int user_map_name_offset(int entry) { return (entry - 1) % USER_MAP_NAMES_PER_RECORD * USER_MAP_NAME_LEN; }
// Entry 2 takes records 17 and 18, and entry 60 takes records 133 and 134.
int user_map_bits_record(int entry) { return 2 * entry + 13; }
int user_map_last_record(int entry) { return user_map_bits_record(entry) + 1; }

int user_map_entry_count(const std::string& header_record) {
    // A count byte of 0 reads as 1, and 200 reads as 60.
    return std::clamp<int>(byte_at(header_record, 0), 1, MAP_LIST_MAX);
}

std::string shown_map_name(const std::string& raw_name) {
    std::string name = fitted(raw_name, USER_MAP_NAME_LEN);
    for (char& c : name)
        if (c == '\0') c = ' ';
    return blank_control_bytes(name);
}

std::array<std::string, MAP_LIST_MAX + 1> user_map_names(const std::vector<std::string>& name_records) {
    std::array<std::string, MAP_LIST_MAX + 1> names{};
    for (int entry = 1; entry <= MAP_LIST_MAX; ++entry) {
        // This is the zero-based index into name_records, so entry 2 reads element 0.
        const size_t record = static_cast<size_t>(user_map_name_record(entry) - USER_MAP_FIRST_NAME_RECORD);
        std::string raw(USER_MAP_NAME_LEN, '\0');
        if (record < name_records.size()) {
            const std::string& bytes = name_records[record];
            const size_t offset = static_cast<size_t>(user_map_name_offset(entry));
            // A record that is cut short here gives a shorter raw name, which shown_map_name fits
            // back to 20 characters.
            if (offset < bytes.size()) raw = bytes.substr(offset, USER_MAP_NAME_LEN);
        }
        names[static_cast<size_t>(entry)] = shown_map_name(raw);
    }
    return names;
}

std::variant<UserMap, UserMapRefusal> decode_user_map(const std::string& size_record, const std::string& bits,
                                                      int entry) {
    if (entry < 2 || entry > MAP_LIST_MAX) return UserMapRefusal{"there is no such map."};
    // The size byte of entry k is byte k - 1 of record 14.
    const int size = byte_at(size_record, static_cast<size_t>(entry - 1));
    if (size < GRID_MIN_SIZE || size > GRID_MAX_SIZE) return UserMapRefusal{"its size is damaged."};
    std::vector<uint8_t> bytes(USER_MAP_BITS_LEN, 0);
    // Bits shorter than 200 bytes are padded with NUL through byte_at.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = byte_at(bits, i);
    std::optional<GridMapSquare> square = unpack_grid_map_bits(bytes, size);
    if (!square) return UserMapRefusal{"its cells are damaged."};
    return UserMap{size, *square};
}

std::string user_map_header_record(int entry_count) {
    return std::string(1, static_cast<char>(entry_count)) + std::string(USER_MAP_RECORD_LEN - 1, ' ');
}

std::string user_map_bits_field(const GridMapSquare& square) {
    std::string field(USER_MAP_BITS_LEN, '\0');
    const std::vector<uint8_t> packed = pack_grid_map_bits(square);
    for (size_t i = 0; i < packed.size() && i < field.size(); ++i) field[i] = static_cast<char>(packed[i]);
    return field;
}

std::string user_map_saved_records(std::string records, int entry, const std::string& name,
                                   const GridMapSquare& square, int entry_count) {
    // The string becomes exactly records 1 to user_map_last_record(entry) long, and any new bytes
    // are NUL.
    records.resize(static_cast<size_t>(user_map_last_record(entry)) * USER_MAP_RECORD_LEN, '\0');
    // Turns a 1-based record and an offset into a byte index: record 14, offset 1 gives byte 1301.
    const auto at = [](int record, int offset) { return static_cast<size_t>((record - 1) * USER_MAP_RECORD_LEN + offset); };
    records.replace(at(USER_MAP_HEADER_RECORD, 0), USER_MAP_RECORD_LEN, user_map_header_record(entry_count));
    records.replace(at(user_map_name_record(entry), user_map_name_offset(entry)), USER_MAP_NAME_LEN,
                    fitted(name, USER_MAP_NAME_LEN));
    records[at(USER_MAP_SIZE_RECORD, entry - 1)] = static_cast<char>(square.size());
    records.replace(at(user_map_bits_record(entry), 0), USER_MAP_BITS_LEN, user_map_bits_field(square));
    return records;
}

}  // namespace lm
