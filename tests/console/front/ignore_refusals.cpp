// Loaded into the program under test with LD_PRELOAD: the program's own handler of the requests
// the display refuses is never installed; one that lets every refusal pass in silence stands in
// its place. The handlers that the libraries (GLX, freeglut) set for a moment around requests of
// their own are installed as asked.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/auxv.h>

#include "preload_note.h"

namespace {

int let_pass(Display*, XErrorEvent*) { return 0; }

bool replaced_once = false;

// Whether the code at `address` belongs to the program's executable, not to a shared library.
bool in_program(void* address) {
    Dl_info program{}, code{};
    void* program_headers = reinterpret_cast<void*>(getauxval(AT_PHDR));
    return dladdr(program_headers, &program) != 0 && dladdr(address, &code) != 0 &&
           code.dli_fbase == program.dli_fbase;
}

}  // namespace

extern "C" XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    static const auto real_call = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(RTLD_NEXT, "XSetErrorHandler"));
    if (!handler || !in_program(reinterpret_cast<void*>(handler))) return real_call(handler);
    note_once(replaced_once, "refusals let pass\n");
    return real_call(let_pass);
}
