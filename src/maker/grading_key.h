// The grading key: the percentage score for every number of wrong answers, in five columns.
#pragma once

#include "maker/output_channels.h"

namespace lm {

// Lines the grading key takes for that many clues (none for a puzzle without clues).
int grading_height(int word_count);

// The score for `wrong` wrong answers out of `questions`, in whole per cent, halves rounded up.
int grading_percent(int questions, int wrong);

// Writes the block: an empty line, the caption, the points line and the table.
void print_grading_block(PageContext& context);

}  // namespace lm
