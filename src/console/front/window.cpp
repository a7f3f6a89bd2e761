#include "console/front/window.h"

#include <GL/glew.h>
// GLEW before any other OpenGL header.
#include <GL/freeglut.h>
#include <GL/freeglut_ucall.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "console/front/window_keys.h"
// Last: Xlib's header for extensions (XESetWireToEvent) defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace lm {
namespace {

constexpr const char* WINDOW_TITLE = "Letter Maze";
// Room left on the screen for the window's frame and the desktop's panels.
constexpr double SCREEN_SHARE = 0.9;

void ignore_glut_warning(const char*, va_list, void*) {}

// Xlib's own handler for a broken connection prints its complaint and ends the process; the
// program has its own way out (see watch_for_window_loss).
int keep_quiet_about_lost_display(Display*) { return 0; }

// Xlib's handler for a refused request is one for the whole process and is told nothing of whose
// request it was: the front end whose window takes the refusals is kept here while it is open,
// with the handler it replaced.
struct RefusalWatch {
    WindowFrontEnd* front_end = nullptr;
    XErrorHandler earlier = nullptr;
};
RefusalWatch refusal_watch;

// Xlib turns each event from the display into an XEvent as it takes it in, through a function per
// event type, before anyone reads it. The notice that a window was destroyed is watched there for
// the front end whose window it may be, with the function it replaced.
using EventConversion = Bool (*)(Display*, XEvent*, xEvent*);
struct DestructionWatch {
    WindowFrontEnd* front_end = nullptr;
    EventConversion earlier = nullptr;
};
DestructionWatch destruction_watch;

// The status of a run whose window went away, for its end (see end_before_freeglut_cleanup).
int status_after_lost_display = 0;

void end_with_status_after_lost_display() {
    std::fflush(nullptr);
    std::_Exit(status_after_lost_display);
}

// freeglut ends its session from an exit handler of its own, which destroys the window and closes
// the display: on a connection that broke, Xlib then prints complaints about it, and it may hang or
// crash on what was left behind when the broken calls were given up. Handlers run in the reverse
// order of their installation, so one installed now ends the process, with the program's status
// and its output flushed, before freeglut's runs.
void end_before_freeglut_cleanup(int status) {
    status_after_lost_display = status;
    std::atexit(end_with_status_after_lost_display);
}

using EventPredicate = Bool (*)(Display*, XEvent*, XPointer);

// The window manager's close button sends the window a WM_DELETE_WINDOW message.
Bool is_close_request(Display*, XEvent* event, XPointer delete_window) {
    return event->type == ClientMessage && event->xclient.format == 32 &&
           static_cast<Atom>(event->xclient.data.l[0]) == *reinterpret_cast<Atom*>(delete_window);
}

Bool is_destruction_notice(Display*, XEvent* event, XPointer window) {
    return event->type == DestroyNotify && event->xdestroywindow.window == *reinterpret_cast<Window*>(window);
}

// The events that the program takes out of the queue itself, in the queue's order: the presses of
// keys in its window and the close button's message.
struct InOrderSearch {
    Window window;
    Atom delete_window;
};
Bool is_key_press_or_close_request(Display* display, XEvent* event, XPointer search_state) {
    auto* search = reinterpret_cast<InOrderSearch*>(search_state);
    if (event->type == KeyPress) return event->xkey.window == search->window;
    return is_close_request(display, event, reinterpret_cast<XPointer>(&search->delete_window));
}

// A search of the queue that takes nothing out of it: the events stay there in their order.
struct QueueSearch {
    EventPredicate matches;
    XPointer argument;
    bool found = false;
};
Bool note_match(Display* display, XEvent* event, XPointer search_state) {
    auto* search = reinterpret_cast<QueueSearch*>(search_state);
    if (!search->found && search->matches(display, event, search->argument)) search->found = true;
    return False;
}
bool queue_holds(Display* display, EventPredicate matches, XPointer argument) {
    QueueSearch search{matches, argument};
    XEvent event;
    XCheckIfEvent(display, &event, note_match, reinterpret_cast<XPointer>(&search));
    return search.found;
}

// A key press read as freeglut reads it (XLookupString, then the key symbol).
std::string pc_key_of(XKeyEvent& press) {
    char text[32];
    KeySym keysym = NoSymbol;
    const int length = XLookupString(&press, text, sizeof text, &keysym, nullptr);
    return x_key_press_key(std::string(text, static_cast<size_t>(std::max(length, 0))), keysym, press.state);
}

// The first key read loads the keyboard's map from the display. The keys left in the queue when a
// request is refused are read inside the handler of the refusal, which must ask the display
// nothing: the map is loaded as the window opens.
void load_keyboard_map(Display* display) {
    int first_keycode = 0, last_keycode = 0;
    XDisplayKeycodes(display, &first_keycode, &last_keycode);
    XKeyEvent press{};
    press.type = KeyPress;
    press.display = display;
    press.keycode = static_cast<unsigned>(first_keycode);
    pc_key_of(press);
}

}  // namespace

