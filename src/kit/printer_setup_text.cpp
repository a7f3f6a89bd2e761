#include "kit/printer_setup_text.h"

#include "console/console.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int INSTRUCTION_LINES = 7;
// Lines break at the last blank at or before this column, so a line holds at most 72 characters.
constexpr size_t BREAK_SCAN_START = 73;
constexpr size_t HARD_BREAK_LENGTH = 72;
constexpr size_t CARRIED_LIMIT = 880;
const std::string INSTRUCTIONS_PREFIX = "INSTRUCTIONS: ";

// Character p (1-based); a position past the end counts as no blank.
bool blank_at(const std::string& text, size_t p) { return p <= text.size() && text[p - 1] == ' '; }

// Splits off the next line: up to the last blank at or before column 73, the blank itself
// dropped. A run of more than 70 characters without a blank is broken hard after 72 characters,
// so that no character is lost.
std::string take_line(std::string& rest) {
    size_t b = BREAK_SCAN_START;
    while (b > 2 && !blank_at(rest, b)) --b;
    std::string line;
    if (blank_at(rest, b)) {
        line = rest.substr(0, b - 1);
        rest = b < rest.size() ? rest.substr(b, CARRIED_LIMIT) : std::string();
    } else {
        line = rest.substr(0, HARD_BREAK_LENGTH);
        rest = HARD_BREAK_LENGTH < rest.size() ? rest.substr(HARD_BREAK_LENGTH, CARRIED_LIMIT) : std::string();
    }
    return line;
}

}  // namespace

void parse_printer_setup(const std::string& setup, int16_t& top, int16_t& lines, int16_t& bottom) {
    top = to_int16(text_val(setup.substr(0, 1)));
    lines = to_int16(text_val(setup.size() > 2 ? setup.substr(2, 2) : std::string()));
    bottom = to_int16(text_val(setup.empty() ? std::string() : setup.substr(setup.size() - 1)));
}

void wrap_instructions(const std::string& text, InstructionLines& lines, int16_t& count) {
    std::string rest = INSTRUCTIONS_PREFIX + trim_blanks(text) + "  ";
    for (int i = 1; i <= INSTRUCTION_LINES; ++i) {
        lines[i] = take_line(rest);
        if (is_blank_text(rest)) {
            count = static_cast<int16_t>(i);
            return;
        }
    }
    // The rest of a text longer than seven lines is not printed.
    count = INSTRUCTION_LINES;
}

}  // namespace lm
