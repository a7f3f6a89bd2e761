// The listing file ("FILENAME.XQZ"): any bytes read item by item with the text input rules and
// taken by the listing, in both modes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/text_input.h"
#include "files/file_listing.h"
#include "fuzz_check.h"

namespace {

void decode(const std::string& bytes, const std::string& extension) {
    std::string drive_prefix;
    std::vector<std::string> names(lm::MAX_FILE_NAMES);
    int16_t count = 0;
    lm::ListingDecoder decoder(drive_prefix, names, count, extension);
    lm::TextBytes in(bytes);
    size_t items = 0;
    while (!lm::text_at_end(in)) {
        decoder.take(lm::text_read_item(in));
        FUZZ_CHECK(++items <= bytes.size());  // every item moves on by at least one byte
    }
    FUZZ_CHECK(count >= 0 && count <= lm::MAX_FILE_NAMES);
    FUZZ_CHECK(names.size() == static_cast<size_t>(lm::MAX_FILE_NAMES));
    FUZZ_CHECK(drive_prefix.size() <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    decode(bytes, "PZF");
    decode(bytes, "OPF");
    return 0;
}
