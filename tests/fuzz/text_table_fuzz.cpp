// The text table's item reader: any block read through as texts, or as numbers, from its start.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "fuzz_check.h"
#include "kit/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    // Each item must move the position forward or this loop would not end; the check below stops
    // the run if one does not.
    for (uint32_t position = 0; position < block.size();) {
        const TextItem item = decode_text_item(block, position);
        FUZZ_CHECK(item.next > position && item.next <= block.size());
        // The text holds at most as many bytes as the item consumed.
        FUZZ_CHECK(item.text.size() < item.next - position + 1);
        position = item.next;
    }
    // Reads the same block again from its start, this time taking every item as a number.
    for (uint32_t position = 0; position < block.size();) {
        const NumberItem item = decode_number_item(block, position);
        FUZZ_CHECK(item.next > position && item.next <= block.size());
        FUZZ_CHECK(item.error == 0 || item.error == ERR_SYNTAX || item.error == ERR_OVERFLOW);
        // The value must not be negative, and it must be 0 whenever an error is set.
        FUZZ_CHECK(item.value >= 0 && (item.error == 0 || item.value == 0));
        position = item.next;
    }
    return 0;
}
