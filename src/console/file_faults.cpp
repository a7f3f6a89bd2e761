/*
 * Counts every file operation by kind and, once planned, fails the nth one of that kind from now
 * with the planned error.
 */
#include "console/file_faults.h"

namespace lm {

void FileFaults::plan(FileOperation operation, long nth, int error, bool lasting) {
    planned_ = nth >= 1 && error != 0;
    operation_ = operation;
    due_at_ = counts_[index(operation)] + nth;
    error_ = error;
    lasting_ = lasting;
}

void FileFaults::clear() { planned_ = false; }

int FileFaults::check(FileOperation operation) {
    const long number = ++counts_[index(operation)];
    if (!planned_ || operation != operation_) return 0;
    // A lasting fault also fails every later call.
    if (number < due_at_ || (number > due_at_ && !lasting_)) return 0;
    ++injected_;
    return error_;
}

}  // namespace lm
