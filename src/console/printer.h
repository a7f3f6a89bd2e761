// The console printer: lines printed onto a page of 80 x 60 cells that goes out when it is full,
// on a form feed, after 10 seconds without printing, or when the program ends. A page with nothing
// but blanks on it never goes out. The pages printed until the printer next stands idle for 10
// seconds (or the program ends) make one job, and a job whose pages cannot go out is reported once.
#pragma once

#include <string>
#include <vector>

namespace lm {

class Machine;

class Printer {
public:
    static constexpr int PAGE_COLUMNS = 80;
    static constexpr int PAGE_LINES = 60;
    static constexpr double IDLE_SECONDS = 10.0;

    explicit Printer(Machine& machine);

    void print(const std::string& text, bool new_line);
    // Sends the page when anything is on it, and ends the job.
    void flush();
    // Sends the page and ends the job when nothing was printed for IDLE_SECONDS (checked as the
    // program polls).
    void tick();
    // The front end finishes its job (the program waits for a key, or the run ends): a job its
    // printer did not take after all is reported as a page that could not go out is.
    void end_job();
    bool has_content() const { return column_ > 1 || line_ > 0; }
    int pages_sent() const { return pages_sent_; }

private:
    void put_char(unsigned char ch);
    void end_line();
    void send_page();
    void clear_page();
    bool page_is_blank() const;
    void report_failed_page();

    Machine& machine_;
    std::vector<std::string> lines_;
    int line_ = 0;     // 0-based line being written
    int column_ = 1;   // 1-based column of the next character
    double last_print_ = 0;
    bool after_cr_ = false;  // the last byte was a CR, so an LF right after it ends no more lines
    int pages_sent_ = 0;
    bool job_failed_ = false;  // a page of this job could not go out, and the user has been told
};

}  // namespace lm
