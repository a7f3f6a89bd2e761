// Boxes, panels, the message area and the alert sound shared by every screen.
#pragma once

#include "kit/shared_state.h"

namespace lm {

void draw_double_box(int column, int row, int width, int height);
void draw_shadow_panel(int column, int row, int width, int height, int colour);
// A panel framed one column inside its edges: in colour a shadow panel of `colour` with white text
// on it; in black and white only the frame, in the colours in force.
void draw_framed_panel(const SharedState& state, int column, int row, int width, int height, int colour);
void clear_message_area(const SharedState& state);
void sound_alert();
// What ESC does at a yes-or-no question: answer N (most questions), or nothing, where the screen
// takes only Y or N for an answer.
enum class OnEscape { AnswerNo, Ignore };
// The answer to a yes-or-no question: true on Y, false on N (or ESC, as `escape` says); every other
// key is ignored.
bool wait_for_yes_or_no(OnEscape escape = OnEscape::AnswerNo);

}  // namespace lm
