/*
 * Draws the program's notices about the puzzle file as a red-framed box centred on display page 3,
 * over a copy of whatever page was visible, so the page underneath is never touched. draw_notice
 * does the drawing; notice_box and WaitNotice record the active and visible pages first and
 * restore them afterwards, notice_box once its answer is read, WaitNotice when it is destroyed.
 * report_puzzle_file_trouble builds the lines of a failure report and shows at most one per
 * command.
 */
#include "puzzle/file_notice.h"

#include <algorithm>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "puzzle/puzzle_file.h"

namespace lm {

namespace {

constexpr int NOTICE_PAGE = 3;
constexpr int NOTICE_COLUMN = 5;
constexpr int NOTICE_WIDTH = 72;
constexpr int NOTICE_RED = 4;

// Cuts the text to the width, then pads its left by half the spare room: 20 characters in 68
// columns get 24 blanks, and the right side stays unpadded.
std::string centred(const std::string& text, int width) {
    const std::string cut = text.substr(0, static_cast<size_t>(width));
    const int left = (width - static_cast<int>(cut.size())) / 2;
    return std::string(static_cast<size_t>(left), ' ') + cut;
}

}  // namespace

namespace {

// The lines in a box on the notice page over a copy of the visible page, which is shown.
void draw_notice(const SharedState& state, const std::vector<std::string>& shown) {
    // Two rows more than the lines, for the frame; with 25 screen rows and 5 lines the box is 7
    // high and starts at row 9, and a box taller than the screen starts at row 1.
    const int height = static_cast<int>(shown.size()) + 2;
    const int top = std::max(1, (screen_rows() - height) / 2);
    screen_pcopy(screen_visible_page(), NOTICE_PAGE);
    screen_mode(NOTICE_PAGE, NOTICE_PAGE);
    use_colors(state, 15, 7);
    draw_framed_panel(state, NOTICE_COLUMN, top, NOTICE_WIDTH, height, NOTICE_RED);
    for (size_t i = 0; i < shown.size(); ++i) {
        screen_locate(top + 1 + static_cast<int>(i), NOTICE_COLUMN + 2, false);
        screen_print(centred(shown[i], NOTICE_WIDTH - 4));
    }
}

// The box, the alert, then `answer` reads the keys until it returns a value; the screen below shows
// again as it was.
template <typename Answer>
auto notice_box(const SharedState& state, const std::vector<std::string>& shown, Answer answer) {
    // Read before drawing, since draw_notice switches both pages to the notice page.
    const int active = screen_active_page();
    const int visible = screen_visible_page();
    draw_notice(state, shown);
    sound_alert();
    const auto result = answer();
    screen_mode(active, visible);
    return result;
}

}  // namespace

void show_file_notice(const SharedState& state, const std::vector<std::string>& lines) {
    std::vector<std::string> shown = lines;
    shown.emplace_back();
    shown.emplace_back("Press any key.");
    notice_box(state, shown, [] { return key_wait(); });
}

WaitNotice::WaitNotice(const SharedState& state, const std::vector<std::string>& lines)
    : active_(screen_active_page()), visible_(screen_visible_page()) {
    draw_notice(state, lines);
}

WaitNotice::~WaitNotice() { screen_mode(active_, visible_); }

bool ask_in_file_notice(const SharedState& state, const std::vector<std::string>& lines) {
    return notice_box(state, lines, [] { return wait_for_yes_or_no(); });
}

// Error 0 means no console error was kept, so a general cause is given instead.
std::string puzzle_file_trouble_cause(int error) { return error != 0 ? error_text(error) : "the file could not be used"; }

std::string puzzle_file_display_name(const ProgramState& state) {
    return state.header_names[HEADER_FILE_NAME] + std::string(PUZZLE_FILE_EXTENSION);
}

void report_puzzle_file_trouble(ProgramState& state, const std::string& what, int error,
                                const std::vector<std::string>& after) {
    // The flag makes further failures of the same command silent, and the count rises only for
    // reports actually shown.
    if (state.puzzle_file_trouble_told) return;
    state.puzzle_file_trouble_told = true;
    ++state.puzzle_file_reports;
    std::vector<std::string> lines = {what + " " + puzzle_file_display_name(state) + ":",
                                      puzzle_file_trouble_cause(error) + "."};
    if (after.empty()) {
        lines.emplace_back("Nothing you typed is lost: it stays in memory, and the next save");
        lines.emplace_back("(F4, ESC and 1 or 3, ...) tries again once the cause is put right.");
    } else {
        lines.insert(lines.end(), after.begin(), after.end());
    }
    show_file_notice(state, lines);
}

}  // namespace lm
