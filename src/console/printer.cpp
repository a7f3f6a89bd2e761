// The console printer: a page of 80 x 60 cells that goes to the front end's printer.
#include "console/printer.h"

#include "console/machine.h"

namespace lm {
namespace {
constexpr unsigned char FORM_FEED = 12;
constexpr unsigned char TAB = 9;
constexpr int TAB_WIDTH = 8;
}  // namespace

Printer::Printer(Machine& machine) : machine_(machine) { clear_page(); }

void Printer::clear_page() {
    lines_.assign(PAGE_LINES, std::string(PAGE_COLUMNS, ' '));
    line_ = 0;
    column_ = 1;
}

void Printer::print(const std::string& text, bool new_line) {
    for (unsigned char ch : text) {
        bool lf_after_cr = ch == '\n' && after_cr_;
        after_cr_ = ch == '\r';
        if (ch == FORM_FEED) {
            if (has_content()) send_page();
        } else if (ch == '\r' || (ch == '\n' && !lf_after_cr)) {
            end_line();
        } else if (ch == TAB) {
            do put_char(' ');
            while ((column_ - 1) % TAB_WIDTH != 0 && column_ <= PAGE_COLUMNS);
        } else if (!lf_after_cr) {
            put_char(ch);
        }
    }
    if (new_line) {
        after_cr_ = false;
        end_line();
    }
    last_print_ = machine_.timer();
}

// A line longer than the page goes on in column 1 of the next line.
void Printer::put_char(unsigned char ch) {
    if (column_ > PAGE_COLUMNS) end_line();
    lines_[static_cast<size_t>(line_)][static_cast<size_t>(column_ - 1)] = static_cast<char>(ch);
    ++column_;
}

void Printer::end_line() {
    ++line_;
    column_ = 1;
    if (line_ >= PAGE_LINES) send_page();
}

// The page goes out and a new one starts. A page the front end could not print is reported as a
// device fault, so the user learns of it; the page itself is not kept for another try.
void Printer::send_page() {
    std::vector<std::string> page = std::move(lines_);
    clear_page();
    if (machine_.front_end().print_page(page))
        ++pages_sent_;
    else
        machine_.raise(ERR_DEVICE_FAULT);
}

void Printer::flush() {
    if (has_content()) send_page();
}

void Printer::tick() {
    if (has_content() && clock_elapsed_since(last_print_) >= IDLE_SECONDS) send_page();
}

void printer_print(const std::string& text, bool new_line) { Machine::current().printer().print(text, new_line); }
void printer_flush() { Machine::current().printer().flush(); }

}  // namespace lm
