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

std::string cups_cause_text(const std::string& utf8) {
    std::string text = utf8_to_cp437(utf8).value_or("?");
    std::string cause;
    for (char c : text) {
        const bool blank = static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
        if (!blank)
            cause += c;
        else if (!cause.empty() && cause.back() != ' ')
            cause += ' ';
    }
    if (!cause.empty() && cause.back() == ' ') cause.pop_back();
    return cause;
}

namespace {

// The server the library talks to, as the user would name it: a socket's path, or host:port.
std::string server_name() {
    std::string server = cupsServer();
    if (!server.empty() && server.front() == '/') return server;
    return server + ":" + std::to_string(ippPort());
}

// No destination came back: either there is no default one (CUPS says so), or the print server
// does not answer, which CUPS tells in the same words.
std::string missing_destination_cause() {
    std::string cause = cupsLastErrorString();
    constexpr int CONNECT_MILLISECONDS = 5000;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                CONNECT_MILLISECONDS, nullptr);
    if (!http) return "No print server answers at " + server_name() + ".";
    httpClose(http);
    return cause;
}

// The reason a queue was given for refusing jobs (cupsreject -r), from its state message.
std::string refusal_reason(const cups_dest_t& dest) {
    const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (!uri) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::string reason;
    if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_ZERO)) {
        const char* text = ippGetString(message, 0, nullptr);
        if (text) reason = text;
    }
    ippDelete(response);
    return reason;
}

// Why the job was refused: CUPS's error, and for a queue that refuses jobs its reason.
std::string refused_job_cause(const cups_dest_t& dest) {
    std::string cause = cupsLastErrorString();
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return cause;
    std::string reason = cups_cause_text(refusal_reason(dest));
    if (reason.empty()) return cause;
    if (!cause.empty() && cause.back() == '.') cause.pop_back();
    return cause + ": " + reason;
}

}  // namespace

CupsPrinter::~CupsPrinter() { end_burst(); }

bool CupsPrinter::failed(const std::string& cause) {
    failure_cause_ = cups_cause_text(cause);
    return false;
}

bool CupsPrinter::start_job() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return failed(missing_destination_cause());
    destination_ = dest->name;
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : cups_text_options())
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    job_id_ = cupsCreateJob(CUPS_HTTP_DEFAULT, destination_.c_str(), "Letter Maze", count, options);
    cupsFreeOptions(count, options);
    if (job_id_ <= 0) {
        job_id_ = 0;
        std::string cause = refused_job_cause(*dest);
        cupsFreeDests(1, dest);
        return failed(cause);
    }
    cupsFreeDests(1, dest);
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination_.c_str(), job_id_, "Letter Maze", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        std::string cause = cupsLastErrorString();
        abandon_job();
        return failed(cause);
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
        std::string cause = cupsLastErrorString();
        abandon_job();
        return failed(cause);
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
