// The console in a window of its own, through freeglut, GLEW and OpenGL: the screen drawn with a
// PC font, scaled by a whole factor, in the 16 VGA colours, with blinking text and cursor; full
// screen and the mouse cursor switched as the program asks; closing the window ends the program,
// and so do the signals that end a program (a termination request, a hang-up, Ctrl+C or Ctrl+\ in
// the terminal that started it) and a window or display that goes away (the X server ended, the
// window killed or destroyed by another program), through the program's own quit.
#pragma once

#include <csetjmp>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/front/end_signals.h"
#include "console/front/real_front_end.h"
#include "console/front/window_font.h"
#include "console/front/window_keys.h"
#include "console/front/window_raster.h"

// Xlib's Display and XEvent; its header stays out of ours (its macros take names such as Status
// and None).
struct _XDisplay;
union _XEvent;

namespace lm {

// Whether an X display is there and offers OpenGL. freeglut ends the whole process when it cannot
// open its display, so this is asked before freeglut is started.
bool window_display_usable();

// The largest whole factor by which a screen of `rows` rows fits into an area, at least 1.
int whole_scale(int area_width, int area_height, int rows);

class WindowFrontEnd : public RealFrontEnd {
public:
    static constexpr double TEXT_BLINK_HALF_PERIOD = 0.25;
    static constexpr double CURSOR_BLINK_HALF_PERIOD = 0.125;
    // Redraws at most this often while the program is busy drawing.
    static constexpr double FRAME_INTERVAL = 1.0 / 60;
    // While nothing is drawn, whether the window is still there is asked this often.
    static constexpr double WINDOW_QUESTION_INTERVAL = 1.0;
    // The window on its display is the program's terminal: its going away ends the program as a
    // hang-up does.
    static constexpr int WINDOW_GONE_STATUS = 128 + SIGHUP;

    // Throws std::runtime_error when the window cannot be opened (check window_display_usable()
    // first: without a display freeglut would end the process).
    WindowFrontEnd(const char* program_name, BitmapFont font);
    ~WindowFrontEnd() override;

    void present(const Machine& machine) override;
    void program_ended(int status) override;
    bool can_show_rows(int rows) override { return rows == 25 || rows == 43; }
    void fullscreen(bool on) override;
    void mouse_shown(bool shown) override;

protected:
    void process_events(Machine& machine, double max_wait) override;
    void flush_output() override;

private:
    static void on_display(void* self);
    static void on_reshape(int width, int height, void* self);
    static void on_keyboard(unsigned char key, int x, int y, void* self);
    static void on_special(int key, int x, int y, void* self);
    static void on_close(void* self);

    void open_window(const char* program_name);
    void watch_for_window_loss();
    template <class DisplayCalls>
    void while_window_lasts(DisplayCalls&& calls);
    void leave_lost_window();
    void leave_refused_window(_XDisplay* display);
    void take_keys_left_in_queue(_XDisplay* display);
    bool take_in_order(_XEvent& event);
    void add_key(std::string key);
    void note_destruction(unsigned long window);
    void ask_whether_window_lasts(double now);
    void fit_window_to_rows(int rows);
    void draw();
    void show_raster(bool whole_screen);
    void take_close_requests();
    void pump_events();
    void take_end_requests(Machine& machine);
    void deliver_keys(Machine& machine);
    bool update_blink(double now);
    void wait_for_display_events(double seconds);
    bool anything_blinks() const;

    // The terminal's modes are none of the window's business: only the signals are taken.
    EndSignals end_signals_;
    BitmapFont font_;
    ScreenRaster raster_;
    int window_ = 0;
    bool closed_ = false;  // freeglut destroyed the window
    CloseButtonKeys close_button_;
    int window_width_ = 0;
    int window_height_ = 0;
    unsigned texture_ = 0;
    int texture_width_ = 1024;
    int texture_height_ = 1024;
    int display_fd_ = -1;
    unsigned long x_window_ = 0;       // the window's X resource
    unsigned long close_message_ = 0;  // the atom WM_DELETE_WINDOW, which the close button sends
    // The notice that the window was destroyed came from the display.
    bool destruction_noticed_ = false;
    // The window is gone: its display's connection broke, another program destroyed it, or the
    // display refused a request. From then on nothing calls Xlib, GLX, OpenGL or freeglut again.
    bool window_gone_ = false;
    // Where the calls into the display that run now go back to when the window is lost.
    std::jmp_buf* display_calls_ = nullptr;
    int (*earlier_io_error_handler_)(_XDisplay*) = nullptr;  // put back at the end
    int end_status_ = 0;  // the status the program ended with

    std::vector<Cell> cells_;
    int rows_ = 25;
    int window_rows_ = 0;
    RasterCursor cursor_;
    bool text_blink_on_ = true;
    bool cursor_blink_on_ = true;
    bool dirty_ = true;
    double last_draw_ = 0;
    double last_window_question_ = 0;
};

}  // namespace lm
