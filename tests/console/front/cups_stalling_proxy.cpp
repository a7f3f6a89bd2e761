// front_cups_stalling_proxy PORT WHAT N: a print server that answers at first and then falls
// silent part way through a job, as a server that hangs does. It stands in front of the real
// server at 127.0.0.1:PORT, listens on 127.0.0.1 on a port the system picks and writes that port as
// its first line; everything passes through until the N-th request (counted over all connections)
// starts. From then on nothing is answered any more, on any connection:
//   request  the N-th request and every later one are held back from the server;
//   answer   the N-th request still reaches the server, which does its work, but its answer and
//            every later one are held back (the server took the request and never says so);
//   reading  as request, and what comes after the start of the N-th request on its connection is
//            not even read, so that a client sending much there finds the way full and waits.
// The connections stay open, so that the client sees silence rather than an end. Each request is
// written to standard error as it starts, "request N" with its IPP operation in hexadecimal once
// the first bytes of its body are in ("request 2 op 0x0005"). It ends when killed, or by itself
// after two minutes so that a test that dies first leaves nothing behind for long.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Hold { Request, Answer, Reading };

// Where a request ends in what the client sends: after its head, the body as Content-Length
// gives it or as chunks. Each byte is counted to the request it belongs to.
class RequestSplitter {
public:
    // The request the byte belongs to: 1 for the connection's first.
    int take(char byte, int& requests_so_far, std::vector<std::string>& started);

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };
    void end_of_head();
    void body_byte(char byte, std::vector<std::string>& started);

    Part part_ = Part::Head;
    std::string line_;
    bool head_empty_ = true;
    bool chunked_ = false;
    long left_ = 0;
    int request_ = 0;
    std::string op_bytes_;
};

int RequestSplitter::take(char byte, int& requests_so_far, std::vector<std::string>& started) {
    if (part_ == Part::Head && head_empty_ && line_.empty()) {
        if (byte == '\r' || byte == '\n') return request_;  // blank lines between requests
        request_ = ++requests_so_far;
        op_bytes_.clear();
        chunked_ = false;
        left_ = 0;
        head_empty_ = false;
        started.push_back("request " + std::to_string(request_));
    }
    switch (part_) {
        case Part::Head:
        case Part::Trailer:
            if (byte != '\n') {
                if (byte != '\r') line_ += byte;
                break;
            }
            if (!line_.empty()) {
                if (part_ == Part::Head) {
                    std::string lower;
                    for (char c : line_) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (lower.rfind("content-length:", 0) == 0) left_ = std::atol(lower.c_str() + 15);
                    if (lower.rfind("transfer-encoding:", 0) == 0 && lower.find("chunked") != std::string::npos)
                        chunked_ = true;
                }
                line_.clear();
                break;
            }
            if (part_ == Part::Head) {
                end_of_head();
            } else {
                part_ = Part::Head;
                head_empty_ = true;
            }
            break;
        case Part::ChunkSize:
            if (byte != '\n') {
                if (byte != '\r') line_ += byte;
                break;
            }
            left_ = std::strtol(line_.c_str(), nullptr, 16);
            line_.clear();
            part_ = left_ > 0 ? Part::ChunkData : Part::Trailer;
            break;
        case Part::Body:
        case Part::ChunkData:
            body_byte(byte, started);
            if (--left_ == 0) {
                if (part_ == Part::ChunkData) {
                    part_ = Part::ChunkEnd;
                } else {
                    part_ = Part::Head;
                    head_empty_ = true;
                }
            }
            break;
        case Part::ChunkEnd:
            if (byte == '\n') part_ = Part::ChunkSize;
            break;
    }
    return request_;
}

void RequestSplitter::end_of_head() {
    line_.clear();
    if (chunked_) {
        part_ = Part::ChunkSize;
    } else if (left_ > 0) {
        part_ = Part::Body;
    } else {
        part_ = Part::Head;
        head_empty_ = true;
    }
}

// An IPP request starts with its version (two bytes) and its operation (two bytes).
void RequestSplitter::body_byte(char byte, std::vector<std::string>& started) {
    if (op_bytes_.size() >= 4) return;
    op_bytes_ += byte;
    if (op_bytes_.size() < 4) return;
    char op[16];
    std::snprintf(op, sizeof op, " op 0x%02x%02x", static_cast<unsigned char>(op_bytes_[2]),
                  static_cast<unsigned char>(op_bytes_[3]));
    started.push_back("request " + std::to_string(request_) + op);
}

