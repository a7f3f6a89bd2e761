// Keys that arrived while the machine's key queue was full. The PC's keyboard buffer holds 15
// keys, and a paste or a fast typist brings more than that at once: the real front ends keep the
// rest here, in the order they came, and hand them over as the program reads its queue empty, so
// no typed key is lost.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace lm {

class Machine;

class PendingKeys {
public:
    // A bound, so that a flood of input (a huge paste, a stuck key repeating) cannot eat the
    // memory: far more keys than the whole word list takes to type.
    static constexpr size_t LIMIT = 65536;

    // Keeps the key after those already waiting; beyond LIMIT the key is dropped.
    void add(std::string key);
    // Keeps every key of `later` after those already waiting (beyond LIMIT they are dropped), and
    // empties `later`.
    void add_all(PendingKeys& later);
    // Moves the oldest keys into the machine's queue while it has room; returns how many moved.
    size_t hand_over(Machine& machine);

    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }

private:
    std::deque<std::string> keys_;
};

}  // namespace lm
