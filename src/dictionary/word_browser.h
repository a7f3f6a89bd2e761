// Browsing the two word files as one list in byte order, and the suggestions by consonant key.
// Pure logic over RecordSources: the dictionary box draws what these hold.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/word_lookup.h"

namespace lm {

constexpr int LIST_LINES = 8;
constexpr int CONSONANT_KEY_LENGTH = 5;
constexpr size_t SCAN_PREFIX_LENGTH = 3;
// The scan stops once this many words were found in a file; the next file's first record can
// still add one more.
constexpr int SUGGESTION_LIMIT = 50;

// The first five characters left when A, E, I, O, U, Y and every blank are taken out.
std::string consonant_key(const std::string& text);

// Sorts items 0 to count - 1 in byte order (a diminishing-gap insertion sort).
void sort_text_array(std::vector<std::string>& items, int count);

// The eight lines of the browse list and one look-ahead line onto the merged order of both files,
// with a cursor into each file on either side of the window. Only records that hold words are
// ever read or shown: not record 0, not the version record, nothing past the end of a file's word
// list (its last record within the look-up's reach, before any padding).
class BrowseWindow {
public:
    BrowseWindow(RecordSource& words10, RecordSource& words20) : words10_(words10), words20_(words20) {}

    // The window opens at the place where the word stands or would stand; a word after every word
    // opens it on the earlier of the two files' last words, and scrolling down goes on to the
    // other's. Each file's list end and the place are found by halving, so the start reads a few
    // dozen records whatever the files' sizes.
    void start(const std::string& look_up_word);
    // Line k (1 to 8) as its file stores it, blank-padded; "" past the last word.
    const std::string& line(int k) const { return slots_[static_cast<size_t>(k)].text; }

    bool can_scroll_up() const { return words_before() >= 1; }
    bool can_page_up() const { return words_before() >= LIST_LINES; }
    bool can_scroll_down() const { return !slots_[LOOK_AHEAD].text.empty(); }
    bool can_page_down() const { return words_after_last_line() >= LIST_LINES; }
    void scroll_up();
    void scroll_down();

private:
    static constexpr size_t LOOK_AHEAD = 9;
    enum WordFileId { NO_FILE = 0, FILE_10 = 1, FILE_20 = 2 };
    struct Slot {
        std::string text;
        int file = NO_FILE;
    };

    Slot step_forward();
    Slot step_back();
    std::string word10(int32_t record);
    std::string word20(int32_t record);
    int64_t words_before() const;
    int64_t words_after_last_line() const;

    RecordSource& words10_;
    RecordSource& words20_;
    std::array<Slot, 11> slots_{};
    // The next records after the window and the records before it, with their texts.
    int32_t next10_ = 0, next20_ = 0, prev10_ = 0, prev20_ = 0;
    // The last record of each file's word list, set by start().
    int32_t last10_ = 0, last20_ = 0;
    std::string next10_word_, next20_word_, prev10_word_, prev20_word_;
};

// Words of both files whose consonant key begins with that of `look_up_word`, found near its
// first three letters, sorted. `on_found` sees the list after each find, with the entry on the
// top line and the number found before this one, so a screen can show the search as it runs.
using SuggestionProgress = std::function<void(const std::vector<std::string>& found, int top, int count_before)>;
std::vector<std::string> find_suggestions(const std::string& look_up_word, RecordSource& words10,
                                          RecordSource& words20, const SuggestionProgress& on_found = {});

}  // namespace lm
