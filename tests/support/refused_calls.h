// Faults a test cannot make otherwise: a system call of the process that fails, every time, with a
// chosen error, without being made. A filter on the process's system calls cannot be lifted, so
// only a child process takes one (exit_status_in_child, exit_status_as).
#pragma once

#include <cstdint>
#include <optional>

namespace lm::test {

// Which calls of that number fail: those whose argument `index` (from 0) has any of `bits` set in
// its low 32 bits.
struct CallArgument {
    int index = 0;
    uint32_t bits = 0;
};

// From now on, system call `number` (__NR_...) fails with `error`, every call or only those that
// match `argument`. False when the filter could not be set.
bool refuse_calls(long number, int error, std::optional<CallArgument> argument = std::nullopt);

}  // namespace lm::test
