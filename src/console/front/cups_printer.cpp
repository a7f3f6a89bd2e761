#include "console/front/cups_printer.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>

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

namespace {

// Blanks and control characters, which a cause shows as one blank between words.
bool is_blank_byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
}

}  // namespace

std::string cups_cause_text(const std::string& utf8) {
    std::string text = utf8_to_cp437(utf8).value_or("?");
    std::string cause;
    for (char c : text) {
        if (!is_blank_byte(c))
            cause += c;
        else if (!cause.empty() && cause.back() != ' ')
            cause += ' ';
    }
    if (!cause.empty() && cause.back() == ' ') cause.pop_back();
    return cause;
}

std::string cups_refusal_text(const std::string& error, const std::string& reason) {
    if (std::all_of(reason.begin(), reason.end(), is_blank_byte)) return error;
    std::string text = error;
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + ": " + reason;
}

namespace {

// The server the library talks to, as the user would name it: a socket's path, or host:port.
std::string server_name() {
    std::string server = cupsServer();
    if (!server.empty() && server.front() == '/') return server;
    return server + ":" + std::to_string(ippPort());
}

std::string no_server_cause() { return "No print server answers at " + server_name() + "."; }

// Told that the server stayed silent too long: the request is given up, not waited for again.
int give_up(http_t*, void*) { return 0; }

// The reason a queue was given for refusing jobs (cupsreject -r), from its state message, as UTF-8.
std::string refusal_reason(http_t* http, const cups_dest_t& dest) {
    const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (!uri) return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::string reason;
    if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_ZERO)) {
        const char* text = ippGetString(message, 0, nullptr);
        if (text) reason = text;
    }
    ippDelete(response);
    return reason;
}

}  // namespace

CupsPrinter::~CupsPrinter() {
    end_burst();
    disconnect();
}

bool CupsPrinter::connect() {
    if (http_) return true;
    constexpr int CONNECT_MILLISECONDS = static_cast<int>(CUPS_SILENCE_SECONDS * 1000);
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         CONNECT_MILLISECONDS, nullptr);
    if (!http_) return false;
    httpSetTimeout(http_, CUPS_SILENCE_SECONDS, give_up, nullptr);
    return true;
}

void CupsPrinter::disconnect() {
    if (http_) httpClose(http_);
    http_ = nullptr;
}

bool CupsPrinter::server_fell_silent() const { return http_ && httpError(http_) == ETIMEDOUT; }

std::string CupsPrinter::last_error_cause() const {
    return server_fell_silent() ? no_server_cause() : cupsLastErrorString();
}

bool CupsPrinter::failed(const std::string& cause) {
    failure_cause_ = cups_cause_text(cause);
    // The next page starts over on a fresh connection, which finds a server that came back.
    disconnect();
    return false;
}

bool CupsPrinter::start_job() {
    if (!connect()) return failed(no_server_cause());
    // No destination: there is no default one, or the server did not answer the question (CUPS
    // says "No default destination." for both).
    cups_dest_t* dest = cupsGetNamedDest(http_, nullptr, nullptr);
    if (!dest) return failed(last_error_cause());
    destination_ = dest->name;
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : cups_text_options())
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    job_id_ = cupsCreateJob(http_, destination_.c_str(), "Letter Maze", count, options);
    cupsFreeOptions(count, options);
    if (job_id_ <= 0) {
        job_id_ = 0;
        std::string cause = refused_job_cause(*dest);
        cupsFreeDests(1, dest);
        return failed(cause);
    }
    cupsFreeDests(1, dest);
    if (cupsStartDocument(http_, destination_.c_str(), job_id_, "Letter Maze", CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
        std::string cause = last_error_cause();
        abandon_job();
        return failed(cause);
    }
    pages_in_job_ = 0;
    return true;
}

// Why the job was refused: CUPS's error, and for a queue that refuses jobs its reason.
std::string CupsPrinter::refused_job_cause(const cups_dest_t& dest) {
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return last_error_cause();
    const std::string error = cupsLastErrorString();
    return cups_refusal_text(error, refusal_reason(http_, dest));
}

void CupsPrinter::abandon_job() {
    if (job_id_ <= 0) return;
    // A server that fell silent would keep each request waiting again; it drops the job itself
    // when the document never comes.
    if (!server_fell_silent()) {
        // The half-sent document has to be closed before the connection can carry the cancel request.
        cupsFinishDocument(http_, destination_.c_str());
        cupsCancelJob2(http_, destination_.c_str(), job_id_, 0);
    }
    job_id_ = 0;
    pages_in_job_ = 0;
}

bool CupsPrinter::print_page(const std::vector<std::string>& lines) {
    if (!job_open() && !start_job()) return false;
    // A form feed between pages: each page of the burst starts a new sheet.
    std::string text = (pages_in_job_ > 0 ? "\f" : "") + cups_page_text(lines);
    if (cupsWriteRequestData(http_, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
        std::string cause = last_error_cause();
        abandon_job();
        return failed(cause);
    }
    ++pages_in_job_;
    return true;
}

bool CupsPrinter::end_burst() {
    if (!job_open()) return true;
    ipp_status_t status = cupsFinishDocument(http_, destination_.c_str());
    job_id_ = 0;
    pages_in_job_ = 0;
    disconnect();
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace lm
