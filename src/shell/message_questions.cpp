#include "shell/message_questions.h"

#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/screen_text.h"
#include "shell/word_list_editor.h"

namespace lm {

namespace {

// A statement on row 21 and a question on row 23, answered with Y, N or ESC.
bool ask_in_message_area(ProgramState& state, int statement_col, const std::string& statement, int question_col,
                         const std::string& question) {
    clear_message_area(state);
    print_at(21, statement_col, statement);
    print_at(23, question_col, question);
    sound_alert();
    if (wait_for_yes_or_no()) return true;
    redraw_legend(state);
    return false;
}

}  // namespace

bool read_puzzle_again(ProgramState& state, const std::string& otherwise) {
    return ask_in_message_area(state, 12, "The puzzle could not be read whole, so it was not loaded.", 10,
                               "Read it again?   Y = read again,   N = " + otherwise);
}

}  // namespace lm