bool window_display_usable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* display = XOpenDisplay(name);
    if (!display) return false;
    int error_base = 0, event_base = 0;
    bool usable = glXQueryExtension(display, &error_base, &event_base);
    if (usable) {
        int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, None};
        XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
        usable = visual != nullptr;
        if (visual) XFree(visual);
    }
    XCloseDisplay(display);
    return usable;
}

int whole_scale(int area_width, int area_height, int rows) {
    int by_width = area_width / ScreenRaster::WIDTH;
    int by_height = area_height / (rows * ScreenRaster::CELL_HEIGHT);
    return std::max(1, std::min(by_width, by_height));
}

WindowFrontEnd::WindowFrontEnd(const char* program_name, BitmapFont font)
    : font_(std::move(font)), raster_(font_) {
    open_window(program_name);
}

WindowFrontEnd::~WindowFrontEnd() {
    while_window_lasts([this] {
        if (window_ && !closed_) {
            glutSetWindow(window_);
            if (texture_) glDeleteTextures(1, &texture_);
            glutDestroyWindow(window_);
        }
        glutExit();
    });
    window_ = 0;
    if (window_gone_) end_before_freeglut_cleanup(end_status_);
    XSetIOErrorHandler(earlier_io_error_handler_);
    if (refusal_watch.front_end == this) {
        XSetErrorHandler(refusal_watch.earlier);
        refusal_watch = {};
    }
    // Its conversion stays with the display, which freeglut has closed or which is never called again.
    if (destruction_watch.front_end == this) destruction_watch.front_end = nullptr;
}

// A display can go away at any moment: the X server ends (a logout, a dropped `ssh -X`) or the
// window is killed (xkill). Xlib notices it inside whichever call next reads or writes the
// connection, and by default ends the process there, before anything is saved. Here its exit
// handler jumps back instead to the front end's own call that reached the display (each is made
// through while_window_lasts), so that nothing more of Xlib, GLX, OpenGL or freeglut runs on
// the broken connection: letting the handler return would carry on inside those libraries with
// the replies missing (Mesa's software GLX, for one, then reads the window's size from variables
// that a failed XGetGeometry never filled). The run then ends through the program's own quit,
// which saves everything as a hang-up does.
// A window that another program destroyed (`xdotool windowclose`) leaves the connection whole, but
// the display refuses the next drawing request; Xlib's default handler for a refusal ends the
// process too. Any refusal is taken the same way: the window cannot be trusted to show the
// program any more, and the way out never calls the display again.
void WindowFrontEnd::watch_for_window_loss() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    earlier_io_error_handler_ = XSetIOErrorHandler(keep_quiet_about_lost_display);
    XSetIOErrorExitHandler(
        display, [](Display*, void* self) { static_cast<WindowFrontEnd*>(self)->leave_lost_window(); }, this);
    refusal_watch.front_end = this;
    refusal_watch.earlier = XSetErrorHandler([](Display* display, XErrorEvent*) {
        if (refusal_watch.front_end) refusal_watch.front_end->leave_refused_window(display);
        return 0;
    });
    destruction_watch.front_end = this;
    destruction_watch.earlier = XESetWireToEvent(display, DestroyNotify, [](Display* display, XEvent* event, xEvent* wire) {
        const Bool queued = destruction_watch.earlier(display, event, wire);
        if (queued && destruction_watch.front_end) destruction_watch.front_end->note_destruction(event->xdestroywindow.window);
        return queued;
    });
}

