/*
 * Writes the grading pages that follow the puzzle copies: a student answer sheet of numbered blank
 * lines and an answer key of numbered answers, both in three columns. Clue numbers run down each
 * column, so with r rows column j holds clues j·r+1 to j·r+r. The key's grading block goes on the
 * key's own page when the lines left on it allow, else on a page of its own. write_answer_pages
 * chooses the route: web form data instead of pages, nothing for an ungraded puzzle, and markup
 * around the pages after a static web page.
 */
#include "maker/answer_sheet.h"

#include <algorithm>

#include "maker/grading_key.h"
#include "kit/text_util.h"
#include "maker/page_engine.h"
#include "maker/web_form.h"

namespace lm {
namespace {

constexpr int ANSWER_COLUMNS = 3;
constexpr int COLUMN_STEP = 26;
constexpr int SHEET_FIRST_COLUMN = 1;
constexpr int KEY_FIRST_COLUMN = 9;
constexpr size_t NUMBER_WIDTH = 3;
const std::string STUDENT_HEAD_LINE =
    "  NAME" + std::string(47, '_') + " DATE" + std::string(7, '_') + " CLASS" + std::string(6, '_');
const std::string ANSWER_LINE(20, '_');

// The number is right-aligned in three characters before ". ", so clue 7 gives "  7. " and the
// texts of one column line up.
std::string numbered(int number, const std::string& text) {
    return right_aligned(std::to_string(number), NUMBER_WIDTH) + ". " + text;
}

// Writes text into the row from text column `column`; the row grows when the text reaches past it.
void place(std::string& row_text, int column, const std::string& text) {
    // Text columns count from 1, so column 1 writes from index 0; a text reaching past the row
    // lengthens it rather than being cut.
    const size_t start = static_cast<size_t>(column - 1);
    if (row_text.size() < start + text.size()) row_text.resize(start + text.size(), ' ');
    row_text.replace(start, text.size(), text);
}

const std::string& answer_for(const PageContext& context, int number) {
    // The printed number is looked up through clue_order, so the answers follow the order the
    // clues were printed in.
    const int entry = context.maker.clue_order[static_cast<size_t>(number)];
    const PuzzleEntry& puzzle_entry = context.maker.puzzle_entries[static_cast<size_t>(entry)];
    // The grade option chooses what the key shows: the word itself, or where it lies in the grid.
    return context.option(OPTION_GRADE) == setting::GRADE_WORD ? puzzle_entry.entry_word : puzzle_entry.entry_location;
}

void write_answer_sheet(PageContext& context) {
    OutputChannel& out = context.out;
    const int n = context.maker.word_count;
    const int rows = answer_rows(n);
    start_page(context);
    out.line(STUDENT_HEAD_LINE);
    out.line("");
    out.line(context.page.title_line);
    out.line(rule_line());
    for (int i = 1; i <= rows; ++i) {
        out.line("");
        std::string row_text(PAGE_TEXT_WIDTH, ' ');
        for (int j = 0; j < ANSWER_COLUMNS; ++j) {
            // Example: 10 clues give 4 rows; row 1 holds clues 1, 5 and 9, row 3 holds 3 and 7,
            // and 11 is skipped because it is past n.
            const int k = i + j * rows;
            // Sheet columns start at text columns 1, 27 and 53.
            if (k <= n) place(row_text, COLUMN_STEP * j + SHEET_FIRST_COLUMN, numbered(k, ANSWER_LINE));
        }
        out.line(row_text);
    }
    end_page(context);
}

// Answers are never cut: when the longest one would reach past column 79 the three key columns
// move left together, just as far as it needs.
int key_first_column(const PageContext& context, int rows) {
    const int n = context.maker.word_count;
    int overhang = 0;
    for (int k = 1; k <= n; ++k) {
        // The column index follows from k = i + j·rows with i from 1 to rows; end is the text
        // column of the answer's last character.
        const int column = (k - 1) / rows;
        const int end = COLUMN_STEP * column + KEY_FIRST_COLUMN +
                        static_cast<int>(numbered(k, answer_for(context, k)).size()) - 1;
        overhang = std::max(overhang, end - PAGE_TEXT_WIDTH);
    }
    // The overhang starts at 0, so the columns never move right; the result never goes below
    // column 1, and an answer still too long then lengthens its row through place.
    return std::max(1, KEY_FIRST_COLUMN - overhang);
}

void write_grading_page(PageContext& context) {
    start_page(context);
    context.out.line(context.page.title_line);
    context.out.line("");
    print_grading_block(context);
    end_page(context);
}

void write_answer_key(PageContext& context) {
    OutputChannel& out = context.out;
    const int n = context.maker.word_count;
    const int rows = answer_rows(n);
    start_page(context);
    out.line(context.page.title_line);
    out.line("");
    // rows is 0 only when there are no clues ((0+2)/3 = 0); the default column is used and the
    // loop writes nothing.
    const int first_column = rows > 0 ? key_first_column(context, rows) : KEY_FIRST_COLUMN;
    for (int i = 1; i <= rows; ++i) {
        std::string row_text(PAGE_TEXT_WIDTH, ' ');
        for (int j = 0; j < ANSWER_COLUMNS; ++j) {
            const int k = i + j * rows;
            if (k <= n) place(row_text, COLUMN_STEP * j + first_column, numbered(k, answer_for(context, k)));
        }
        out.line(row_text);
        out.line("");
    }
    const int height = grading_height(n);
    // The lines still free on this page are printed_lines less those already written on it.
    const bool grading_fits = height <= context.maker.printed_lines - out.page_line_count;
    if (grading_fits) print_grading_block(context);
    end_page(context);
    if (!grading_fits) write_grading_page(context);
}

}  // namespace

// Rounds up: 10 clues give 4 rows, 9 give 3.
int answer_rows(int word_count) { return (word_count + 2) / ANSWER_COLUMNS; }

void write_answer_pages(PageContext& context) {
    MakerState& maker = context.maker;
    OutputChannel& out = context.out;
    // After a static web page the pages are plain text lines; markup around them keeps the answer
    // sheet's columns in a browser and the teacher's key out of the students' sight.
    const bool after_web_page = context.option(OPTION_SEND_TO) == setting::TO_WEB_PAGE;
    // Clearing html_kind here sends a static web page down the plain-text path below instead of
    // the web form branch.
    if (after_web_page) maker.html_kind = 0;
    if (maker.html_kind != 0) {
        write_cgi_answer_data(context);
        return;
    }
    if (!context.graded()) return;
    if (context.option(OPTION_ANSWER_SHEET) == setting::YES) {
        if (after_web_page) out.markup("<PRE>");
        write_answer_sheet(context);
        if (after_web_page) out.markup("</PRE>");
    }
    // The key sits inside a comment, so the browser does not display it.
    if (after_web_page) out.markup(COMMENT_START);
    write_answer_key(context);
    if (after_web_page) out.markup(COMMENT_END);
}

}  // namespace lm
