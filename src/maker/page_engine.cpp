/*
 * Writes the parts of a puzzle page through the context's OutputChannel, using the lines
 * PageComposition prepared. A page opens with start_page, whose top margin also sets the
 * blank-line text later parts write, and closes with end_page, which pads the counted body lines
 * up to printed_lines. A nonzero html_kind drops margins, header, padding and hints.
 * print_grid_block writes row labels into page.grid_indent as it goes, so the composed indent
 * changes while the grid prints.
 */
#include "maker/page_engine.h"

#include <algorithm>

#include "kit/text_util.h"
#include "maker/web_form.h"

namespace lm {
namespace {

// On the screen a blank line shows as a dot; other destinations get an empty line.
const std::string SCREEN_BLANK_LINE = ".";
const std::string WEB_PAGE_CLOSING = "</PRE></BODY></HTML>";
// Grids wider than this put the row label right before the first cell.
constexpr int NEAR_LABEL_FROM_SIZE = 35;
constexpr int NEAR_LABEL_OFFSET = 1;
constexpr int FAR_LABEL_OFFSET = 5;
// Row numbers are right-aligned to 3 and the first character dropped, keeping the last two: 7
// gives " 7", 12 gives "12".
constexpr size_t ROW_LABEL_WIDTH = 3;

void set_blank_line(PageContext& context) {
    context.out.blank_line = context.option(OPTION_SEND_TO) == setting::TO_SCREEN ? SCREEN_BLANK_LINE : std::string();
}

void print_margin(PageContext& context, int lines) {
    if (context.maker.html_kind != 0) return;
    set_blank_line(context);
    write_blank_lines(context, lines);
}

// Writes the last two characters of the row number into the indent before the row. The label
// stands k columns before the indent's end; where that would reach in front of the line, the
// label starts in column 1 and the indent grows to hold it, so no digit is lost.
void label_row(PageContext& context, int row) {
    PageComposition& page = context.page;
    // Example: a grid of size 15 with a 25-blank indent has its label in columns 20 and 21; at
    // size 39 the indent of 2 holds the label in columns 1 and 2.
    const int offset = context.maker.grid_size >= NEAR_LABEL_FROM_SIZE ? NEAR_LABEL_OFFSET : FAR_LABEL_OFFSET;
    const int first_column = std::max(1, page.grid_indent_width - offset);
    const std::string label = right_aligned(std::to_string(row), ROW_LABEL_WIDTH).substr(1);
    const size_t start = static_cast<size_t>(first_column - 1);
    if (page.grid_indent.size() < start + label.size()) page.grid_indent.resize(start + label.size(), ' ');
    page.grid_indent.replace(start, label.size(), label);
}

std::string grid_row_text(const PageContext& context, int row) {
    const MakerState& maker = context.maker;
    std::string text = context.page.grid_indent;
    for (int c = 1; c <= maker.grid_width; ++c) {
        // Must skip the same blank as the column letters in compose_grid_lines, or the letters
        // stop lining up with the cells.
        if (!(c == 1 && maker.grid_width == MAX_GRID_SIZE)) text += ' ';
        const char cell = maker.cell(row, c);
        text += cell == BLOCKED_CELL ? ' ' : cell;
    }
    return text;
}

const std::string& clue_line(const PageContext& context, int number) {
    const int entry = context.maker.clue_order[static_cast<size_t>(number)];
    return context.maker.puzzle_entries[static_cast<size_t>(entry)].entry_clue;
}

// Copies a clue line into the row from text column `column`; what would fall outside columns 1
// to 79 is dropped (a line placed at column 0 starts in column 1, keeping its first character).
void place_clue(std::string& row_text, int column, const std::string& clue) {
    const size_t start = static_cast<size_t>(std::max(column, 1) - 1);
    if (start >= row_text.size()) return;
    const size_t room = row_text.size() - start;
    row_text.replace(start, std::min(room, clue.size()), clue.substr(0, room));
}

bool last_clue_block(const PageContext& context) {
    // True once the block reaches past the last clue: with 20 words, first 11 and 10 in the block
    // give 21 > 20.
    return context.first_clue + context.block_clue_count > context.maker.word_count;
}

}  // namespace

void write_blank_lines(PageContext& context, int count) {
    for (int i = 0; i < count; ++i) context.out.line(context.out.blank_line);
}

void print_top_margin(PageContext& context) { print_margin(context, context.maker.top_margin); }

void print_bottom_margin(PageContext& context) { print_margin(context, context.maker.bottom_margin); }

// The count restarts after the top margin, so only body lines count towards printed_lines.
void start_page(PageContext& context) {
    print_top_margin(context);
    context.out.page_line_count = 0;
}

void end_page(PageContext& context) {
    if (context.maker.html_kind == 0)
        write_blank_lines(context, context.maker.printed_lines - context.out.page_line_count);
    print_bottom_margin(context);
    if (context.out.line_delay > 0) context.out.line(context.page.page_break_rule);
}

void print_page_header(PageContext& context) {
    if (context.maker.html_kind != 0) return;
    OutputChannel& out = context.out;
    if (context.page.header_line_count == 4) {
        out.line(context.page.head_line);
        out.line(out.blank_line);
    }
    out.line(context.page.title_line);
    out.line(rule_line());
}

void print_instructions_block(PageContext& context) {
    const int block_lines = context.page.instruction_block_lines;
    if (block_lines <= 0) return;
    // The counted lines before the last are the wrapped instructions, indented like the rule.
    for (int i = 1; i <= block_lines - 1; ++i)
        context.out.line("   " + context.maker.instruction_lines[static_cast<size_t>(i)]);
    context.out.line(rule_line());
}

void print_grid_block(PageContext& context) {
    const PageComposition& page = context.page;
    OutputChannel& out = context.out;
    if (page.letters_block_lines != 0) {
        out.line(page.column_letters);
        out.line(out.blank_line);
    }
    const bool by_position = context.option(OPTION_GRADE) == setting::GRADE_POSITION;
    for (int row = 1; row <= context.maker.grid_height; ++row) {
        if (by_position) label_row(context, row);
        out.line(grid_row_text(context, row));
    }
    // On a web page the grid ends with one uncounted empty line and no hints.
    if (context.maker.html_kind != 0) {
        out.uncounted_line("");
        return;
    }
    out.line(out.blank_line);
    if (page.answer_hint_lines > 1) out.line(page.answer_hint_1);
    if (page.answer_hint_lines == 3) out.line(page.answer_hint_2);
    if (page.answer_hint_lines > 1) out.line(out.blank_line);
}

void print_clue_block(PageContext& context) {
    if (context.option(OPTION_SEND_TO) == setting::TO_WEB_FORM) {
        write_web_form(context);
        return;
    }
    const PageComposition& page = context.page;
    const int columns = page.clue_columns;
    // The blank room is shared evenly before, between and after the columns. Example: width 18 in
    // 4 columns gives (80 - 72) / 5 = 1, so columns start at 1, 20, 39 and 58.
    const int gap = (80 - page.clue_width * columns) / (columns + 1);
    const int block_rows = (context.block_clue_count + columns - 1) / columns;
    const int last_number = std::min<int>(context.first_clue + context.block_clue_count - 1, context.maker.word_count);
    const bool answered_on_page = context.graded() && context.option(OPTION_ANSWER_SHEET) == setting::NO;
    for (int r = 1; r <= block_rows; ++r) {
        // The blank line before each row is the second line per row the budget counts.
        if (answered_on_page) context.out.line(context.out.blank_line);
        std::string row_text(PAGE_TEXT_WIDTH, ' ');
        for (int c = 0; c < columns; ++c) {
            // Numbers run down each column: 10 clues in 4 columns make 3 rows, row 1 holding clues
            // 1, 4, 7, 10 and row 3 clues 3, 6, 9, with 12 past last_number skipped.
            const int number = context.first_clue + c * block_rows + r - 1;
            if (number <= last_number)
                place_clue(row_text, gap + c * (page.clue_width + gap), clue_line(context, number));
        }
        context.out.line(row_text);
    }
    // The closing tags end the page once, after its last clues; anything after them is plain text.
    if (context.option(OPTION_SEND_TO) == setting::TO_WEB_PAGE && last_clue_block(context))
        context.out.markup(WEB_PAGE_CLOSING);
}

}  // namespace lm
