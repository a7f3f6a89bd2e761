// Loaded into the program under test with LD_PRELOAD: the program is held in the middle of the
// redraw that follows a key, as a slow display or a busy machine holds it, so that what the user
// does meanwhile (more keys, the window destroyed by another program, the close button) arrives
// while the program draws, not while it waits. Once the file HOLD_REDRAW_ARM names exists, the
// first buffer swap after the program read a key press takes the file away, notes "redraw held"
// and waits (at most 30 s) for the file HOLD_REDRAW_RELEASE names; then the real swap runs.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "preload_note.h"

namespace {

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool file_there(const char* variable) {
    const char* path = std::getenv(variable);
    return path && access(path, F_OK) == 0;
}

bool key_read_while_armed = false;
bool held_once = false;

// Taking the file away holds one redraw only.
bool hold_asked() {
    if (!key_read_while_armed) return false;
    key_read_while_armed = false;
    const char* arm = std::getenv("HOLD_REDRAW_ARM");
    return arm && unlink(arm) == 0;
}

void wait_for_release() {
    note_once(held_once, "redraw held\n");
    for (int waited = 0; waited < 3000 && !file_there("HOLD_REDRAW_RELEASE"); ++waited) poll(nullptr, 0, 10);
}

}  // namespace

// freeglut takes each event out of the queue with XNextEvent.
extern "C" int XNextEvent(Display* display, XEvent* event) {
    static const auto real_call = real<int (*)(Display*, XEvent*)>("XNextEvent");
    const int result = real_call(display, event);
    if (event->type == KeyPress && file_there("HOLD_REDRAW_ARM")) key_read_while_armed = true;
    return result;
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto real_call = real<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    if (hold_asked()) wait_for_release();
    real_call(display, drawable);
}
