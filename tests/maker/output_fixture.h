// A headless console with a made puzzle in hand: a known grid and known entries, put straight into
// the maker's working state, so the output does not depend on where placement put the words.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "kit/printer_setup_text.h"
#include "maker/maker_state.h"
#include "maker/output_channels.h"
#include "puzzle/error_hook.h"
#include "support/console_fixture.h"

namespace lm::test {

class OutputTest : public ConsoleTest {
protected:
    OutputTest() {
        state.color_display = 1;
        state.puzzle_options = {"",      "    5", "MODE5", "   NO", "   NO", "3 60 3", "   NO",
                                " DISK", "    1", " FAST", "   NO", "   NO", "UPPER"};
        // As the program's dispatcher does: the maker's quiet handler keeps the first error.
        machine.set_error_dispatcher([this](int handler) {
            if (handler == ERROR_HANDLER_MAKER_SCREEN_ROWS && state.disk_error_choice == 0)
                state.disk_error_choice = static_cast<int16_t>(machine.last_error());
        });
    }

    void set_option(int option, const std::string& value) { state.puzzle_options[static_cast<size_t>(option)] = value; }

    // The grid, one text per row; its size is the number of rows.
    void set_grid(const std::vector<std::string>& rows) {
        maker.grid_size = static_cast<int16_t>(rows.size());
        maker.grid_height = maker.grid_size;
        maker.grid_width = static_cast<int16_t>(rows.empty() ? 0 : rows.front().size());
        for (int r = 1; r <= GRID_LINES; ++r) {
            std::string line = r <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r - 1)] : "";
            line.resize(GRID_LINES, ' ');
            maker.grid_lines[static_cast<size_t>(r)] = line;
        }
    }

    // A square grid of one letter.
    void set_uniform_grid(int size, char letter = 'X') {
        set_grid(std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), letter)));
    }

    // The next entry, collected from the next word-list line: the word as typed, its clue (empty:
    // the word itself is printed) and where it was placed.
    void add_word(const std::string& typed_word, const std::string& clue, const std::string& location) {
        const int e = ++maker.word_count;
        state.word_list[static_cast<size_t>(e)][WORD_COLUMN_HIDDEN] = typed_word;
        state.word_list[static_cast<size_t>(e)][WORD_COLUMN_CLUE] = clue;
        PuzzleEntry& entry = maker.puzzle_entries[static_cast<size_t>(e)];
        for (char c : typed_word)
            if (c >= 'A' && c <= 'Z') entry.entry_word += c;
        entry.entry_clue = clue.empty() ? typed_word : clue;
        entry.entry_location = location;
        entry.entry_line = static_cast<int16_t>(e);
    }

    // Sends the puzzle where option 7 (set here) says, as the destination menu hands it over.
    OutputOutcome send(const std::string& send_to, const std::string& name = "PUZ") {
        set_option(OPTION_SEND_TO, send_to);
        maker.html_kind = send_to == "HTML1" ? 1 : send_to == "HTML2" ? 2 : 0;
        maker.output_file_name = name + (maker.html_kind != 0 ? ".HTM" : ".TXT");
        parse_printer_setup(state.puzzle_options[OPTION_PRINTER_SETUP], maker.top_margin, maker.printed_lines,
                            maker.bottom_margin);
        OutputOutcome outcome = OutputOutcome::FileFailed;
        EXPECT_TRUE(run([&] { outcome = write_puzzle_to_destination(state, maker); }))
            << "the output stage still waited for a key";
        return outcome;
    }

    // The lines of an output file; every line must end with CR LF.
    std::vector<std::string> file_lines(const std::string& name) {
        const std::string bytes = read_file(name);
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < bytes.size()) {
            const size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                ADD_FAILURE() << "last line without CR LF: " << bytes.substr(start);
                lines.push_back(bytes.substr(start));
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    // The answer-key code the next three draws of the generator give: digit first, then the second
    // letter, then the first.
    static std::string predicted_key_code(uint32_t seed) {
        const auto next = [&seed] {
            seed = static_cast<uint32_t>((uint64_t{seed} * 16598013u + 12820163u) & 0xFFFFFFu);
            return static_cast<double>(seed) / 16777216.0;
        };
        const auto round_even = [](double x) { return static_cast<char>(std::nearbyint(x)); };
        const char digit = round_even(next() * 8 + 49);
        const char second = round_even(next() * 25 + 65);
        const char first = round_even(next() * 25 + 65);
        return std::string("KEY ") + first + second + digit;
    }

    ProgramState state;
    MakerState maker;
};

inline std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }
inline std::string repeated(char c, int count) { return std::string(static_cast<size_t>(count), c); }
// Pieces placed at 1-based columns of a line of `width` blanks.
inline std::string laid_out(int width, const std::vector<std::pair<int, std::string>>& pieces) {
    std::string line(static_cast<size_t>(width), ' ');
    for (const auto& [column, text] : pieces) line.replace(static_cast<size_t>(column - 1), text.size(), text);
    return line;
}
// `lines` followed by empty lines up to `count`.
inline std::vector<std::string> padded(std::vector<std::string> lines, size_t count, const std::string& blank = "") {
    while (lines.size() < count) lines.push_back(blank);
    return lines;
}
inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace lm::test