// freeglut passes over the notice that its window was destroyed, and with nothing to draw (help,
// a menu or a question waiting for a key) nobody would ask the display anything that fails: the
// program would wait for keys from a window that is gone, for ever. So the program notes the notice
// as Xlib takes it in, whoever reads it from the queue then (freeglut reads whatever comes while it
// empties the queue, so a search of the queue may come too late). Keys typed just before the window
// went come ahead of the notice: freeglut hands them over first (see pump_events).
void WindowFrontEnd::note_destruction(unsigned long window) {
    if (window == x_window_) destruction_noticed_ = true;
}

// A refused request is read from the display with everything that came before it: keys typed just
// before the window went are then in Xlib's queue, ahead of the notice of its destruction, and
// nobody would hand them over. They are taken here, in the handler of the refusal, where Xlib lets
// its queue be read; once the handler is left by a jump, Xlib's note of the handlers running points
// into the stack that was left, and nothing may call Xlib again.
void WindowFrontEnd::leave_refused_window(Display* display) {
    if (display_calls_ && !window_gone_) take_keys_left_in_queue(display);
    leave_lost_window();
}

// Only what the queue already holds: with events there, XNextEvent reads nothing from the display.
// The keys end with the notice that the window was destroyed (a window that is gone has the focus
// no more).
void WindowFrontEnd::take_keys_left_in_queue(Display* display) {
    InOrderSearch search{x_window_, close_message_};
    XEvent event;
    while (XQLength(display) > 0) {
        XNextEvent(display, &event);
        if (is_destruction_notice(display, &event, reinterpret_cast<XPointer>(&x_window_))) return;
        if (is_key_press_or_close_request(display, &event, reinterpret_cast<XPointer>(&search))) take_in_order(event);
    }
}

// A key press or the close button's message that the program took out of the queue itself; returns
// whether it was the close button's.
bool WindowFrontEnd::take_in_order(XEvent& event) {
    if (event.type == KeyPress) {
        add_key(pc_key_of(event.xkey));
        return false;
    }
    close_button_.pressed();
    return true;
}

void WindowFrontEnd::add_key(std::string key) { close_button_.add(std::move(key), pending_keys()); }

void WindowFrontEnd::leave_lost_window() {
    window_gone_ = true;
    // From Xlib's handlers this jumps out of the middle of a call into Xlib (and of GLX, OpenGL or
    // freeglut above it), leaving their state half changed: the display held by the handler's
    // caller, a reply half read, a request half built, freeglut's own bookkeeping midway. That is
    // safe only because nothing calls the display again from here on: every call into it goes
    // through while_window_lasts, which does nothing once window_gone_ is set, and freeglut's own
    // clean-up at exit is never reached (end_before_freeglut_cleanup).
    if (display_calls_) std::longjmp(*display_calls_, 1);
}

// The calls must hold nothing that needs destroying: a lost window leaves them by a jump.
template <class DisplayCalls>
void WindowFrontEnd::while_window_lasts(DisplayCalls&& calls) {
    if (window_gone_) return;
    std::jmp_buf here;
    std::jmp_buf* const outer = display_calls_;
    if (setjmp(here) == 0) {
        display_calls_ = &here;
        calls();
    }
    display_calls_ = outer;
}

