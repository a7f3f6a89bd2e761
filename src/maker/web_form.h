// The gradable web page: the form with one answer box per clue and its submit button, and after
// the page the data the teacher's grading script needs (the grid, and per clue its clue, hidden
// word and location).
#pragma once

#include "maker/output_channels.h"

namespace lm {

// Takes the place of the clue rows on the page. Writes the form at its first call only, with
// every clue; an ungraded puzzle becomes graded by location from here on.
void write_web_form(PageContext& context);

// Takes the place of the answer sheet and key: the grid block and the answers, for the script.
void write_cgi_answer_data(PageContext& context);

}  // namespace lm
