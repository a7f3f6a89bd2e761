#include "maker/grading_key.h"

#include "console/console.h"

namespace lm {
namespace {

constexpr int GRADING_COLUMNS = 5;
const std::string GRADING_ENTRY_PICTURE = "#### =###%     ";

int grading_rows(int word_count) { return word_count / GRADING_COLUMNS + 1; }

// 100 / n cut (not rounded) to two decimals.
double points_per_question(int word_count) { return static_cast<double>(10000 / word_count) / 100.0; }

std::string points_line(const PageContext& context) {
    const int n = context.maker.word_count;
    const bool screen = context.out.to_screen();
    return std::string(20, ' ') + text_number_item(n, screen) + " Questions each worth" +
           text_number_item(points_per_question(n), screen) + " points";
}

std::string table_row(int word_count, int row) {
    const int rows = grading_rows(word_count);
    std::string text = "   ";
    for (int column = 0; column < GRADING_COLUMNS; ++column) {
        const int wrong = row + column * rows;
        if (wrong > word_count) continue;
        text += text_format_using(GRADING_ENTRY_PICTURE,
                                  {static_cast<double>(-wrong), static_cast<double>(grading_percent(word_count, wrong))});
    }
    return text;
}

}  // namespace

int grading_height(int word_count) { return word_count > 0 ? grading_rows(word_count) + 3 : 0; }

// Whole-number arithmetic, so a score that lies exactly on a half (37.5 for 15 wrong of 24) is
// rounded up, as the teacher expects, and not by the accident of a binary fraction.
int grading_percent(int questions, int wrong) {
    const int right = questions - wrong;
    return (200 * right + questions) / (2 * questions);
}

void print_grading_block(PageContext& context) {
    const int n = context.maker.word_count;
    if (n <= 0) return;
    OutputChannel& out = context.out;
    out.line("");
    out.line(std::string(8, ' ') + "Grading key. Count number of clues answered incorrectly.");
    out.line(points_line(context));
    for (int row = 0; row < grading_rows(n); ++row) out.line(table_row(n, row));
}

}  // namespace lm
