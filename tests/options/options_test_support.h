// The options screen on the headless console: a program state with a typical puzzle's options, the
// word-list screen below, and the menu run on queued keys.
#pragma once

#include <string>

#include "options/options_menu.h"
#include "options/options_menu_state.h"
#include "puzzle/program_state.h"
#include "puzzle/word_list_screen.h"
#include "support/console_fixture.h"

namespace lm::test {

inline std::string sp(int count) { return std::string(static_cast<size_t>(count), ' '); }
inline std::string rep(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

class OptionsScreenTest : public ConsoleTest {
protected:
    OptionsScreenTest() {
        state.color_display = 1;
        state.puzzle_options = {"",      "   10", "MODE1", "   NO", "   NO", "3 60 3", "   NO",
                                "PRINT", "    1", " FAST", "   NO", "   NO", "UPPER"};
        state.header_names = {"", "CLASS", "Biology", "Cells"};
        for (int x = 1; x <= GRID_MAP_DIM; ++x) state.grid_map_columns[static_cast<size_t>(x)] = std::string(GRID_MAP_DIM, ' ');
    }

    // The word-list screen, the options frame over it, and the menu on the queued keys. False when
    // the keys ran out while the menu waited for one (the screen then shows where it stopped).
    bool run_menu(const std::string& script) {
        keys(script);
        return run([&] {
            draw_word_list_screen(state, state.header_names);
            draw_options_layout(state);
            set_puzzle_options(state, state.puzzle_options, state.instruction_sets, state.header_names,
                               state.grid_map_columns, state.grid_map_in_use);
        });
    }

    // Alert tones sounded since the log was last looked at.
    int alerts_since(size_t& seen) {
        int tones = 0;
        for (size_t i = seen; i < front.log().size(); ++i)
            if (front.log()[i].rfind("tone", 0) == 0) ++tones;
        seen = front.log().size();
        return tones / 2;
    }

    // Highlighted (white on cyan) at an option's place: the option being changed.
    // The copies field covers only the last two of its value's five columns.
    bool highlighted(int option) const {
        const int col = option == OPTION_COPIES ? option_column(option) + 3 : option_column(option);
        return attr_at(option_row(option), col) == 0x3F;
    }

    ProgramState state;
};

}  // namespace lm::test
