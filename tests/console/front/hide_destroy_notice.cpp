// Loaded into the program under test with LD_PRELOAD: a search of Xlib's event queue never finds
// the notice that a window was destroyed (DestroyNotify), as if the program did not look for it.
// The notice itself stays in the queue; the other ways of learning that the window went stay too.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include "preload_note.h"

namespace {

using Predicate = Bool (*)(Display*, XEvent*, XPointer);

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The caller's predicate and its argument, asked about every event but the notice.
struct Search {
    Predicate predicate;
    XPointer argument;
};

bool searched_once = false;
bool hidden_once = false;

bool hidden(int type) {
    note_once(searched_once, "queue searched\n");
    if (type != DestroyNotify) return false;
    note_once(hidden_once, "notice hidden\n");
    return true;
}

Bool unless_destruction(Display* display, XEvent* event, XPointer search_state) {
    const auto* search = reinterpret_cast<const Search*>(search_state);
    return !hidden(event->type) && search->predicate(display, event, search->argument);
}

XPointer as_argument(Search& search) { return reinterpret_cast<XPointer>(&search); }

// A notice that a search by type found goes back to the head of the queue, where freeglut passes
// over it.
Bool put_back_if_hidden(Display* display, Bool found, XEvent* event) {
    if (!found || !hidden(event->type)) return found;
    XPutBackEvent(display, event);
    return False;
}

}  // namespace

extern "C" Bool XCheckIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer argument) {
    static const auto real_call = real<Bool (*)(Display*, XEvent*, Predicate, XPointer)>("XCheckIfEvent");
    Search search{predicate, argument};
    return real_call(display, event, unless_destruction, as_argument(search));
}

extern "C" int XIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer argument) {
    static const auto real_call = real<int (*)(Display*, XEvent*, Predicate, XPointer)>("XIfEvent");
    Search search{predicate, argument};
    return real_call(display, event, unless_destruction, as_argument(search));
}

extern "C" int XPeekIfEvent(Display* display, XEvent* event, Predicate predicate, XPointer argument) {
    static const auto real_call = real<int (*)(Display*, XEvent*, Predicate, XPointer)>("XPeekIfEvent");
    Search search{predicate, argument};
    return real_call(display, event, unless_destruction, as_argument(search));
}

extern "C" Bool XCheckTypedEvent(Display* display, int type, XEvent* event) {
    static const auto real_call = real<Bool (*)(Display*, int, XEvent*)>("XCheckTypedEvent");
    return put_back_if_hidden(display, real_call(display, type, event), event);
}

extern "C" Bool XCheckTypedWindowEvent(Display* display, Window window, int type, XEvent* event) {
    static const auto real_call = real<Bool (*)(Display*, Window, int, XEvent*)>("XCheckTypedWindowEvent");
    return put_back_if_hidden(display, real_call(display, window, type, event), event);
}
