// front_silent_server: a print server that takes every connection and never answers, as a server
// that hangs does. It listens on 127.0.0.1 on a port the system picks and writes the port as its
// first line; it holds the connections until it is killed, or ends by itself after two minutes
// so that a test that dies first leaves nothing behind for long.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
    constexpr unsigned LIFETIME_SECONDS = 120;
    alarm(LIFETIME_SECONDS);
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("front_silent_server");
        return 1;
    }
    std::printf("%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    // The connections stay open, unread and unanswered: closing one would tell the client.
    std::vector<int> held;
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0) held.push_back(connection);
    }
}
