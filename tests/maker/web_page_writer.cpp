// Writes the web pages of a small puzzle into a directory, for the browser check: FORM.HTM (the
// gradable form, graded by location), PAGE.HTM (the static page, graded by word) and SHEET.HTM
// (the static page graded by location, with an answer sheet). Each holds a clue with markup
// characters in it and one with letters beyond ASCII, typed in code page 437 as the console does.
#include <cstdio>
#include <string>

#include "console/front/headless.h"
#include "console/machine.h"
#include "maker/maker_state.h"
#include "maker/output_channels.h"
#include "kit/printer_setup_text.h"

namespace lm {
namespace {

void add_word(ProgramState& state, MakerState& maker, const std::string& word, const std::string& clue,
              const std::string& location) {
    const int e = ++maker.word_count;
    state.word_list[static_cast<size_t>(e)] = {word, clue};
    PuzzleEntry& entry = maker.puzzle_entries[static_cast<size_t>(e)];
    entry = PuzzleEntry{word, clue.empty() ? word : clue, location, static_cast<int16_t>(e)};
}

bool write_page(const std::string& send_to, const std::string& grade, const std::string& answer_sheet,
                const std::string& name) {
    ProgramState state;
    state.puzzle_options = {"",      "    5", "MODE5", grade,   answer_sheet, "3 60 3", "   NO",
                            send_to, "    1", " FAST", "   NO", "   NO", "UPPER"};
    state.header_names[HEADER_PUZZLE_NAME] = "Pets & <Friends>";
    MakerState maker;
    maker.grid_size = maker.grid_height = maker.grid_width = 5;
    const char* rows[] = {"CATXY", "DOGQR", "EMUZZ", "ABCDE", "FGHIJ"};
    for (int r = 1; r <= GRID_LINES; ++r) {
        std::string line = r <= 5 ? rows[r - 1] : "";
        line.resize(GRID_LINES, ' ');
        maker.grid_lines[static_cast<size_t>(r)] = line;
    }
    add_word(state, maker, "CAT", "A <b>& pet that \"purrs\"", "A1");
    add_word(state, maker, "DOG", "Barks: \x82t\x82 \x85 No\x89l, 5 \x9c", "A2");  // "été à Noël, 5 £"
    add_word(state, maker, "EMU", "", "A3");
    maker.html_kind = send_to == "HTML1" ? 1 : 2;
    maker.output_file_name = name;
    parse_printer_setup(state.puzzle_options[OPTION_PRINTER_SETUP], maker.top_margin, maker.printed_lines,
                        maker.bottom_margin);
    return write_puzzle_to_destination(state, maker) == OutputOutcome::Written;
}

}  // namespace
}  // namespace lm

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    lm::HeadlessFrontEnd front;
    lm::Machine machine(front, argv[1]);
    const bool written = lm::write_page("HTML1", "POSIT", "   NO", "FORM.HTM") &&
                         lm::write_page("HTML2", " WORD", "   NO", "PAGE.HTM") &&
                         lm::write_page("HTML2", "POSIT", "  YES", "SHEET.HTM");
    return written ? 0 : 1;
}
