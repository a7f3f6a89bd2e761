// Loaded into the program under test with LD_PRELOAD: the notice that a window was destroyed
// (DestroyNotify) never reaches the program. Every display the program opens drops the notice as
// Xlib takes it in, before anyone can read it from the queue or see it pass: the program's own
// watch on it included, which hands each notice to the conversion it replaced (this one) first. The
// other ways of learning that the window went stay. The library notes each notice it drops, so a
// run in which none came (or the program took it some other way) cannot pass for one in which the
// notice was hidden.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "preload_note.h"
// Last: Xlib's header for extensions (XESetWireToEvent) defines min and max as macros.
#include <X11/Xlibint.h>

namespace {

bool hidden_once = false;

Bool drop_notice(Display*, XEvent*, xEvent*) {
    note_once(hidden_once, "notice hidden\n");
    return False;  // not queued
}

}  // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    static const auto real_call = reinterpret_cast<Display* (*)(const char*)>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    Display* display = real_call(name);
    if (display) XESetWireToEvent(display, DestroyNotify, drop_notice);
    return display;
}
