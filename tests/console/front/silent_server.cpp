// front_silent_server [--never-accept]: a print server that never answers, as a server that hangs
// does. It listens on 127.0.0.1 on a port the system picks and writes the port as its first line.
// By default it takes every connection and holds it, unread and unanswered. With --never-accept
// it takes none: its queue of connections waiting to be taken is kept full, so that a client's
// connection is never even set up (the system drops its requests to connect, as for a server
// whose machine is overloaded). It holds on until it is killed, or ends by itself after two
// minutes so that a test that dies first leaves nothing behind for long.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int listen_on_loopback(int backlog, sockaddr_in& address) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, backlog) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    return listener;
}

// Connects to the listener until a connection is not set up within a second: the queue of
// connections waiting to be taken is then full, and stays so while the connections are held.
bool fill_queue(const sockaddr_in& address, std::vector<int>& held) {
    constexpr int MAX_CONNECTIONS = 64;
    constexpr int SET_UP_MILLISECONDS = 1000;
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return false;
        fcntl(fd, F_SETFL, O_NONBLOCK);
        held.push_back(fd);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) continue;
        if (errno != EINPROGRESS) return false;
        pollfd set_up{fd, POLLOUT, 0};
        if (poll(&set_up, 1, SET_UP_MILLISECONDS) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr unsigned LIFETIME_SECONDS = 120;
    alarm(LIFETIME_SECONDS);
    const bool never_accept = argc == 2 && std::strcmp(argv[1], "--never-accept") == 0;
    if (argc > 2 || (argc == 2 && !never_accept)) {
        std::fprintf(stderr, "usage: front_silent_server [--never-accept]\n");
        return 2;
    }
    sockaddr_in address{};
    // The smallest queue the system allows, for the fewest connections to fill.
    const int listener = listen_on_loopback(never_accept ? 0 : 16, address);
    std::vector<int> held;
    if (listener < 0 || (never_accept && !fill_queue(address, held))) {
        std::perror("front_silent_server");
        return 1;
    }
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    if (never_accept)
        for (;;) pause();
    // The connections stay open, unread and unanswered: closing one would tell the client.
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) held.push_back(connection);
    }
}
