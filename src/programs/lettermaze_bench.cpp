// Times the puzzle maker headless at " FAST" on a word list read from a file. Every puzzle gets a
// new seed and is made twice from the same seed, so both timings are of the same puzzle:
//   word list to filled grid  the maker screen, preparation, placement and fill with their drawing,
//                             as make_puzzle runs them; when a word finds no room, until the maker
//                             says "No room left for it.";
//   whole path to the file    the whole of make_puzzle as a user drives it: the destination menu
//                             gets " DISK" and a file name, and the time ends when make_puzzle
//                             returns after closing the ".TXT" file (puzzles that fit only).
// Usage: lettermaze-bench --words FILE --size N --mode MODEn [--puzzles COUNT] [--dir DIR]
// A word list holds one word a line; blank lines and lines starting with # are left out.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/machine.h"
#include "maker/make_puzzle.h"

namespace lm {
namespace {

using Clock = std::chrono::steady_clock;

// A front end that answers the maker's screens by what they show, with a virtual clock. It looks
// at the screen only after a run of empty polls with nothing drawn in between: the maker is then
// waiting for a key. The placement and the fill poll once per attempt or cell and draw between
// most polls, so they never pay for the look; the run costs a few microseconds of polling.
class BenchFrontEnd : public FrontEnd {
public:
    double now_seconds() override { return clock_; }
    void present(const Machine&) override {}
    void on_empty_poll(Machine& machine, long idle_polls) override {
        if (idle_polls != WAITING_POLL) return;
        if (shows(machine, 7, "No room left for it.")) {
            no_room_seen = Clock::now();
            machine.push_key("\x1b");
        } else if (shows(machine, 18, "Enter file name.")) {
            for (char c : std::string("BENCH\r")) machine.push_key(std::string(1, c));
        } else if (shows(machine, 16, " Send to...")) {
            machine.push_key("3");
            machine.push_key("\r");
        }
    }
    void pause(Machine&, double seconds) override { clock_ += seconds; }
    bool can_show_rows(int) override { return true; }
    void tone(double, double) override {}
    void beep() override {}
    bool print_page(const std::vector<std::string>&) override { return true; }

    // The maker seeds the random numbers from the clock.
    void set_clock(double seconds) { clock_ = seconds; }
    std::optional<Clock::time_point> no_room_seen;

private:
    static constexpr long WAITING_POLL = 64;
    static bool shows(const Machine& machine, int row, const std::string& text) {
        return machine.row_text(machine.visible_page(), row).find(text) != std::string::npos;
    }
    double clock_ = 0;
};

struct PuzzleSetup {
    std::string name;
    std::vector<std::string> words;
    int size = 0;
    std::string difficulty;  // MODE1 to MODE5
};

ProgramState state_for(const PuzzleSetup& setup) {
    std::string size = std::to_string(setup.size);
    size.insert(0, 5 - std::min<size_t>(size.size(), 5), ' ');
    ProgramState state;
    state.color_display = 1;
    state.puzzle_options = {"",      size,    setup.difficulty, "   NO", "   NO", "3 60 3", "   NO",
                            " DISK", "    1", " FAST",          "   NO", "   NO", "UPPER"};
    for (auto& column : state.grid_map_columns) column = std::string(GRID_MAP_DIM, ' ');
    for (size_t i = 0; i < setup.words.size(); ++i) state.word_list[i + 1][WORD_COLUMN_HIDDEN] = setup.words[i];
    return state;
}

double cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall and CPU seconds of one stage over many puzzles.
struct Timings {
    std::vector<double> wall;
    double cpu = 0;

