// The pieces of a puzzle page: margins, header, instructions, the grid with its column letters,
// row labels and answer hints, and the numbered clues in columns. Every destination gets the same
// text; only the channel, the blank-line text and the web page's exceptions differ.
#pragma once

#include "maker/output_channels.h"

namespace lm {

// The top margin (nothing on a web page); sets blank_line for the destination.
void print_top_margin(PageContext& context);
void print_bottom_margin(PageContext& context);
// The head line and a blank line when graded, the title and the rule (nothing on a web page).
void print_page_header(PageContext& context);
// The wrapped instructions and the rule under them, when there are instructions.
void print_instructions_block(PageContext& context);
// Column letters (by position), the grid rows, a blank line and the answer hints.
void print_grid_block(PageContext& context);
// Clues first_clue onwards, block_clue_count of them, in columns running downwards; for the web
// form the form itself. A web page's closing tags follow the last block.
void print_clue_block(PageContext& context);

// Page start: the top margin, then the line count starts again.
void start_page(PageContext& context);
// Page end: blank lines up to the printed lines (not on a web page), the bottom margin, and on the
// screen the page-break rule.
void end_page(PageContext& context);
// `count` counted blank lines (none for 0 or less).
void write_blank_lines(PageContext& context, int count);

}  // namespace lm
