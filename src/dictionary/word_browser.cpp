#include "dictionary/word_browser.h"

#include <algorithm>
#include <cmath>

namespace lm {

namespace {

bool is_vowel(char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y'; }

// A text of any length loses every blank, so a clue word longer than a record keeps its consonants.
std::string consonants(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && !is_vowel(c)) out += c;
    return out;
}

}  // namespace

std::string consonant_key(const std::string& text) { return consonants(text).substr(0, CONSONANT_KEY_LENGTH); }

void sort_text_array(std::vector<std::string>& items, int count) {
    count = std::min(count, static_cast<int>(items.size()));
    int gap = count - 1;
    for (;;) {
        // The next gap: half the last, rounded down, until it falls below one.
        const double next = gap / 2.0 - 0.1;
        if (next < 0.5) break;
        gap = static_cast<int>(std::lround(next));
        for (int i = 0; i <= count - 1 - gap; ++i) {
            for (int j = i; j >= 0; j -= gap) {
                if (text_less(items[static_cast<size_t>(j)], items[static_cast<size_t>(j + gap)])) break;
                std::swap(items[static_cast<size_t>(j)], items[static_cast<size_t>(j + gap)]);
            }
        }
    }
    if (count > 1 && text_less(items[1], items[0])) std::swap(items[0], items[1]);
}

// ---- browsing ----

std::string BrowseWindow::word10(int32_t record) {
    if (record < WORDS10_FIRST_WORD_RECORD || record > last10_) return {};
    std::string text = words10_.record(record);
    return holds_word(text) ? text : std::string();
}

std::string BrowseWindow::word20(int32_t record) {
    if (record < WORDS20_FIRST_WORD_RECORD || record > last20_) return {};
    std::string text = words20_.record(record);
    return holds_word(text) ? text : std::string();
}

namespace {

// The first record of `first` to `last` that is not below the word, or last + 1 when every one is:
// halving over the sorted records, so a file of any size costs a few reads.
int32_t first_not_below(RecordSource& file, int32_t first, int32_t last, const std::string& word) {
    int32_t low = first;
    int32_t high = std::max(last, first - 1) + 1;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (text_less(file.record(middle), word))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace

void BrowseWindow::start(const std::string& look_up_word) {
    last10_ = word_list_end(words10_, WORDS10_FIRST_WORD_RECORD, WORDS10_MAX_RECORDS);
    last20_ = word_list_end(words20_, WORDS20_FIRST_WORD_RECORD, WORDS20_MAX_RECORDS);
    int32_t p10 = first_not_below(words10_, WORDS10_FIRST_WORD_RECORD, last10_, look_up_word);
    int32_t p20 = first_not_below(words20_, WORDS20_FIRST_WORD_RECORD, last20_, look_up_word);
    // A word after every word of both files opens the list where the earlier of the two files'
    // last words stands: the window is still one stretch of the merged order, from that word on
    // toward the other file's last word, which may stand further down than the window reaches.
    if (p10 > last10_ && p20 > last20_) {
        const std::string last_word10 = word10(last10_);
        const std::string last_word20 = word20(last20_);
        const bool from10 = !last_word10.empty() && (last_word20.empty() || text_less(last_word10, last_word20));
        const std::string& from = from10 ? last_word10 : last_word20;
        p10 = first_not_below(words10_, WORDS10_FIRST_WORD_RECORD, last10_, from);
        p20 = first_not_below(words20_, WORDS20_FIRST_WORD_RECORD, last20_, from);
    }

    next10_ = p10;
    next10_word_ = word10(next10_);
    next20_ = p20;
    next20_word_ = word20(next20_);
    prev10_ = next10_ - 1;
    prev10_word_ = word10(prev10_);
    prev20_ = next20_ - 1;
    prev20_word_ = word20(prev20_);
    slots_ = {};
    for (size_t k = 1; k <= LOOK_AHEAD; ++k) slots_[k] = step_forward();
}

// The lower of the two next words; an equal pair gives the longer file's word first.
BrowseWindow::Slot BrowseWindow::step_forward() {
    const bool have10 = !next10_word_.empty();
    const bool have20 = !next20_word_.empty();
    if (have10 && (!have20 || text_less(next10_word_, next20_word_))) {
        Slot slot{next10_word_, FILE_10};
        next10_word_ = word10(++next10_);
        return slot;
    }
    if (have20) {
        Slot slot{next20_word_, FILE_20};
        next20_word_ = word20(++next20_);
        return slot;
    }
    return {};
}

// The higher of the two words before the window; an equal pair gives the shorter file's word.
BrowseWindow::Slot BrowseWindow::step_back() {
    const bool have10 = !prev10_word_.empty();
    const bool have20 = !prev20_word_.empty();
    if (have20 && (!have10 || text_less(prev10_word_, prev20_word_))) {
        Slot slot{prev20_word_, FILE_20};
        prev20_word_ = word20(--prev20_);
        return slot;
    }
    if (have10) {
        Slot slot{prev10_word_, FILE_10};
        prev10_word_ = word10(--prev10_);
        return slot;
    }
    return {};
}

void BrowseWindow::scroll_up() {
    const Slot stepped = step_back();
    if (stepped.file == NO_FILE) return;
    for (size_t k = 10; k >= 2; --k) slots_[k] = slots_[k - 1];
    slots_[1] = stepped;
    // The word pushed out below goes back to the cursors after the window.
    const Slot& out = slots_[10];
    if (out.file == FILE_10) next10_word_ = word10(--next10_);
    if (out.file == FILE_20) next20_word_ = word20(--next20_);
    slots_[10] = {};
}

void BrowseWindow::scroll_down() {
    const Slot stepped = step_forward();
    for (size_t k = 0; k + 1 <= LOOK_AHEAD; ++k) slots_[k] = slots_[k + 1];
    slots_[LOOK_AHEAD] = stepped;
    // The word pushed out above goes back to the cursors before the window.
    const Slot& out = slots_[0];
    if (out.file == FILE_10) prev10_word_ = word10(++prev10_);
    if (out.file == FILE_20) prev20_word_ = word20(++prev20_);
    slots_[0] = {};
}

int64_t BrowseWindow::words_before() const {
    const int64_t before10 = std::max<int64_t>(0, prev10_ - WORDS10_FIRST_WORD_RECORD + 1);
    const int64_t before20 = std::max<int64_t>(0, prev20_ - WORDS20_FIRST_WORD_RECORD + 1);
    return (prev10_word_.empty() ? 0 : before10) + (prev20_word_.empty() ? 0 : before20);
}

int64_t BrowseWindow::words_after_last_line() const {
    const int64_t after10 = next10_word_.empty() ? 0 : int64_t{last10_} - next10_ + 1;
    const int64_t after20 = next20_word_.empty() ? 0 : int64_t{last20_} - next20_ + 1;
    return (slots_[LOOK_AHEAD].text.empty() ? 0 : 1) + after10 + after20;
}

// ---- suggestions ----

namespace {

// Scans one file from record `first` while the records' first three characters do not pass the
// prefix, keeping the words whose key begins with `key`. Stops after the record at which
// `found` reached the limit, and at the end of the file's word list (`last`).
void scan_for_suggestions(RecordSource& file, int32_t first, int32_t first_word_record, int32_t last,
                          const std::string& prefix, const std::string& key, std::vector<std::string>& found,
                          const SuggestionProgress& on_found) {
    int32_t p = std::max(first, 1);
    for (;;) {
        const std::string record = file.record(p);
        ++p;
        // A record past the list's end or the version record is never a suggestion.
        const bool is_word = p - 1 >= first_word_record && p - 1 <= last && holds_word(record);
        if (is_word && consonant_key(record).compare(0, key.size(), key) == 0) {
            const int top = std::max(0, static_cast<int>(found.size()) - LIST_LINES);
            const int before = static_cast<int>(found.size());
            found.push_back(record);
            if (on_found) on_found(found, top, before);
        }
        const bool within_prefix = !text_less(prefix, record.substr(0, SCAN_PREFIX_LENGTH));
        if (!(p <= last && within_prefix && static_cast<int>(found.size()) < SUGGESTION_LIMIT)) break;
    }
}

}  // namespace

std::vector<std::string> find_suggestions(const std::string& look_up_word, RecordSource& words10,
                                          RecordSource& words20, const SuggestionProgress& on_found) {
    const std::string prefix = look_up_word.substr(0, SCAN_PREFIX_LENGTH);
    const std::string key = consonant_key(look_up_word);
    std::vector<std::string> found;

    const LookUp at10 = search_word_file(prefix, words10, WORDS10_PROBES);
    const int32_t last10 = word_list_end(words10, WORDS10_FIRST_WORD_RECORD, WORDS10_MAX_RECORDS);
    scan_for_suggestions(words10, at10.position, WORDS10_FIRST_WORD_RECORD, last10, prefix, key, found, on_found);

    const LookUp at20 = search_word_file(prefix, words20, WORDS20_PROBES);
    const int32_t first20 = at20.position + (text_less(at20.last_record, prefix) ? 1 : 0);
    const int32_t last20 = word_list_end(words20, WORDS20_FIRST_WORD_RECORD, WORDS20_MAX_RECORDS);
    scan_for_suggestions(words20, first20, WORDS20_FIRST_WORD_RECORD, last20, prefix, key, found, on_found);

    sort_text_array(found, static_cast<int>(found.size()));
    return found;
}

}  // namespace lm
