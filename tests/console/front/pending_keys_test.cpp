/*
 * Checks PendingKeys, the front end's overflow buffer for keys. add appends up to LIMIT, and
 * hand_over moves into the Machine's queue only as many keys as it has room for under
 * KEY_QUEUE_LIMIT. add_all appends another buffer's keys and empties that buffer. Every test runs
 * a Machine over a HeadlessFrontEnd and reads the keys back with read_everything, so that order
 * and completeness are checked from the program's side.
 */
#include <gtest/gtest.h>

#include "console/front/headless.h"
#include "console/front/pending_keys.h"
#include "console/keys.h"
#include "console/machine.h"

namespace lm {
namespace {

// The program's side: reads its queue empty, and each time it finds it empty the front end hands
// over what it holds, as the real front ends do at every empty poll.
std::vector<std::string> read_everything(Machine& machine, PendingKeys& pending) {
    std::vector<std::string> read;
    // The first hand-over fills the queue before anything is read; without it the loop would find
    // the queue empty and end.
    pending.hand_over(machine);
    while (machine.pending_keys() > 0) {
        // At no point may a hand-over push the queue past its bound.
        EXPECT_LE(machine.pending_keys(), Machine::KEY_QUEUE_LIMIT);
        read.push_back(machine.inkey());
        // Refilling only when the queue runs empty mirrors the front ends, so the test exercises
        // the same stepwise refills a long paste goes through.
        if (machine.pending_keys() == 0) pending.hand_over(machine);
    }
    return read;
}

// One key per character, all of them plain; extended keys are covered separately.
std::vector<std::string> keys_of(const std::string& text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
}

TEST(PendingKeys, APasteLongerThanTheQueueArrivesWholeAndInOrder) {
    const std::string clue = "Gives us milk to drink";
    for (const std::string& pasted : {std::string("a"), clue.substr(0, 15), clue.substr(0, 16), clue,
                                      std::string(200, 'x') + clue}) {
        SCOPED_TRACE(pasted.size());
        HeadlessFrontEnd front;
        Machine machine(front);
        PendingKeys pending;
        for (const std::string& key : keys_of(pasted)) pending.add(key);
        pending.hand_over(machine);
        // The first hand-over fills the queue up to the bound; whatever did not fit must stay in
        // the buffer, as the next check counts.
        EXPECT_EQ(machine.pending_keys(), std::min(pasted.size(), Machine::KEY_QUEUE_LIMIT));
        EXPECT_EQ(pending.size(), pasted.size() - machine.pending_keys());
        EXPECT_EQ(read_everything(machine, pending), keys_of(pasted));
        EXPECT_TRUE(pending.empty());
    }
}

TEST(PendingKeys, HandsOverOnlyWhatTheQueueHasRoomForAndKeepsExtendedKeysWhole) {
    HeadlessFrontEnd front;
    Machine machine(front);
    // Ten keys already queued leave the queue only partly free.
    for (int i = 0; i < 10; ++i) machine.push_key("q");
    PendingKeys pending;
    // An empty buffer hands over nothing, even with room in the queue.
    EXPECT_EQ(pending.hand_over(machine), 0u);
    const std::vector<std::string> typed = {"a", extended_key(72), "\r", extended_key(59), "b", "c", "d"};
    for (const std::string& key : typed) pending.add(key);
    // Five of the seven go in, leaving "c" and "d". Two of the five are extended keys, and they
    // must not be split at the bound.
    EXPECT_EQ(pending.hand_over(machine), 5u);
    EXPECT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.hand_over(machine), 0u) << "a full queue takes nothing more";
    std::vector<std::string> read = read_everything(machine, pending);
    std::vector<std::string> expected(10, "q");
    expected.insert(expected.end(), typed.begin(), typed.end());
    EXPECT_EQ(read, expected);
}

// Keys added past LIMIT are dropped, so the size stays at LIMIT; clear then empties the buffer.
TEST(PendingKeys, AFloodStopsAtTheLimit) {
    PendingKeys pending;
    for (size_t i = 0; i < PendingKeys::LIMIT + 10; ++i) pending.add("z");
    EXPECT_EQ(pending.size(), PendingKeys::LIMIT);
    pending.clear();
    EXPECT_TRUE(pending.empty());
}

// The keys the window holds back behind a close request join the others after them, in their order,
// within the same bound.
TEST(PendingKeys, KeysHeldElsewhereFollowThoseWaiting) {
    HeadlessFrontEnd front;
    Machine machine(front);
    PendingKeys pending, later;
    for (const std::string& key : keys_of("DOG")) pending.add(key);
    for (const std::string& key : keys_of("XYZ")) later.add(key);
    pending.add_all(later);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(read_everything(machine, pending), keys_of("DOGXYZ"));

    // With LIMIT - 1 keys waiting, only "X" fits. The source buffer is still emptied, so "Y" and
    // "Z" are dropped, not left behind.
    for (size_t i = 0; i + 1 < PendingKeys::LIMIT; ++i) pending.add("z");
    for (const std::string& key : keys_of("XYZ")) later.add(key);
    pending.add_all(later);
    EXPECT_EQ(pending.size(), PendingKeys::LIMIT);
    EXPECT_TRUE(later.empty());
}

}  // namespace
}  // namespace lm
