/*
 * A bounded first-in, first-out store of keys that feeds the machine's queue oldest first.
 */
#include "console/front/pending_keys.h"

#include "console/machine.h"

namespace lm {

void PendingKeys::add(std::string key) {
    if (keys_.size() < LIMIT) keys_.push_back(std::move(key));
}

void PendingKeys::add_all(PendingKeys& later) {
    for (std::string& key : later.keys_) add(std::move(key));
    later.clear();
}

size_t PendingKeys::hand_over(Machine& machine) {
    size_t moved = 0;
    // A key is popped only after the machine accepts it, so a refused key stays first for the next
    // call.
    while (!keys_.empty() && machine.push_key(keys_.front())) {
        keys_.pop_front();
        ++moved;
    }
    return moved;
}

}  // namespace lm
