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

constexpr const char* JOB_NAME = "Letter Maze";

// The queue's address as the server gave it, or the one its name makes on the server.
std::string printer_uri(const cups_dest_t& dest) {
    if (const char* uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options)) return uri;
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     dest.name);
    return uri;
}

// The path on the server that a request about the queue goes to ("/printers/lab").
std::string uri_resource(const std::string& uri) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return "/";
    return resource;
}

// A request about the queue at `uri`, made by the user who runs the program.
ipp_t* queue_request(ipp_op_t operation, const std::string& uri) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// The reason a queue was given for refusing jobs (cupsreject -r), from its state message, as UTF-8.
std::string refusal_reason(http_t* http, const std::string& uri) {
    ipp_t* request = queue_request(IPP_OP_GET_PRINTER_ATTRIBUTES, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(http, request, uri_resource(uri).c_str());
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

// The library tells a wait for an answer given up as ETIMEDOUT, and a wait to send given up (the
// server no longer reads what it is sent) as EWOULDBLOCK.
bool CupsPrinter::server_fell_silent() const {
    const int error = http_ ? httpError(http_) : 0;
    return error == ETIMEDOUT || error == EWOULDBLOCK;
}

bool CupsPrinter::answered(ipp_t* response) const {
    return response && !server_fell_silent() && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string CupsPrinter::last_error_cause() const {
    return server_fell_silent() ? no_server_cause() : cupsLastErrorString();
}

bool CupsPrinter::failed(const std::string& cause) {
    failure_cause_ = cups_cause_text(cause);
    // The next page starts over on a fresh connection, which finds a server that came back.
    disconnect();
    return false;
}

// Every request of the job goes over the printer's own connection, under its limit on the
// server's silence: the library's own ways to a destination (cupsCreateJob's look-up of the
// queue, which falls back to a connection of the library's own with a minute's patience per
// request) are not taken.
bool CupsPrinter::start_job() {
    if (!connect()) return failed(no_server_cause());
    // No destination: there is no default one, or the server did not answer the question (CUPS
    // says "No default destination." for both).
    cups_dest_t* dest = cupsGetNamedDest(http_, nullptr, nullptr);
    if (!dest) return failed(last_error_cause());
    destination_ = dest->name;
    printer_uri_ = printer_uri(*dest);
    resource_ = uri_resource(printer_uri_);
    cupsFreeDests(1, dest);
    if (!create_job()) return failed(refused_job_cause());
    if (!start_document()) {
        std::string cause = last_error_cause();
        abandon_job();
        return failed(cause);
    }
    pages_in_job_ = 0;
    return true;
}

bool CupsPrinter::create_job() {
    ipp_t* request = queue_request(IPP_OP_CREATE_JOB, printer_uri_);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, JOB_NAME);
    cups_option_t* options = nullptr;
    int count = 0;
    for (const auto& [name, value] : cups_text_options())
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    ipp_t* response = cupsDoRequest(http_, request, resource_.c_str());
    ipp_attribute_t* id = answered(response) ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    job_id_ = id ? std::max(ippGetInteger(id, 0), 0) : 0;
    ippDelete(response);
    return job_id_ > 0;
}

// The job's one document, whose data the pages then are; its answer comes when it is finished.
bool CupsPrinter::start_document() {
    ipp_t* request = queue_request(IPP_OP_SEND_DOCUMENT, printer_uri_);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id_);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, JOB_NAME);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_TEXT);
    ippAddBoolean(request, IPP_TAG_OPERATION, "last-document", 1);
    const http_status_t status = cupsSendRequest(http_, request, resource_.c_str(), CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    return status == HTTP_STATUS_CONTINUE && !server_fell_silent();
}

// Ends the document's data and reads the server's answer: true when it took the job.
bool CupsPrinter::finish_document() {
    ipp_t* response = cupsGetResponse(http_, resource_.c_str());
    const bool taken = answered(response);
    ippDelete(response);
    return taken;
}

// Why the job was refused: CUPS's error, and for a queue that refuses jobs its reason.
std::string CupsPrinter::refused_job_cause() {
    if (server_fell_silent() || cupsLastError() != IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) return last_error_cause();
    const std::string error = cupsLastErrorString();
    return cups_refusal_text(error, refusal_reason(http_, printer_uri_));
}

// The job is given up: a server that still answers is asked to cancel it, so that nothing of it
// comes out. A server that fell silent would keep each request waiting again; it drops the job
// itself when the document never comes.
void CupsPrinter::cancel_job() {
    if (!server_fell_silent()) cupsCancelJob2(http_, destination_.c_str(), job_id_, 0);
    job_id_ = 0;
    pages_in_job_ = 0;
}

void CupsPrinter::abandon_job() {
    if (job_id_ <= 0) return;
    // The half-sent document has to be closed before the connection can carry the cancel request.
    if (!server_fell_silent()) finish_document();
    cancel_job();
}

// Once a page of the burst could not go out, the burst's other pages fail with it at once: the
// server that fell silent would hold the screen again for each of them. The burst after the next
// wait for a key tries again.
bool CupsPrinter::print_page(const std::vector<std::string>& lines) {
    if (burst_failed_) return false;
    burst_failed_ = !send_page(lines);
    return !burst_failed_;
}

bool CupsPrinter::send_page(const std::vector<std::string>& lines) {
    if (!job_open() && !start_job()) return false;
    // A form feed between pages: each page of the burst starts a new sheet.
    std::string text = (pages_in_job_ > 0 ? "\f" : "") + cups_page_text(lines);
    if (cupsWriteRequestData(http_, text.data(), text.size()) != HTTP_STATUS_CONTINUE || server_fell_silent()) {
        std::string cause = last_error_cause();
        abandon_job();
        return failed(cause);
    }
    ++pages_in_job_;
    return true;
}

// The job counts as printed only once the server has said it took the document: a server that
// falls silent after the pages went out is as much a failure as one that never answered.
bool CupsPrinter::end_burst() {
    burst_failed_ = false;
    if (!job_open()) return true;
    if (finish_document()) {
        job_id_ = 0;
        pages_in_job_ = 0;
        disconnect();
        return true;
    }
    std::string cause = last_error_cause();
    cancel_job();
    return failed(cause);
}

}  // namespace lm
