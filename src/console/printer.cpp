// The console printer: a page of 80 x 60 cells that goes to the front end's printer.
#include "console/printer.h"

#include <algorithm>

#include "console/machine.h"

namespace lm {
namespace {
constexpr unsigned char FORM_FEED = 12;
constexpr unsigned char TAB = 9;
constexpr int TAB_WIDTH = 8;
constexpr unsigned char NUL = 0;
constexpr unsigned char DEL = 127;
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

// A line longer than the page goes on in column 1 of the next line. NUL and DEL, which only a
// damaged file can bring in, print as blanks.
void Printer::put_char(unsigned char ch) {
    if (ch == NUL || ch == DEL) ch = ' ';
    if (column_ > PAGE_COLUMNS) end_line();
    lines_[static_cast<size_t>(line_)][static_cast<size_t>(column_ - 1)] = static_cast<char>(ch);
    ++column_;
}

void Printer::end_line() {
    ++line_;
    column_ = 1;
    if (line_ >= PAGE_LINES) send_page();
}

bool Printer::page_is_blank() const {
    return std::all_of(lines_.begin(), lines_.end(),
                       [](const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; });
}

// The page goes out and a new one starts. A page of blank lines alone (the margins and filling
// that run over from a page longer than the sheet) would come out as an empty sheet: it is
// dropped. A page the front end could not print is not kept for another try.
void Printer::send_page() {
    const bool blank = page_is_blank();
    std::vector<std::string> page = std::move(lines_);
    clear_page();
    if (blank) return;
    if (machine_.front_end().print_page(page))
        ++pages_sent_;
    else
        report_failed_page();
}

// A missing printer fails every page of a job: the user hears of it at the first, as a device
// fault with the cause the front end's printing system gave, and the rest of the job's pages are
// dropped without asking again.
void Printer::report_failed_page() {
    if (job_failed_) return;
    // Told before the box waits for its answer, whose key polls may finish the front end's job.
    job_failed_ = true;
    machine_.raise(ERR_DEVICE_FAULT, machine_.front_end().print_failure_cause());
    // The time the answer took is no pause in the job: its next pages belong to it still.
    last_print_ = machine_.timer();
}

void Printer::end_job() {
    if (!machine_.front_end().end_print_job()) report_failed_page();
}

void Printer::flush() {
    if (has_content()) send_page();
    job_failed_ = false;
}

void Printer::tick() {
    // The clock is read only while there is something to wait for: every key poll comes here.
    if (!has_content() && !job_failed_) return;
    if (clock_elapsed_since(last_print_) < IDLE_SECONDS) return;
    if (has_content()) send_page();
    job_failed_ = false;
}

void printer_print(const std::string& text, bool new_line) { Machine::current().printer().print(text, new_line); }
void printer_flush() { Machine::current().printer().flush(); }

}  // namespace lm
