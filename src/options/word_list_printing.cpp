#include "options/word_list_printing.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/cp437_chars.h"
#include "kit/printer_setup_text.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "options/printer_setup_box.h"

namespace lm {
namespace {

constexpr int BOX_ROW = 21;
constexpr int BOX_COLUMN = 25;
constexpr int BOX_COLOUR = 5;
const std::string BOX_HINT = "to print. ";
constexpr int PRINTED_HIDDEN_WORD_WIDTH = 20;
constexpr int PRINTED_CLUE_WIDTH = 53;
constexpr int HEADER_GAP = 15;
constexpr double PAGE_CENTRE = 79;
// The header and the empty line under it take two of a page's printed lines.
constexpr int HEADER_LINES = 2;

// The confirmation beside the printer-setup box. Returns false when the user left the box with ESC.
bool confirm_printing(ProgramState& state, std::string& setup) {
    clear_message_area(state);
    if (state.color_display != 0) screen_color(15, 2);
    print_at(21, 2, std::string(22, DOUBLE_HORIZONTAL));
    print_at(22, 2, "You are about to print");
    print_at(23, 2, "your word/clue list on");
    print_at(24, 2, "your printer.         ");
    int16_t cancelled = 1;
    edit_printer_setup(state, BOX_ROW, BOX_COLUMN, setup, cancelled, BOX_COLOUR, BOX_HINT);
    return cancelled != 1;
}

// The last line whose hidden word or clue holds more than blanks; 0 when all are blank.
int last_non_blank_entry(const WordList& word_list) {
    for (int line = MAX_WORDS; line >= 1; --line) {
        const WordLine& entry = word_list[static_cast<size_t>(line)];
        if (!is_blank_text(entry[WORD_COLUMN_HIDDEN] + entry[WORD_COLUMN_CLUE])) return line;
    }
    return 0;
}

std::string page_header_text(const std::string& course, const std::string& puzzle) {
    std::string header;
    if (!course.empty()) header = course + std::string(HEADER_GAP, ' ');
    return header + puzzle;
}

// Centred on 79 columns: it starts at column (79 - length) / 2, the half rounded to even.
std::string centred_header_line(const std::string& header) {
    const int start = std::max<int>(1, to_int16((PAGE_CENTRE - static_cast<double>(header.size())) / 2));
    return std::string(static_cast<size_t>(start - 1), ' ') + header;
}

std::string entry_line(int number, const WordLine& entry) {
    return right_aligned(std::to_string(number), 2) + ". " +
           fitted(entry[WORD_COLUMN_HIDDEN], PRINTED_HIDDEN_WORD_WIDTH) + " " +
           fitted(entry[WORD_COLUMN_CLUE], PRINTED_CLUE_WIDTH);
}

void print_blank_lines(int count) {
    for (int i = 0; i < count; ++i) printer_print(" ");
}

void print_pages(const WordList& word_list, const std::string& header, const std::string& setup) {
    int16_t top_margin = 0;
    int16_t printed_lines = 0;
    int16_t bottom_margin = 0;
    parse_printer_setup(setup, top_margin, printed_lines, bottom_margin);
    const int last_entry = last_non_blank_entry(word_list);
    // The box allows 51 to 66 lines; at least one entry a page keeps the loop finite whatever comes.
    const int entries_per_page = std::max(1, printed_lines - HEADER_LINES);
    for (int page_index = 0;; ++page_index) {
        print_blank_lines(top_margin);
        printer_print(centred_header_line(header));
        printer_print("");
        int entry_number = 0;
        for (int i = 1; i <= entries_per_page; ++i) {
            entry_number = i + page_index * entries_per_page;
            if (entry_number > last_entry)
                printer_print(" ");
            else
                printer_print(entry_line(entry_number, word_list[static_cast<size_t>(entry_number)]));
        }
        print_blank_lines(bottom_margin);
        if (entry_number >= last_entry) break;
    }
}

}  // namespace

void print_word_list(ProgramState& state, const WordList& word_list, std::string& course, std::string& puzzle,
                     std::string& setup) {
    if (!confirm_printing(state, setup)) return;
    sound_alert();
    clear_message_area(state);
    course = trim_trailing_blanks(course);
    puzzle = trim_trailing_blanks(puzzle);
    print_pages(word_list, page_header_text(course, puzzle), setup);
    // No handler is armed here: a page the printer cannot take is reported by the console's own
    // error box, now rather than when the page would go out later under another screen.
    printer_flush();
}

}  // namespace lm