struct Link {
    int client = -1;
    int server = -1;
    RequestSplitter splitter;
    bool unread = false;  // nothing more is read from the client
};

int listen_on_loopback() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    return listener;
}

int connect_to_server(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

bool write_all(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

class Proxy {
public:
    Proxy(int server_port, Hold hold, int stall_at) : server_port_(server_port), hold_(hold), stall_at_(stall_at) {}
    void run(int listener);

private:
    void accept_client(int listener);
    // False when the link is to be closed.
    bool from_client(Link& link);
    bool from_server(Link& link);
    bool silent() const { return requests_ >= stall_at_; }

    int server_port_;
    Hold hold_;
    int stall_at_;
    int requests_ = 0;
    std::vector<std::unique_ptr<Link>> links_;
};

void Proxy::accept_client(int listener) {
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) return;
    auto link = std::make_unique<Link>();
    link->client = client;
    link->server = connect_to_server(server_port_);
    links_.push_back(std::move(link));
}

bool Proxy::from_client(Link& link) {
    char buffer[65536];
    const ssize_t got = read(link.client, buffer, sizeof buffer);
    if (got <= 0) return false;
    std::string passed;
    std::vector<std::string> started;
    for (ssize_t i = 0; i < got; ++i) {
        const int request = link.splitter.take(buffer[i], requests_, started);
        if (hold_ == Hold::Answer || request < stall_at_) passed += buffer[i];
        if (hold_ == Hold::Reading && request >= stall_at_) link.unread = true;
    }
    for (const std::string& line : started) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (link.server >= 0 && !passed.empty()) write_all(link.server, passed.data(), passed.size());
    return true;
}

bool Proxy::from_server(Link& link) {
    char buffer[65536];
    const ssize_t got = read(link.server, buffer, sizeof buffer);
    if (got <= 0) {
        // The client of a silent server hears nothing, not even the end.
        close(link.server);
        link.server = -1;
        return silent();
    }
    if (!silent()) write_all(link.client, buffer, static_cast<size_t>(got));
    return true;
}

void Proxy::run(int listener) {
    for (;;) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (const auto& link : links_) {
            fds.push_back({link->client, static_cast<short>(link->unread ? 0 : POLLIN), 0});
            fds.push_back({link->server, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        // The links polled, each with its two entries; a new one is taken after them.
        for (size_t i = 0; 1 + 2 * i < fds.size();) {
            Link& link = *links_[i];
            const pollfd& client = fds[1 + 2 * i];
            const pollfd& server = fds[2 + 2 * i];
            bool open = true;
            // A client not read from is only let go when it hangs up.
            if (client.revents) open = link.unread ? !(client.revents & (POLLHUP | POLLERR)) : from_client(link);
            if (open && link.server >= 0 && server.revents) open = from_server(link);
            if (open) {
                ++i;
                continue;
            }
            close(link.client);
            if (link.server >= 0) close(link.server);
            links_.erase(links_.begin() + static_cast<long>(i));
            fds.erase(fds.begin() + static_cast<long>(1 + 2 * i), fds.begin() + static_cast<long>(3 + 2 * i));
        }
        if (fds[0].revents) accept_client(listener);
    }
}

}  // namespace

int main(int argc, char** argv) {
    constexpr unsigned LIFETIME_SECONDS = 120;
    alarm(LIFETIME_SECONDS);
    const char* holds[] = {"request", "answer", "reading"};
    int hold = 0;
    while (argc == 4 && hold < 3 && std::strcmp(argv[2], holds[hold]) != 0) ++hold;
    if (argc != 4 || hold == 3) {
        std::fprintf(stderr, "usage: front_cups_stalling_proxy SERVER_PORT request|answer|reading N\n");
        return 2;
    }
    const int listener = listen_on_loopback();
    if (listener < 0) {
        std::perror("front_cups_stalling_proxy");
        return 1;
    }
    Proxy(std::atoi(argv[1]), static_cast<Hold>(hold), std::atoi(argv[3])).run(listener);
}