void WindowFrontEnd::open_window(const char* program_name) {
    // Only the program's name: freeglut takes options such as -display out of the arguments it
    // is given, and the program's own are none of its business.
    int argc = 1;
    char* argv[] = {const_cast<char*>(program_name), nullptr};
    glutInitWarningFuncUcall(ignore_glut_warning, nullptr);
    glutInit(&argc, argv);
    // Closing the window must come back to us, so that the program ends the way it always ends.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    int scale = whole_scale(static_cast<int>(glutGet(GLUT_SCREEN_WIDTH) * SCREEN_SHARE),
                            static_cast<int>(glutGet(GLUT_SCREEN_HEIGHT) * SCREEN_SHARE), rows_);
    window_width_ = ScreenRaster::WIDTH * scale;
    window_height_ = rows_ * ScreenRaster::CELL_HEIGHT * scale;
    glutInitWindowSize(window_width_, window_height_);
    window_ = glutCreateWindow(WINDOW_TITLE);
    window_rows_ = rows_;
    glutDisplayFuncUcall(on_display, this);
    glutReshapeFuncUcall(on_reshape, this);
    glutKeyboardFuncUcall(on_keyboard, this);
    glutSpecialFuncUcall(on_special, this);
    glutCloseFuncUcall(on_close, this);

    if (glewInit() != GLEW_OK || !GLEW_VERSION_1_2) {
        glutDestroyWindow(window_);
        window_ = 0;
        glutExit();
        throw std::runtime_error("the display's OpenGL is too old");
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Whole-factor scaling with nearest pixels keeps the font's pixels sharp and square.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A power-of-two texture works on every OpenGL; the screen uses its top-left part.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_width_, texture_height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (Display* display = glXGetCurrentDisplay()) display_fd_ = ConnectionNumber(display);
    x_window_ = glXGetCurrentDrawable();  // freeglut draws straight into its window
    if (Display* display = glXGetCurrentDisplay()) {
        close_message_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
        load_keyboard_map(display);
    }
    watch_for_window_loss();
    while_window_lasts([] { glutMainLoopEvent(); });
}

// freeglut asks for the picture inside its event processing; it is drawn once that has returned,
// so that no call of ours into the display runs inside freeglut's.
void WindowFrontEnd::on_display(void* self) { static_cast<WindowFrontEnd*>(self)->dirty_ = true; }

void WindowFrontEnd::on_reshape(int width, int height, void* self) {
    auto* front = static_cast<WindowFrontEnd*>(self);
    front->window_width_ = width;
    front->window_height_ = height;
    front->dirty_ = true;
}

void WindowFrontEnd::on_keyboard(unsigned char key, int, int, void* self) {
    static_cast<WindowFrontEnd*>(self)->add_key(glut_char_key(key, glutGetModifiers()));
}

void WindowFrontEnd::on_special(int key, int, int, void* self) {
    static_cast<WindowFrontEnd*>(self)->add_key(glut_special_key(key, glutGetModifiers()));
}

// Called by freeglut as the window goes. Nothing may be thrown through freeglut, so the end of the
// program is only noted here and carried out once freeglut has returned.
void WindowFrontEnd::on_close(void* self) { static_cast<WindowFrontEnd*>(self)->closed_ = true; }

void WindowFrontEnd::fit_window_to_rows(int rows) {
    window_rows_ = rows;
    if (!window_ || closed_) return;
    while_window_lasts([this, rows] {
        glutSetWindow(window_);
        if (glutGet(GLUT_FULL_SCREEN)) return;  // full screen: the picture is scaled inside it
        int scale = whole_scale(static_cast<int>(glutGet(GLUT_SCREEN_WIDTH) * SCREEN_SHARE),
                                static_cast<int>(glutGet(GLUT_SCREEN_HEIGHT) * SCREEN_SHARE), rows);
        glutReshapeWindow(ScreenRaster::WIDTH * scale, rows * ScreenRaster::CELL_HEIGHT * scale);
    });
}

