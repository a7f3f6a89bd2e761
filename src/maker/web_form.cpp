#include "maker/web_form.h"

#include "maker/page_engine.h"

namespace lm {
namespace {

const std::string QUOTE = "\"";
const std::string PLACEHOLDER = "****YOU MUST FILL IN THIS AREA****";
constexpr size_t FORM_CLUE_FROM_PLAIN = 4;       // the number field's last blank, then the clue
constexpr size_t FORM_CLUE_FROM_WORD_BLANK = 21;  // past the blank and the number field's sign place
constexpr size_t FORM_CLUE_LENGTH = 99;
constexpr size_t DATA_CLUE_FROM_PLAIN = 5;
constexpr size_t DATA_CLUE_FROM_WORD_BLANK = 21;
constexpr size_t DATA_CLUE_LENGTH = 90;
constexpr size_t SEPARATOR_LENGTH = 50;

std::string quoted(const std::string& text) { return QUOTE + text + QUOTE; }

const PuzzleEntry& entry_of_clue(const PageContext& context, int number) {
    const int entry = context.maker.clue_order[static_cast<size_t>(number)];
    return context.maker.puzzle_entries[static_cast<size_t>(entry)];
}

// Part of a clue line, from `from` (0-based) or from `from_after_word_blank` when the line starts
// with the 20-underscore blank of a puzzle graded by words.
std::string clue_text(const PageContext& context, int number, size_t from, size_t from_after_word_blank,
                      size_t length) {
    const std::string& line = entry_of_clue(context, number).entry_clue;
    const size_t start = context.page.answer_blank_width == WORD_ANSWER_BLANK ? from_after_word_blank : from;
    return start < line.size() ? line.substr(start, length) : std::string();
}

// The hidden word exactly as it was typed on the word-list line the entry came from.
std::string typed_hidden_word(const PageContext& context, const PuzzleEntry& entry) {
    if (entry.entry_line < 1 || entry.entry_line > MAX_WORDS) return entry.entry_word;
    return context.state.word_list[static_cast<size_t>(entry.entry_line)][WORD_COLUMN_HIDDEN];
}

void write_answer_box(PageContext& context, int number, const std::string& size) {
    const std::string clue = clue_text(context, number, FORM_CLUE_FROM_PLAIN, FORM_CLUE_FROM_WORD_BLANK, FORM_CLUE_LENGTH);
    context.out.markup("<P><INPUT TYPE=" + quoted("TEXT") + " NAME=" + quoted(std::to_string(number)) + " SIZE = " +
                       quoted(size) + " MAXLENGTH = " + quoted(size) + ">" + "<B>" + clue_number_field(number) +
                       "</B> " + escape_html(clue));
}

}  // namespace

void write_web_form(PageContext& context) {
    if (++context.form_count > 1) return;
    std::string& grade = context.state.puzzle_options[OPTION_GRADE];
    if (grade == setting::NO) grade = setting::GRADE_POSITION;
    const std::string size = grade == setting::GRADE_POSITION ? "3" : "20";

    OutputChannel& out = context.out;
    out.markup("</PRE>");
    out.markup("<FORM METHOD=" + quoted("POST") + " ACTION = " + quoted(PLACEHOLDER) + ">");
    out.markup("<INPUT TYPE=" + quoted("HIDDEN") + " NAME=" + quoted(PLACEHOLDER) + " VALUE = " + quoted(PLACEHOLDER) + ">");
    for (int number = 1; number <= context.maker.word_count; ++number) write_answer_box(context, number, size);
    out.markup("<hr><center>");
    out.markup("<INPUT TYPE=" + quoted("SUBMIT") + " VALUE=" + quoted("Grade my puzzle.") + ">");
    out.markup("</center></form>");
    out.markup("</body></html>");
    // The grading script's data, answers included, follow the page: inside a comment a browser
    // shows the student the form alone, while the lines stay in the file as they are.
    out.markup(COMMENT_START);
    out.markup("END OF WEB PAGE");
    out.markup(std::string(SEPARATOR_LENGTH, '-'));
    out.markup("START OF CODE FOR CGI SCRIPT");
}

void write_cgi_answer_data(PageContext& context) {
    OutputChannel& out = context.out;
    out.markup("<PRE>");
    print_grid_block(context);
    out.markup("</PRE>");
    for (int number = 1; number <= context.maker.word_count; ++number) {
        const PuzzleEntry& entry = entry_of_clue(context, number);
        const std::string clue = clue_text(context, number, DATA_CLUE_FROM_PLAIN, DATA_CLUE_FROM_WORD_BLANK, DATA_CLUE_LENGTH);
        out.markup("<P>" + escape_html(clue));
        out.markup("<P> Answer = " + escape_html(typed_hidden_word(context, entry)) + " / Location = " +
                   escape_html(entry.entry_location));
        out.markup("<HR>");
    }
    out.markup(COMMENT_END);
}

}  // namespace lm
