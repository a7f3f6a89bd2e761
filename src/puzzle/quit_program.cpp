/*
 * Shows a goodbye box, then ends the run: the box stays up for the rest of two seconds, the screen
 * is cleared in plain colours with the cursor on row 22, and program_system ends the program with
 * the given status and note.
 */
#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "puzzle/quit_program.h"

namespace lm {

namespace {

constexpr double GOODBYE_SECONDS = 2.0;

void draw_goodbye_box(const SharedState& state) {
    use_colors(state, 15, 7);
    screen_cls();
    draw_framed_panel(state, 20, 10, 40, 5, 4);
    screen_locate(12, 36, false);
    screen_print("Goodbye.");
}

}  // namespace

void quit_program(const SharedState& state, int status, const std::string& note) {
    // The drawing counts towards the two seconds; keys pressed meanwhile stay unread.
    const double start = clock_timer();
    draw_goodbye_box(state);
    // When drawing took two seconds or more, remaining is zero or negative and no pause follows.
    const double remaining = GOODBYE_SECONDS - clock_elapsed_since(start);
    if (remaining > 0) clock_pause(remaining);

    screen_color(7, 0);
    screen_cls();
    screen_locate(22, 1);
    program_system(status, note);
}

}  // namespace lm
