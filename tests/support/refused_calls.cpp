#include "support/refused_calls.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <cstddef>
#include <vector>

namespace lm::test {

bool refuse_calls(long number, int error, std::optional<CallArgument> argument) {
    const auto refuse = static_cast<uint32_t>(SECCOMP_RET_ERRNO | (static_cast<uint32_t>(error) & SECCOMP_RET_DATA));
    // Each jump skips to the "allow" at the end when the call is not one to refuse.
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(number), 0, static_cast<uint8_t>(argument ? 3 : 1)),
    };
    if (argument) {
        const auto offset = static_cast<uint32_t>(offsetof(seccomp_data, args) + argument->index * sizeof(uint64_t));
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset));  // the low half, on a little-endian machine
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, argument->bits, 0, 1));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace lm::test
