// Loaded into the program under test with LD_PRELOAD: the display goes away in the middle of a
// drawing. Once the file named by DISPLAY_CUT_TRIGGER exists, the next buffer swap first ends the X
// server whose process DISPLAY_CUT_SERVER names and waits until the server has closed the
// connection; then the real swap runs and meets the broken connection inside the OpenGL driver.
#include <GL/glx.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Taking the file away answers the request once.
bool cut_asked() {
    const char* trigger = std::getenv("DISPLAY_CUT_TRIGGER");
    return trigger && unlink(trigger) == 0;
}

void end_server_of(Display* display) {
    const char* server = std::getenv("DISPLAY_CUT_SERVER");
    if (!server) return;
    kill(std::atoi(server), SIGTERM);
    // An ending server closes every client's connection.
    pollfd connection{ConnectionNumber(display), POLLRDHUP, 0};
    poll(&connection, 1, 10000);
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real_swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (cut_asked()) end_server_of(display);
    real_swap(display, drawable);
}