void WindowFrontEnd::draw() {
    if (!window_ || closed_ || window_gone_) return;
    const bool whole_screen = static_cast<int>(cells_.size()) >= rows_ * 80;
    if (whole_screen) raster_.draw(cells_, rows_, cursor_, text_blink_on_, cursor_blink_on_);
    while_window_lasts([this, whole_screen] { show_raster(whole_screen); });
    dirty_ = false;
    last_draw_ = steady_seconds();
}

void WindowFrontEnd::show_raster(bool whole_screen) {
    glutSetWindow(window_);
    glViewport(0, 0, window_width_, window_height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, window_width_, window_height_, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (whole_screen) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, raster_.width(), raster_.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        raster_.pixels().data());
        int scale = whole_scale(window_width_, window_height_, rows_);
        int width = raster_.width() * scale;
        int height = raster_.height() * scale;
        int left = std::max(0, (window_width_ - width) / 2);
        int top = std::max(0, (window_height_ - height) / 2);
        float s = static_cast<float>(raster_.width()) / texture_width_;
        float t = static_cast<float>(raster_.height()) / texture_height_;
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(left, top);
        glTexCoord2f(s, 0);
        glVertex2i(left + width, top);
        glTexCoord2f(s, t);
        glVertex2i(left + width, top + height);
        glTexCoord2f(0, t);
        glVertex2i(left, top + height);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    glutSwapBuffers();
}

void WindowFrontEnd::present(const Machine& machine) {
    const Page& page = machine.page(machine.visible_page());
    auto shape = machine.cursor_shape();  // (X11 takes the type's name for a macro)
    cells_ = page.cells;
    rows_ = machine.rows();
    cursor_ = RasterCursor{shape.visible, page.cursor_row, page.cursor_col, shape.start_line, shape.stop_line};
    if (rows_ != window_rows_) fit_window_to_rows(rows_);
    dirty_ = true;
    if (steady_seconds() - last_draw_ >= FRAME_INTERVAL) draw();
}

void WindowFrontEnd::flush_output() {
    if (dirty_) draw();
}

void WindowFrontEnd::program_ended(int status) {
    end_status_ = status;
    RealFrontEnd::program_ended(status);
}

void WindowFrontEnd::fullscreen(bool on) {
    if (!window_ || closed_) return;
    while_window_lasts([this, on] {
        glutSetWindow(window_);
        if (on) glutFullScreen();
        else glutLeaveFullScreen();
    });
    if (!on) fit_window_to_rows(rows_);
}

void WindowFrontEnd::mouse_shown(bool shown) {
    if (!window_ || closed_) return;
    while_window_lasts([this, shown] {
        glutSetWindow(window_);
        glutSetCursor(shown ? GLUT_CURSOR_INHERIT : GLUT_CURSOR_NONE);
    });
}

bool WindowFrontEnd::anything_blinks() const {
    return std::any_of(cells_.begin(), cells_.end(), [](const Cell& cell) { return (cell.attr & 128) != 0; });
}

// Returns whether the picture changed: blinking text or the cursor turned on or off.
bool WindowFrontEnd::update_blink(double now) {
    bool text_on = std::fmod(now, 2 * TEXT_BLINK_HALF_PERIOD) < TEXT_BLINK_HALF_PERIOD;
    bool cursor_on = std::fmod(now, 2 * CURSOR_BLINK_HALF_PERIOD) < CURSOR_BLINK_HALF_PERIOD;
    bool changed = (cursor_on != cursor_blink_on_ && cursor_.visible) || (text_on != text_blink_on_ && anything_blinks());
    text_blink_on_ = text_on;
    cursor_blink_on_ = cursor_on;
    return changed;
}

// freeglut destroys the window as soon as it sees the close button's message; the program takes
// the message first, so that the window stays while the user is asked what becomes of the entries.
// Keys typed before the button was pressed come first: those ahead of the message in the queue are
// taken with it, in their order (freeglut hands over only those it reads before).
void WindowFrontEnd::take_close_requests() {
    Display* display = glXGetCurrentDisplay();
    if (!display || close_message_ == None) return;
    InOrderSearch search{x_window_, close_message_};
    XEvent event;
    while (queue_holds(display, is_close_request, reinterpret_cast<XPointer>(&close_message_))) {
        // The events up to the first message, in their order: the keys ahead of it, then it.
        bool message_taken = false;
        while (!message_taken) {
            if (!XCheckIfEvent(display, &event, is_key_press_or_close_request, reinterpret_cast<XPointer>(&search)))
                return;
            message_taken = take_in_order(event);
        }
    }
}

