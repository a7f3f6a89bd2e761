// The older version's file (.OPF): the 42 entries of any bytes, each two 17-character texts with no
// byte that would move the cursor or clear the screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/old_file_import.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int entry = 1; entry <= OLD_ENTRY_COUNT; ++entry) {
        const WordLine line = old_file_entry(bytes, entry);
        FUZZ_CHECK(line[0].size() == static_cast<size_t>(OLD_RECORD_LENGTH));
        FUZZ_CHECK(line[1].empty() || line[1].size() == static_cast<size_t>(OLD_RECORD_LENGTH));
        FUZZ_CHECK(line[0].find('\0') == std::string::npos && line[1].find('\0') == std::string::npos);
        FUZZ_CHECK(fuzz::free_of_control_bytes(line[0]) && fuzz::free_of_control_bytes(line[1]));
    }
    return 0;
}
