// The terminal's input parser: any bytes a terminal may send, in any split and with pauses between
// them, give only whole PC keys, and pauses past the timeout resolve whatever is held.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/front/terminal_input.h"
#include "fuzz_check.h"

namespace {

void take_keys(lm::TerminalInputParser& parser) {
    while (parser.has_key()) {
        const std::string key = parser.take_key();
        FUZZ_CHECK(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lm::TerminalInputParser parser;
    // The first byte of each pair says what happens before the second is fed: a pause (of up to
    // a quarter second) when its top bit is set, else nothing.
    for (size_t i = 0; i + 1 < size; i += 2) {
        if (data[i] & 0x80) {
            parser.time_passed((data[i] & 0x7F) / 512.0);
            take_keys(parser);
        }
        parser.feed(data[i + 1]);
        FUZZ_CHECK(!parser.holding() || parser.time_to_timeout() > 0);
        take_keys(parser);
    }
    // Each timeout resolves at least the byte that began the held sequence.
    for (size_t pauses = 0; parser.holding(); ++pauses) {
        FUZZ_CHECK(pauses <= lm::TerminalInputParser::MAX_SEQUENCE);
        parser.time_passed(lm::TerminalInputParser::ESCAPE_TIMEOUT);
        take_keys(parser);
    }
    return 0;
}