// A drawing request into a window that is gone is refused. With nothing drawn for a while, a
// question about the window's size is asked instead, once in WINDOW_QUESTION_INTERVAL, should the
// notice of the window's destruction never come (another client may take the window's events).
void WindowFrontEnd::ask_whether_window_lasts(double now) {
    if (now - last_draw_ < WINDOW_QUESTION_INTERVAL || now - last_window_question_ < WINDOW_QUESTION_INTERVAL) return;
    last_window_question_ = now;
    if (!window_ || closed_ || !x_window_) return;
    while_window_lasts([this] {
        Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        XGetGeometry(glXGetCurrentDisplay(), x_window_, &root, &x, &y, &width, &height, &border, &depth);
    });
}

void WindowFrontEnd::pump_events() {
    if (!window_ || closed_) return;
    while_window_lasts([this] {
        take_close_requests();
        // freeglut empties the queue: every event that came before the notice is handled.
        glutMainLoopEvent();
        if (destruction_noticed_) leave_lost_window();
    });
}

// A signal asks the program to end as it does in the terminal: the first request is answered,
// through the program's own quit, which saves the entries without asking when nobody may be there.
// The window's own requests come after the keys typed before them, as they would had the program
// read each key as it came: the close button (which the user may take back; the keys typed after it
// follow it, once the program has begun to answer it), the window that freeglut destroyed, the
// window gone.
void WindowFrontEnd::take_end_requests(Machine& machine) {
    if (EndSignals::requested()) machine.request_quit(128 + EndSignals::first_signal(), EndSignals::unattended());
    if (!close_button_.take_requests(machine, pending_keys())) return;
    if (closed_) {
        machine.request_quit(0, true);  // the program's own quit saves the puzzle on the way out
    } else if (window_gone_) {
        machine.request_quit(WINDOW_GONE_STATUS, true);  // nobody is left to answer
    }
}

void WindowFrontEnd::deliver_keys(Machine& machine) {
    if (closed_) window_ = 0;  // freeglut has destroyed it: nobody can be asked any more
    take_end_requests(machine);
    pending_keys().hand_over(machine);
}

void WindowFrontEnd::wait_for_display_events(double seconds) {
    if (seconds <= 0) return;
    int milliseconds = static_cast<int>(std::ceil(seconds * 1000));
    if (display_fd_ >= 0 && !window_gone_) {
        pollfd display{display_fd_, POLLIN, 0};
        poll(&display, 1, milliseconds);
    } else {
        poll(nullptr, 0, milliseconds);
    }
}

void WindowFrontEnd::process_events(Machine& machine, double max_wait) {
    pump_events();
    deliver_keys(machine);
    double now = steady_seconds();
    if (update_blink(now)) dirty_ = true;
    if (dirty_ && (max_wait > 0 || now - last_draw_ >= FRAME_INTERVAL)) draw();
    if (max_wait <= 0 || machine.pending_keys() > 0) return;
    ask_whether_window_lasts(now);
    // Sleep until the display has something for us, the next blink, or the end of the wait.
    double wait = max_wait;
    if (cursor_.visible) wait = std::min(wait, CURSOR_BLINK_HALF_PERIOD - std::fmod(now, CURSOR_BLINK_HALF_PERIOD));
    else if (anything_blinks()) wait = std::min(wait, TEXT_BLINK_HALF_PERIOD - std::fmod(now, TEXT_BLINK_HALF_PERIOD));
    wait_for_display_events(wait + 0.001);
    pump_events();
    deliver_keys(machine);
    if (update_blink(steady_seconds())) draw();
}

}  // namespace lm
