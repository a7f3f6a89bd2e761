// "USERMAPS.DAT" as any bytes cut into its 100-byte records: a count of 1 to 60, 60 names of 20
// characters with no control byte, and for every entry a map of 5 to 39 cells a side whose cells
// survive a save and a load, or a refusal with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_check.h"
#include "gridmaps/user_map_file.h"

namespace {

// Record `number` (from 1) of the file as the record view sees it: short at the end, empty past it.
std::string record_of(const std::string& bytes, int number) {
    const size_t start = static_cast<size_t>(number - 1) * lm::USER_MAP_RECORD_LEN;
    return start < bytes.size() ? bytes.substr(start, lm::USER_MAP_RECORD_LEN) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const int count = user_map_entry_count(record_of(bytes, USER_MAP_HEADER_RECORD));
    FUZZ_CHECK(count >= 1 && count <= MAP_LIST_MAX);
    FUZZ_CHECK(user_map_entry_count(user_map_header_record(count)) == count);

    std::vector<std::string> name_records;
    for (int r = USER_MAP_FIRST_NAME_RECORD; r <= USER_MAP_LAST_NAME_RECORD; ++r)
        name_records.push_back(record_of(bytes, r));
    const auto names = user_map_names(name_records);
    for (int entry = 1; entry <= MAP_LIST_MAX; ++entry) {
        const std::string& name = names[static_cast<size_t>(entry)];
        FUZZ_CHECK(name.size() == static_cast<size_t>(USER_MAP_NAME_LEN));
        FUZZ_CHECK(name.find('\0') == std::string::npos && fuzz::free_of_control_bytes(name));
    }

    const std::string sizes = record_of(bytes, USER_MAP_SIZE_RECORD);
    for (int entry = 0; entry <= MAP_LIST_MAX + 1; ++entry) {
        const std::string bits = record_of(bytes, user_map_bits_record(entry)) + record_of(bytes, user_map_bits_record(entry) + 1);
        const auto decoded = decode_user_map(sizes, bits, entry);
        if (const auto* refusal = std::get_if<UserMapRefusal>(&decoded)) {
            FUZZ_CHECK(!refusal->reason.empty() && fuzz::free_of_control_bytes(refusal->reason));
            continue;
        }
        FUZZ_CHECK(entry >= 2 && entry <= MAP_LIST_MAX);
        const UserMap& map = std::get<UserMap>(decoded);
        FUZZ_CHECK(map.size >= GRID_MIN_SIZE && map.size <= GRID_MAX_SIZE);
        FUZZ_CHECK(map.square.size() == map.size);
        // Saved and loaded again, the map keeps every cell.
        std::string saved_sizes(USER_MAP_RECORD_LEN, '\0');
        saved_sizes[static_cast<size_t>(entry - 1)] = static_cast<char>(map.size);
        const std::string field = user_map_bits_field(map.square);
        FUZZ_CHECK(field.size() == static_cast<size_t>(USER_MAP_BITS_LEN));
        const auto again = decode_user_map(saved_sizes, field, entry);
        FUZZ_CHECK(std::holds_alternative<UserMap>(again) && std::get<UserMap>(again).square == map.square);
    }
    return 0;
}
