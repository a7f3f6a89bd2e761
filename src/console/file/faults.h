// Faults injected into the console's files, for tests: the n-th open, read, write, close or
// removal fails with a chosen error (a full disk is a write that fails with "Disk full" from then
// on). Every file operation of the file layer asks whether a fault of its kind is due, the
// whole-file reads and replacements as well as the numbered files; by default none is.
#pragma once

#include <array>
#include <cstddef>

namespace lm {

enum class FileOperation { Open, Read, Write, Close, Remove };
constexpr int FILE_OPERATION_KINDS = 5;

class FileFaults {
public:
    // The n-th operation of that kind from now on (1 = the next one) fails with `error`; with
    // `lasting`, every later one of that kind fails too (a disk that stays full). It replaces the
    // plan for that kind only: faults of different kinds can be due together.
    void plan(FileOperation operation, long nth, int error, bool lasting = false);
    // No fault planned any more; the counts go on.
    void clear();
    // Counts one operation; the error it must fail with, or 0 when it goes ahead.
    int check(FileOperation operation);

    // Random-access files open as if the user might only read them (a file made read-only, which
    // the tests cannot make when they run with every permission).
    void open_read_only(bool on) { read_only_ = on; }
    bool opens_read_only() const { return read_only_; }

    long count(FileOperation operation) const { return counts_[index(operation)]; }
    long injected() const { return injected_; }

private:
    static std::size_t index(FileOperation operation) { return static_cast<std::size_t>(operation); }

    struct Plan {
        bool planned = false;
        long due_at = 0;  // the count at which the fault is due
        int error = 0;
        bool lasting = false;
    };

    std::array<long, FILE_OPERATION_KINDS> counts_{};
    std::array<Plan, FILE_OPERATION_KINDS> plans_{};
    long injected_ = 0;
    bool read_only_ = false;
};

}  // namespace lm