    void add(Clock::time_point start, Clock::time_point end, double cpu_start) {
        wall.push_back(std::chrono::duration<double>(end - start).count());
        cpu += cpu_seconds() - cpu_start;
    }
    double mean() const {
        double sum = 0;
        for (double w : wall) sum += w;
        return sum / static_cast<double>(wall.size());
    }
    double median() const {
        std::vector<double> sorted = wall;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Results {
    Timings to_filled_grid, to_no_room, whole_path;
    std::vector<int> placed;
};

// One machine, in its own folder, for every puzzle of the run.
class Bench {
public:
    Bench(const PuzzleSetup& setup, const std::filesystem::path& dir) : setup_(setup), machine_(front_, dir.string()) {}

    void make(int puzzle, Results& results) {
        const double seed_time = 30000 + 1.7 * puzzle;
        int placed = 0;
        const bool no_room = time_to_filled_grid(seed_time, results, placed);
        results.placed.push_back(placed);
        if (!no_room) time_whole_path(seed_time, results);
    }

private:
    // Returns whether the maker found no room for a word.
    bool time_to_filled_grid(double seed_time, Results& results, int& placed) {
        ProgramState state = state_for(setup_);
        MakerState maker;
        front_.set_clock(seed_time);
        front_.no_room_seen.reset();
        const double cpu_start = cpu_seconds();
        const auto start = Clock::now();
        const MakerOutcome outcome = make_filled_grid(state, maker);
        const auto end = Clock::now();
        if (front_.no_room_seen) {
            results.to_no_room.add(start, *front_.no_room_seen, cpu_start);
            placed = maker.word_number - 1;
            return true;
        }
        if (outcome != MakerOutcome::Continue) throw std::runtime_error("the maker stopped before the grid was full");
        results.to_filled_grid.add(start, end, cpu_start);
        placed = maker.word_count;
        return false;
    }

    void time_whole_path(double seed_time, Results& results) {
        ProgramState state = state_for(setup_);
        MakerState maker;
        front_.set_clock(seed_time);
        const double cpu_start = cpu_seconds();
        const auto start = Clock::now();
        make_puzzle(state, maker);
        results.whole_path.add(start, Clock::now(), cpu_start);
    }

    const PuzzleSetup& setup_;
    BenchFrontEnd front_;
    Machine machine_;
};

// ---- the report --------------------------------------------------------------------------------

std::string milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.4f ms", seconds * 1000);
    return text;
}

void print_timings(const std::string& what, const Timings& timings, size_t puzzles) {
    if (timings.wall.empty()) return;
    std::printf("  %-36s wall mean %s  median %s  CPU mean %s  (%zu of %zu puzzles)\n", what.c_str(),
                milliseconds(timings.mean()).c_str(), milliseconds(timings.median()).c_str(),
                milliseconds(timings.cpu / static_cast<double>(timings.wall.size())).c_str(), timings.wall.size(),
                puzzles);
}

void print_report(const PuzzleSetup& setup, const Results& results) {
    const size_t puzzles = results.placed.size();
    print_timings("word list to filled grid", results.to_filled_grid, puzzles);
    print_timings("word list to \"No room left for it.\"", results.to_no_room, puzzles);
    print_timings("whole path to BENCH.TXT", results.whole_path, puzzles);
    double sum = 0;
    for (int p : results.placed) sum += p;
    const auto [fewest, most] = std::minmax_element(results.placed.begin(), results.placed.end());
    std::printf("  words placed: %.1f of %zu on average (fewest %d, most %d)\n", sum / static_cast<double>(puzzles),
                setup.words.size(), *fewest, *most);
}

// ---- the command line --------------------------------------------------------------------------

std::vector<std::string> read_word_list(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the word list " + path);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        words.push_back(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
    }
    if (words.empty() || words.size() > static_cast<size_t>(MAX_WORDS))
        throw std::runtime_error(path + ": 1 to " + std::to_string(MAX_WORDS) + " words expected");
    return words;
}

struct Arguments {
    PuzzleSetup setup;
    int puzzles = 2000;
    std::filesystem::path dir;
};

Arguments parse_arguments(int argc, char** argv) {
    Arguments args;
    std::string words_file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) throw std::runtime_error("no value after " + arg);
        const std::string value = argv[++i];
        if (arg == "--words") words_file = value;
        else if (arg == "--size") args.setup.size = std::stoi(value);
        else if (arg == "--mode") args.setup.difficulty = value;
        else if (arg == "--puzzles") args.puzzles = std::stoi(value);
        else if (arg == "--dir") args.dir = value;
        else throw std::runtime_error("unknown option " + arg);
    }
    if (words_file.empty() || args.setup.size < 5 || args.setup.size > 39 || args.setup.difficulty.empty() ||
        args.puzzles < 1)
        throw std::runtime_error(
            "usage: lettermaze-bench --words FILE --size 5..39 --mode MODEn [--puzzles COUNT] [--dir DIR]");
    args.setup.words = read_word_list(words_file);
    args.setup.name = std::filesystem::path(words_file).stem().string();
    if (args.dir.empty())
        args.dir = std::filesystem::temp_directory_path() / ("lettermaze-bench-" + std::to_string(::getpid()));
    return args;
}

constexpr int WARM_UP_PUZZLES = 20;

}  // namespace
}  // namespace lm

int main(int argc, char** argv) {
    try {
        const lm::Arguments args = lm::parse_arguments(argc, argv);
        const bool own_dir = !std::filesystem::exists(args.dir);
        std::filesystem::create_directories(args.dir);
        {
            lm::Bench bench(args.setup, args.dir);
            lm::Results warm_up;
            for (int i = 0; i < lm::WARM_UP_PUZZLES; ++i) bench.make(-1 - i, warm_up);
            lm::Results results;
            for (int i = 0; i < args.puzzles; ++i) bench.make(i, results);
            std::printf("%s: %zu words, grid %d, %s, %d puzzles, files in %s\n", args.setup.name.c_str(),
                        args.setup.words.size(), args.setup.size, args.setup.difficulty.c_str(), args.puzzles,
                        args.dir.c_str());
            lm::print_report(args.setup, results);
        }
        if (own_dir) std::filesystem::remove_all(args.dir);
    } catch (const std::exception& error) {
        std::cerr << "lettermaze-bench: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
