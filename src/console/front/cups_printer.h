// The console printer's pages to the system's default printer through CUPS. The pages of one
// burst (printed one after another while the program works) go out as one job, which is finished
// when the program next waits for a key, or at the end.
#pragma once

#include <cups/cups.h>

#include <string>
#include <utility>
#include <vector>

namespace lm {

// The page as the job's text: CP437 converted to UTF-8, trailing blanks removed, LF line ends.
std::string cups_page_text(const std::vector<std::string>& lines);

// Job options that put a page of 80 columns by 60 lines on one Letter or A4 sheet: 12 characters
// and 7 lines to the inch inside half-inch margins leave room for 87 columns and 70 lines.
std::vector<std::pair<std::string, std::string>> cups_text_options();

// The printing system's words for a failure as the console shows them: CP437 (a character it
// lacks as '?'), each run of blanks and control characters one blank, none at the ends.
std::string cups_cause_text(const std::string& utf8);

// Why a queue that refuses jobs refused one, in UTF-8: CUPS's error, and after it the reason the
// queue was given when there is one ("Destination "lab" is not accepting jobs: Out of toner").
std::string cups_refusal_text(const std::string& error, const std::string& reason);

// How long a print server may stay silent, in the middle of an answer or before it, before the
// printer gives up on it: a server that takes the connection and never answers would otherwise
// hold the screen for a minute.
constexpr double CUPS_SILENCE_SECONDS = 5.0;

class CupsPrinter {
public:
    CupsPrinter() = default;
    ~CupsPrinter();
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Adds a page to the burst's job, starting the job when none is open. False when there is no
    // default printer or the job was refused or broke off (the page is then not printed), and for
    // every later page of the burst.
    bool print_page(const std::vector<std::string>& lines);
    // Finishes the open job, if any. False when the printer did not take it: the server refused
    // the document or fell silent before it said it took it (failure_cause() then tells why).
    bool end_burst();
    bool job_open() const { return job_id_ > 0; }
    // Why the last page or job could not go out, in CUPS's words (as cups_cause_text gives them):
    // no default destination, the print server that does not answer, the queue that refuses jobs
    // with the reason it was given, or the broken-off job's error.
    const std::string& failure_cause() const { return failure_cause_; }

private:
    bool connect();
    void disconnect();
    // Whether the server let the last request's answer wait past CUPS_SILENCE_SECONDS, or left
    // what was sent to it unread as long.
    bool server_fell_silent() const;
    // Whether the last request was answered, and with success.
    bool answered(ipp_t* response) const;
    // CUPS's words for the last request's failure, or the silent server's.
    std::string last_error_cause() const;
    std::string refused_job_cause();
    bool send_page(const std::vector<std::string>& lines);
    bool start_job();
    bool create_job();
    bool start_document();
    bool finish_document();
    void cancel_job();
    void abandon_job();
    // Keeps the cause of a failure; false, for the caller to return.
    bool failed(const std::string& cause);

    // The burst's own connection to the print server, with the printer's limit on its silence.
    http_t* http_ = nullptr;
    std::string destination_;
    // The default destination's address, and the path on the server its requests go to.
    std::string printer_uri_;
    std::string resource_;
    int job_id_ = 0;
    int pages_in_job_ = 0;
    bool burst_failed_ = false;  // a page of this burst could not go out
    std::string failure_cause_;
};

}  // namespace lm
