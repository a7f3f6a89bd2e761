// A fuzz target for the test of fuzz_test.sh itself: it crashes on one input only, one that the
// fuzzer's own search cannot build from a comparison it sees (it compares a hash of the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr uint32_t fnv1a(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// The test writes this text as a regression input.
constexpr uint32_t CRASHING_INPUT_HASH = fnv1a("the input that crashes the runner probe\n");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fnv1a(std::string_view(reinterpret_cast<const char*>(data), size)) == CRASHING_INPUT_HASH) std::abort();
    return 0;
}
