// Times the dictionary's slowest suggestion search over the word files, and a whole look-up as
// TAB shows it (run by hand):
//   lettermaze-dict-bench [FOLDER]
// FOLDER holds WORDS10.DAT and WORDS20.DAT (the build's word files when left out; padded files
// too). The search reads the files record by record through the console, as the dictionary box
// does. The slowest case is the three-letter prefix with the most words, for a word whose
// consonants match none of them, so that the scan runs over every word of the prefix in both files
// without stopping early. A whole look-up is the look-up of the word, the browse list's start and
// the suggestions, with the records it read.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/front/headless.h"
#include "console/machine.h"
#include "dictionary/open_dictionary.h"
#include "dictionary/word_browser.h"
#include "dictionary/word_file_source.h"

namespace lm {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 1000;

// The prefix that begins the most words of both files.
std::string busiest_prefix(RecordSource& words10, RecordSource& words20, int& words) {
    std::map<std::string, int> counts;
    const int32_t last10 = word_list_end(words10, WORDS10_FIRST_WORD_RECORD, WORDS10_MAX_RECORDS);
    const int32_t last20 = word_list_end(words20, WORDS20_FIRST_WORD_RECORD, WORDS20_MAX_RECORDS);
    for (int32_t r = WORDS10_FIRST_WORD_RECORD; r <= last10; ++r) ++counts[words10.record(r).substr(0, SCAN_PREFIX_LENGTH)];
    for (int32_t r = WORDS20_FIRST_WORD_RECORD; r <= last20; ++r) ++counts[words20.record(r).substr(0, SCAN_PREFIX_LENGTH)];
    const auto busiest = std::max_element(counts.begin(), counts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    words = busiest->second;
    return busiest->first;
}

// Microseconds of each of RUNS searches, sorted.
std::vector<double> time_searches(const std::string& word, RecordSource& words10, RecordSource& words20,
                                  size_t& found) {
    std::vector<double> micros;
    for (int i = 0; i < RUNS; ++i) {
        const auto start = Clock::now();
        found = find_suggestions(word, words10, words20).size();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    return micros;
}

// Counts the records its file gives.
class CountedSource : public RecordSource {
public:
    explicit CountedSource(RecordSource& inner) : inner_(inner) {}
    std::string record(int32_t number) override {
        ++reads;
        return inner_.record(number);
    }
    int32_t count() const override { return inner_.count(); }
    int record_length() const override { return inner_.record_length(); }
    int64_t reads = 0;

private:
    RecordSource& inner_;
};

// Microseconds of each of RUNS whole look-ups of `word`, sorted, and the records one of them read.
std::vector<double> time_look_ups(const std::string& word, RecordSource& words10, RecordSource& words20,
                                  int64_t& reads) {
    CountedSource counted10(words10), counted20(words20);
    std::vector<double> micros;
    for (int i = 0; i < RUNS; ++i) {
        counted10.reads = counted20.reads = 0;
        const auto start = Clock::now();
        look_up_in_word_files(word, counted10, counted20);
        BrowseWindow window(counted10, counted20);
        window.start(word);
        find_suggestions(word, counted10, counted20);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reads = counted10.reads + counted20.reads;
    std::sort(micros.begin(), micros.end());
    return micros;
}

int run(const std::string& folder) {
    HeadlessFrontEnd front;
    Machine machine(front, folder);
    if (!file_exists("WORDS10.DAT") || !file_exists("WORDS20.DAT")) {
        std::fprintf(stderr, "lettermaze-dict-bench: no WORDS10.DAT and WORDS20.DAT in %s\n", folder.c_str());
        return 1;
    }
    file_open("WORDS10.DAT", FileMode::Random, WORDS10_FILE, WORDS10_RECORD_LENGTH);
    const FileField view10 = file_field_add(WORDS10_FILE, WORDS10_RECORD_LENGTH);
    file_open("WORDS20.DAT", FileMode::Random, WORDS20_FILE, WORDS20_RECORD_LENGTH);
    const FileField view20 = file_field_add(WORDS20_FILE, WORDS20_RECORD_LENGTH);
    ConsoleRecordSource words10(view10, WORDS10_FILE, WORDS10_RECORD_LENGTH);
    ConsoleRecordSource words20(view20, WORDS20_FILE, WORDS20_RECORD_LENGTH);

    int prefix_words = 0;
    const std::string prefix = busiest_prefix(words10, words20, prefix_words);
    std::printf("word files: %d and %d records; busiest prefix %s with %d words\n", words10.count(),
                words20.count(), prefix.c_str(), prefix_words);
    // Q after the prefix: no word's consonants go on like that, so nothing stops the scan early.
    for (const std::string& word : {prefix + "QQQQ", prefix + "TRUCTION", prefix}) {
        size_t found = 0;
        const std::vector<double> micros = time_searches(word, words10, words20, found);
        std::printf("%-14s %2zu suggestions: median %7.1f us, 95%% %7.1f us, 99%% %7.1f us, worst %7.1f us (%d runs)\n",
                    word.c_str(), found, micros[micros.size() / 2], micros[micros.size() * 95 / 100],
                    micros[micros.size() * 99 / 100], micros.back(), RUNS);
    }
    for (const std::string word : {"CAT", "ZZZ", "STRENGTHENING"}) {
        int64_t reads = 0;
        const std::vector<double> micros = time_look_ups(word, words10, words20, reads);
        std::printf("look-up %-14s %3lld records: median %7.1f us, 99%% %7.1f us, worst %7.1f us (%d runs)\n",
                    word.c_str(), static_cast<long long>(reads), micros[micros.size() / 2],
                    micros[micros.size() * 99 / 100], micros.back(), RUNS);
    }
    file_close_all();
    return 0;
}

}  // namespace
}  // namespace lm

int main(int argc, char** argv) { return lm::run(argc > 1 ? argv[1] : LETTERMAZE_WORD_FILES_DIR); }
