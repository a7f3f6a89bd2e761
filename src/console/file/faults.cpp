/*
 * Counts each file operation by kind and fails the one a plan makes due, and with lasting every
 * later one; counts run on across plans.
 */
#include "console/file/faults.h"

namespace lm {

void FileFaults::plan(FileOperation operation, long nth, int error, bool lasting) {
    // due_at is the count now plus nth: with 3 opens counted and nth 1, the fourth, the next,
    // fails. nth below 1 or error 0 plans nothing.
    plans_[index(operation)] = {nth >= 1 && error != 0, counts_[index(operation)] + nth, error, lasting};
}

void FileFaults::clear() { plans_ = {}; }

int FileFaults::check(FileOperation operation) {
    const long number = ++counts_[index(operation)];
    const Plan& plan = plans_[index(operation)];
    if (!plan.planned) return 0;
    if (number < plan.due_at || (number > plan.due_at && !plan.lasting)) return 0;
    ++injected_;
    return plan.error;
}

}  // namespace lm
