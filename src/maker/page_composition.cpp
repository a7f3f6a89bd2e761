/*
 * Works out, once and before any output, every line and count a puzzle page needs, storing them in
 * PageComposition and rewriting parts of MakerState and ProgramState in place. compose_pages runs
 * the steps in an order the data requires: clue_order exists before the clue lines are numbered
 * from it, the widest clue line is known before the columns are laid out, the key code is drawn
 * before the title that ends with it, and every block's line count is set before the budget adds
 * them up.
 */
#include "maker/page_composition.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/text_util.h"
#include "maker/word_preparation.h"

namespace lm {
namespace {

constexpr int RULE_INDENT = 3;
constexpr int RULE_DASHES = 72;
constexpr int CLUE_NUMBER_FIELD_WIDTH = 5;
constexpr int PAGE_COLUMNS = 80;
// A clue line this long or longer (with the 2 columns of room around it) takes a row of its own.
constexpr int ONE_COLUMN_FROM = 41;
constexpr size_t NAME_GAP = 15;
constexpr int ROW_LABEL_ROOM = 3;
// 34 double lines on each side of the 12-character " Page Break " make an 80-column rule.
constexpr int PAGE_BREAK_SIDE = 34;

// 4 + 49 + 5 + 7 + 6 + 6 = 77 columns: the head line of a graded puzzle answered on the page.
const std::string WORKSHEET_HEAD_LINE =
    "NAME" + std::string(49, '_') + " DATE" + std::string(7, '_') + " CLASS" + std::string(6, '_');
const std::string ANSWER_SHEET_WARNING =
    std::string(12, ' ') + "Write answers on answer sheet, DO NOT write on this page!";
const std::string POSITION_HINT_1 = std::string(18, ' ') + "Print the LOCATION of the first letter of";
const std::string POSITION_HINT_2 = std::string(21, ' ') + "each hidden word on the answer line.";
const std::string WORD_HINT = std::string(19, ' ') + "Print the hidden word on the answer line.";

// All three values must be in range together; one bad value makes use_sound_page_setup replace all
// three.
bool setup_in_range(const MakerState& maker) {
    return maker.top_margin >= 0 && maker.top_margin <= TOP_MARGIN_MAX &&
           maker.printed_lines >= PRINTED_LINES_MIN && maker.printed_lines <= PRINTED_LINES_MAX &&
           maker.bottom_margin >= 0 && maker.bottom_margin <= BOTTOM_MARGIN_MAX;
}

// The listing on the screen is white on brown (grey on black in black and white), over the whole
// screen of 25 rows.
void set_up_listing_screen(const SharedState& state) {
    screen_width(25);
    use_colors(state, 15, 6);
    screen_view_print();
    screen_cls();
}

// clue_order[k] is the entry printed as clue k, counted from 1. It starts as the identity and is
// sorted by clue text only when alphabetizing is on; sort_count and sort_mode tell sort_entries
// what to sort.
void order_clues(const ProgramState& state, MakerState& maker) {
    maker.sort_count = maker.word_count;
    for (int i = 1; i <= maker.word_count; ++i) maker.clue_order[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    if (state.puzzle_options[OPTION_ALPHABETIZE_CLUES] == setting::YES) {
        maker.sort_mode = SORT_BY_CLUE;
        sort_entries(maker);
    }
}

// A separate answer sheet wins over the grading mode, giving 0 even when graded; ungraded also
// gives 0.
int16_t answer_blank_width(const PuzzleOptions& options) {
    if (options[OPTION_ANSWER_SHEET] == setting::YES) return 0;
    if (options[OPTION_GRADE] == setting::GRADE_WORD) return WORD_ANSWER_BLANK;
    if (options[OPTION_GRADE] == setting::GRADE_POSITION) return POSITION_ANSWER_BLANK;
    return 0;
}

void write_clue_lines(const ProgramState& state, MakerState& maker, PageComposition& page) {
    page.answer_blank_width = answer_blank_width(state.puzzle_options);
    const std::string blank(static_cast<size_t>(page.answer_blank_width), '_');
    std::array<int, MAX_WORDS + 1> number_of_entry{};
    // Inverts clue_order so each entry gets its clue number: with clue_order 3, 1, 2, entry 3 is
    // numbered 1, entry 1 is 2 and entry 2 is 3.
    for (int k = 1; k <= maker.word_count; ++k) number_of_entry[static_cast<size_t>(maker.clue_order[static_cast<size_t>(k)])] = k;
    page.clue_width = 0;
    for (int e = 1; e <= maker.word_count; ++e) {
        std::string& clue = maker.puzzle_entries[static_cast<size_t>(e)].entry_clue;
        // Prepends to the stored clue, so this must run once per composition; a second run would
        // add the blank and number again.
        clue = blank + clue_number_field(number_of_entry[static_cast<size_t>(e)]) + clue;
        page.clue_width = std::max(page.clue_width, static_cast<int16_t>(clue.size()));
    }
}

void lay_out_clue_columns(const MakerState& maker, PageComposition& page) {
    // Each column takes the widest line plus 2. Example: width 18 gives 80 / 20 = 4 columns, and
    // 10 clues fill ceil(10 / 4) = 3 rows. From width 39 on, one clue per row.
    if (page.clue_width + 2 < ONE_COLUMN_FROM) {
        page.clue_columns = static_cast<int16_t>(PAGE_COLUMNS / (page.clue_width + 2));
        page.clue_rows = static_cast<int16_t>((maker.word_count + page.clue_columns - 1) / page.clue_columns);
    } else {
        page.clue_columns = 1;
        page.clue_rows = maker.word_count;
    }
}

// A character of code r * span + first, r drawn from the generator, rounded half to even.
char drawn_character(int span, int first) {
    const double r = rnd_next();
    return static_cast<char>(std::nearbyint(r * span + first));
}

// Ungraded pages have just the title and rule; graded ones add the head line and a blank above
// them, the 4 lines print_page_header writes.
void compose_head(const PuzzleOptions& options, PageComposition& page) {
    if (options[OPTION_GRADE] == setting::NO) {
        page.header_line_count = 2;
        page.head_line.clear();
        page.answer_key_code.clear();
        return;
    }
    page.header_line_count = 4;
    // The draws are taken digit first, then the second letter, then the first, so reordering these
    // lines changes the code a given generator sequence yields.
    const char digit = drawn_character(8, '1');
    const char second_letter = drawn_character(25, 'A');
    const char first_letter = drawn_character(25, 'A');
    page.answer_key_code = std::string("KEY ") + first_letter + second_letter + digit;
    page.head_line = options[OPTION_ANSWER_SHEET] == setting::NO ? WORKSHEET_HEAD_LINE : ANSWER_SHEET_WARNING;
}

void compose_title(ProgramState& state, PageComposition& page) {
    std::string& course = state.header_names[HEADER_COURSE_NAME];
    std::string& puzzle = state.header_names[HEADER_PUZZLE_NAME];
    course = trim_trailing_blanks(course);
    puzzle = trim_trailing_blanks(puzzle);
    std::string title;
    if (!course.empty()) title = course + std::string(NAME_GAP, ' ');
    if (!puzzle.empty()) title += puzzle + std::string(NAME_GAP, ' ');
    title = trim_trailing_blanks(title + page.answer_key_code);
    // Centred in the 79 text columns, never with a negative lead. Example: "BIO", "CELLS" and "KEY
    // AB3" give 3 + 15 + 5 + 15 + 7 = 45 characters and a lead of (79 - 45) / 2 = 17.
    const int lead = std::max(0, (PAGE_TEXT_WIDTH - static_cast<int>(title.size())) / 2);
    page.title_line = std::string(static_cast<size_t>(lead), ' ') + title;
}

void compose_instructions(const ProgramState& state, MakerState& maker, PageComposition& page) {
    page.instruction_block_lines = 0;
    const std::string& instructions = state.instruction_sets[CURRENT_INSTRUCTION_SET];
    // Leaves the block at 0 lines when printing is off or the instruction set is blank;
    // maker.instruction_lines then stays as it was.
    if (state.puzzle_options[OPTION_PRINT_INSTRUCTIONS] != setting::YES || is_blank_text(instructions)) return;
    maker.instruction_lines = InstructionLines{};
    int16_t count = 0;
    wrap_instructions(instructions, maker.instruction_lines, count);
    page.instruction_block_lines = static_cast<int16_t>(count + 1);
}

// The letter over grid column c: A to Z, then a to m.
char column_letter(int c) { return static_cast<char>(c <= 26 ? c + 64 : c + 70); }

void compose_grid_lines(const PuzzleOptions& options, const MakerState& maker, PageComposition& page) {
    const bool by_position = options[OPTION_GRADE] == setting::GRADE_POSITION;
    // Each cell takes 2 columns, so this centres the grid: width 15 gives (81 - 30) / 2 = 25
    // blanks.
    int indent = (81 - 2 * maker.grid_width) / 2;
    // Position grading writes row labels into the indent, so a narrower indent becomes 2; at width
    // 39 the centring gives 1.
    if (by_position && indent < ROW_LABEL_ROOM) indent = 2;
    page.grid_indent = std::string(static_cast<size_t>(std::max(indent, 0)), ' ');
    page.grid_indent_width = static_cast<int16_t>(page.grid_indent.size());

    page.answer_hint_lines = 1;
    page.letters_block_lines = 0;
    page.column_letters.clear();
    page.answer_hint_1.clear();
    page.answer_hint_2.clear();
    if (by_position) {
        page.answer_hint_lines = 3;
        page.letters_block_lines = 2;
        page.column_letters = page.grid_indent;
        for (int c = 1; c <= maker.grid_width; ++c) {
            // At the largest size the first cell gets no leading blank; grid_row_text skips the
            // same blank, keeping each letter over its column.
            if (!(c == 1 && maker.grid_width == MAX_GRID_SIZE)) page.column_letters += ' ';
            page.column_letters += column_letter(c);
        }
        page.answer_hint_1 = POSITION_HINT_1;
        page.answer_hint_2 = POSITION_HINT_2;
    } else if (options[OPTION_GRADE] == setting::GRADE_WORD) {
        page.answer_hint_lines = 2;
        page.answer_hint_1 = WORD_HINT;
    }
}

void compose_budget(const PuzzleOptions& options, const MakerState& maker, PageComposition& page) {
    page.grid_block_lines = static_cast<int16_t>(maker.grid_height + 1);
    const bool answered_on_page = options[OPTION_GRADE] != setting::NO && options[OPTION_ANSWER_SHEET] == setting::NO;
    // Answers on the page put a blank line above each clue row, so each row costs 2 lines.
    page.clue_spacing = answered_on_page ? 2 : 1;
    page.clue_block_lines = static_cast<int16_t>(page.clue_spacing * page.clue_rows);
    page.page_total = static_cast<float>(page.header_line_count + page.instruction_block_lines +
                                         page.letters_block_lines + page.grid_block_lines +
                                         page.answer_hint_lines + page.clue_block_lines);
    page.clues_overflow = 0;
    // When the whole page would pass the printed lines, the clues go to continuation pages and
    // leave the first page's total. Example: 4 header, 2 letters, 16 grid, 3 hint and 20 clue
    // lines make 45, which fits 60.
    if (page.page_total > maker.printed_lines) {
        page.clues_overflow = 1;
        page.page_total -= static_cast<float>(page.clue_block_lines);
    }
}

std::string page_break_rule() {
    const std::string side(PAGE_BREAK_SIDE, DOUBLE_HORIZONTAL);
    return side + " Page Break " + side;
}

}  // namespace

std::string rule_line() { return std::string(RULE_INDENT, ' ') + std::string(RULE_DASHES, '-'); }

void use_sound_page_setup(MakerState& maker) {
    if (setup_in_range(maker)) return;
    maker.top_margin = DEFAULT_TOP_MARGIN;
    maker.printed_lines = DEFAULT_PRINTED_LINES;
    maker.bottom_margin = DEFAULT_BOTTOM_MARGIN;
}

std::string clue_number_field(int number) {
    return right_aligned(" " + std::to_string(number) + ". ", CLUE_NUMBER_FIELD_WIDTH);
}

void compose_pages(ProgramState& state, MakerState& maker, PageComposition& page) {
    const PuzzleOptions& options = state.puzzle_options;
    if (options[OPTION_SEND_TO] == setting::TO_SCREEN) set_up_listing_screen(state);
    order_clues(state, maker);
    write_clue_lines(state, maker, page);
    lay_out_clue_columns(maker, page);
    compose_head(options, page);
    compose_title(state, page);
    compose_instructions(state, maker, page);
    compose_grid_lines(options, maker, page);
    compose_budget(options, maker, page);
    page.page_break_rule = page_break_rule();
}

}  // namespace lm
