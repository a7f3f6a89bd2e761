#include "console/front/cups_printer.h"

#include <cups/cups.h>

#include "console/cp437.h"

namespace lm {

std::string cups_page_text(const std::vector<std::string>& lines) {
    std::string text;
    for (std::string line : lines) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
        text += cp437_to_utf8(line);
        text += '\n';
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> cups_text_options() {
    return {{"cpi", "12"},         {"lpi", "7"},          {"page-left", "36"}, {"page-right", "36"},
            {"page-top", "36"},    {"page-bottom", "36"}, {"wrap", "false"}};
}

CupsPrinter::~CupsPrinter() { end_burst(); }

bool CupsPrinter::start_job() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return false;
    destination_ = dest->name;
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : cups_text_options())
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    job_id_ = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), "Letter Maze", count, options);
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    if (job_id_ <= 0) {
        job_id_ = 0;
        return false;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job_id_, "Letter Maze", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        abandon_job();
        return false;
    }
    pages_in_job_ = 0;
    return true;
}

void CupsPrinter::abandon_job() {
    if (job_id_ <= 0) return;
    // The half-sent document has to be closed before the connection can carry the cancel request.
    cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_id_, 0);
    job_id_ = 0;
    pages_in_job_ = 0;
}

bool CupsPrinter::print_page(const std::vector<std::string>& lines) {
    if (!job_open() && !start_job()) return false;
    // A form feed between pages: each page of the burst starts a new sheet.
    std::string text = (pages_in_job_ > 0 ? "\f" : "") + cups_page_text(lines);
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
        abandon_job();
        return false;
    }
    ++pages_in_job_;
    return true;
}

bool CupsPrinter::end_burst() {
    if (!job_open()) return true;
    ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, destination_.c_str());
    job_id_ = 0;
    pages_in_job_ = 0;
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace lm
