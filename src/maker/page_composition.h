// Everything the puzzle pages need, composed once before any output is written: the clue order and
// numbered clue lines, the clue columns, the answer-key code, the head, title and instruction
// lines, the grid indent and column letters, the answer hints and the line budget of a page.
#pragma once

#include <cstdint>
#include <string>

#include "maker/maker_state.h"

namespace lm {

constexpr int PAGE_TEXT_WIDTH = 79;
constexpr int WORD_ANSWER_BLANK = 20;
constexpr int POSITION_ANSWER_BLANK = 4;

// The page setup every printed page follows when the stored one is unusable.
constexpr int16_t DEFAULT_TOP_MARGIN = 3;
constexpr int16_t DEFAULT_PRINTED_LINES = 60;
constexpr int16_t DEFAULT_BOTTOM_MARGIN = 3;

// Three blanks and 72 dashes: the rule under the title and under the instructions.
std::string rule_line();

struct PageComposition {
    int16_t answer_blank_width = 0;  // 20, 4 or 0 underscores before each clue line's number
    int16_t clue_width = 0;          // length of the longest clue line
    int16_t clue_columns = 1;
    int16_t clue_rows = 0;           // rows of the clue block when all clues are in one block
    std::string answer_key_code;     // "KEY " + 2 letters + 1 digit; empty when ungraded
    int16_t header_line_count = 2;
    std::string head_line;
    std::string title_line;
    int16_t instruction_block_lines = 0;  // instruction lines + the rule under them, or 0
    std::string grid_indent;              // the row labels are written into it as rows go out
    int16_t grid_indent_width = 0;
    std::string column_letters;
    int16_t letters_block_lines = 0;
    std::string answer_hint_1;
    std::string answer_hint_2;
    int16_t answer_hint_lines = 1;
    int16_t grid_block_lines = 0;
    int16_t clue_spacing = 1;  // output lines per clue row
    int16_t clue_block_lines = 0;
    float page_total = 0;        // lines of the first page by the budget
    int16_t clues_overflow = 0;  // 1: the clues go on continuation pages
    std::string page_break_rule;
};

// A printer setup outside top 0-3, 51-66 lines, bottom 0-3 would give pages that run off the
// paper or never fill; such a setup is replaced by 3, 60, 3.
void use_sound_page_setup(MakerState& maker);

// The clue number as it stands before a clue: right-aligned with its sign place, then ". "
// ("  3. ", " 12. ").
std::string clue_number_field(int number);

// Composes the pages from the options, the instructions, the names and the working state. Rewrites
// each entry_clue into its clue line, fills clue_order and the wrapped instructions, trims the
// course and puzzle names in place, and for the screen sets the listing's screen up.
void compose_pages(ProgramState& state, MakerState& maker, PageComposition& page);

}  // namespace lm
