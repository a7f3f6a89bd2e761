// What a fuzz target asserts about a reader's results: a broken promise stops the run like a crash,
// so the fuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition);      \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace lm::fuzz {

// Whether text holds no control byte 1 to 31 (what a damaged file must never put on the screen).
inline bool free_of_control_bytes(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 1 && c < 32) return false;
    return true;
}

}  // namespace lm::fuzz
