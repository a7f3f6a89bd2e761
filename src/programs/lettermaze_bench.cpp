// Times the puzzle maker headless at " FAST", from the word list to a ".TXT" file, as a user would
// drive it: the destination menu gets " DISK" and a file name; a word list that cannot fit is timed
// until the maker reports the word that has no room, and then left with ESC.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "console/machine.h"
#include "maker/make_puzzle.h"

namespace lm {
namespace {

using Clock = std::chrono::steady_clock;

// A front end that answers the maker's screens by what they show, with a virtual clock.
class BenchFrontEnd : public FrontEnd {
public:
    double now_seconds() override { return clock_; }
    void present(const Machine&) override {}
    void on_empty_poll(Machine& machine, long idle_polls) override {
        if (idle_polls % LOOK_EVERY_POLLS != 0) return;
        if (shows(machine, 7, "No room left for it.")) {
            no_room_seen = Clock::now();
            machine.push_key("\x1b");
        } else if (shows(machine, 16, " Send to...")) {
            machine.push_key("3");
            machine.push_key("\r");
        } else if (shows(machine, 18, "Enter file name.")) {
            for (char c : std::string("BENCH\r")) machine.push_key(std::string(1, c));
        }
    }
    void pause(Machine&, double seconds) override { clock_ += seconds; }
    bool can_show_rows(int) override { return true; }
    void tone(double, double) override {}
    void beep() override {}
    bool print_page(const std::vector<std::string>&) override { return true; }

    void next_puzzle() { clock_ += 1.7; }  // a new seed for every puzzle
    Clock::time_point no_room_seen{};

private:
    static constexpr long LOOK_EVERY_POLLS = 64;
    static bool shows(const Machine& machine, int row, const std::string& text) {
        return machine.row_text(machine.visible_page(), row).find(text) != std::string::npos;
    }
    double clock_ = 30000;
};

struct PuzzleSetup {
    std::vector<std::string> words;
    std::string size;
    std::string difficulty;
};

ProgramState state_for(const PuzzleSetup& setup) {
    ProgramState state;
    state.color_display = 1;
    state.puzzle_options = {"",      setup.size, setup.difficulty, "   NO", "   NO", "3 60 3", "   NO",
                            " DISK", "    1",    " FAST",          "   NO", "   NO", "UPPER"};
    for (auto& column : state.grid_map_columns) column = std::string(GRID_MAP_DIM, ' ');
    for (size_t i = 0; i < setup.words.size(); ++i) state.word_list[i + 1][WORD_COLUMN_HIDDEN] = setup.words[i];
    return state;
}

std::vector<std::string> mixed_words() {
    const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    std::vector<std::string> words;
    for (int i = 0; i < MAX_WORDS; ++i) {
        const size_t length = 3 + static_cast<size_t>(i * 7 % 10);  // 3 to 12 letters
        std::string word;
        for (size_t k = 0; k < length; ++k) word += letters[(static_cast<size_t>(i) * 5 + k * 3) % letters.size()];
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> repeated_words(int count, size_t length) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(std::string(length, static_cast<char>('A' + i % 26)));
    return words;
}

void make_puzzles(benchmark::State& run, const PuzzleSetup& setup, bool until_no_room) {
    const auto dir = std::filesystem::temp_directory_path() / "lettermaze-bench";
    std::filesystem::create_directories(dir);
    BenchFrontEnd front;
    Machine machine(front, dir.string());
    long attempts = 0;
    double seconds_to_no_room = 0;
    for (auto _ : run) {
        ProgramState state = state_for(setup);
        MakerState maker;
        front.next_puzzle();
        const auto start = Clock::now();
        make_puzzle(state, maker);
        if (until_no_room) seconds_to_no_room += std::chrono::duration<double>(front.no_room_seen - start).count();
        attempts += maker.placement_attempts;
    }
    run.counters["attempts"] = benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
    if (until_no_room)
        run.counters["s_to_no_room"] = benchmark::Counter(seconds_to_no_room, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}

void mixed_60_words_39_mode5(benchmark::State& run) { make_puzzles(run, {mixed_words(), "   39", "MODE5"}, false); }
void twelve_12_letter_words_12_mode1(benchmark::State& run) {
    make_puzzles(run, {repeated_words(12, 12), "   12", "MODE1"}, false);
}
void sixty_20_letter_words_39_cannot_fit(benchmark::State& run) {
    make_puzzles(run, {repeated_words(MAX_WORDS, 20), "   39", "MODE5"}, true);
}

BENCHMARK(mixed_60_words_39_mode5)->Unit(benchmark::kMillisecond);
BENCHMARK(twelve_12_letter_words_12_mode1)->Unit(benchmark::kMillisecond);
BENCHMARK(sixty_20_letter_words_39_cannot_fit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lm

BENCHMARK_MAIN();
