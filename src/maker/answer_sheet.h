// The pages the teacher needs for grading, written once after the copies of the puzzle: the
// student answer sheet, the answer key with the grading key, or the web form's answer data.
#pragma once

#include "maker/output_channels.h"

namespace lm {

// Rows per column of the answer sheet and key: the clues in three columns, rounded up.
int answer_rows(int word_count);

// The once-only pages. A web page of the second kind goes on as plain text after its closing tags.
void write_answer_pages(PageContext& context);

}  // namespace lm
