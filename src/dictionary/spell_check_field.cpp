// The spell check of one hidden word or clue, word by word: each word is highlighted where it
// stands and handed to the dictionary box; a replacement goes back with the capitals of the word
// it replaces and the punctuation around it.
#include <string>

#include "console/console.h"
#include "dictionary/open_dictionary.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {

namespace {

constexpr int HIDDEN_WORD_COL = 5;
constexpr int HIDDEN_WORD_FIELD = 20;
constexpr int CLUE_FIELD = 54;
constexpr int BOX_BELOW_ROW = 14;
constexpr int BOX_ABOVE_ROW = 1;
constexpr int LINES_WITH_BOX_BELOW = 8;

bool is_letter(char c) {
    const char upper = upper_ascii(c);
    return upper >= 'A' && upper <= 'Z';
}

bool is_upper_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The character at 1-based position `pos`, or NUL past the end.
char char_at(const std::string& text, int pos) {
    return pos >= 1 && pos <= static_cast<int>(text.size()) ? text[static_cast<size_t>(pos - 1)] : '\0';
}

// The text from 1-based position `pos` on, `count` characters at most (all when count < 0).
std::string mid(const std::string& text, int pos, int count = -1) {
    if (pos < 1 || pos > static_cast<int>(text.size())) return {};
    return count < 0 ? text.substr(static_cast<size_t>(pos - 1))
                     : text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
}

// One candidate of the entry, stripped of what surrounds the word.
struct Candidate {
    int pos = 0;  // where it begins in the work text (1-based)
    int end = 0;  // just after it
    int screen_pos = 0;  // where the word itself begins
    std::string word;   // upper case, handed to the box
    std::string typed;  // with its capitals as typed
    std::string lead;
    std::string tail;
};

// A candidate is the character at `pos` followed by letters and apostrophes, up to the field's width
// (a position past the end of the text counts as a letter).
Candidate candidate_at(const std::string& work, int pos, int field_width) {
    Candidate c;
    c.pos = pos;
    int i = pos + 1;
    while (i <= field_width && (i > static_cast<int>(work.size()) || is_letter(char_at(work, i)) || char_at(work, i) == '\''))
        ++i;
    c.end = i;
    c.typed = mid(work, pos, c.end - pos);
    c.word = upper_ascii(c.typed);
    return c;
}

bool holds_letter(const std::string& text) {
    for (char ch : text)
        if (is_letter(ch)) return true;
    return false;
}

void strip_candidate(Candidate& c) {
    c.screen_pos = c.pos;
    while (!is_letter(c.word.front())) {
        c.lead += c.word.front();
        c.word.erase(0, 1);
        c.typed.erase(0, 1);
        ++c.screen_pos;
    }
    while (!is_upper_letter(c.word.back())) {
        c.tail.insert(c.tail.begin(), c.word.back());
        c.word.pop_back();
        c.typed.pop_back();
    }
    // The possessive goes back in lower case, whatever its case was.
    if (c.word.size() >= 2 && c.word.compare(c.word.size() - 2, 2, "'S") == 0) {
        c.word.erase(c.word.size() - 2);
        c.tail = "'s" + c.tail;
    }
}

void highlight(const SharedState& state, const Candidate& c, int col, int row) {
    use_colors(state, 15, 6, 0, 7);
    for (size_t j = 0; j < c.word.size(); ++j)
        print_at(row, col + c.screen_pos - 1 + static_cast<int>(j), c.typed[j]);
    set_screen_colors(state);
}

// The box opens below an entry on the first nine lines of a page, above the others.
int box_row_for(int row) {
    const int line = (row - 6) % 15 + 1;
    return line <= LINES_WITH_BOX_BELOW ? BOX_BELOW_ROW : BOX_ABOVE_ROW;
}

// The replacement with the capitals of the word it replaces: the last letter typed decides first.
std::string with_capitals_of(const std::string& typed, std::string replacement) {
    if (static_cast<unsigned char>(typed.back()) < '[') return upper_ascii(replacement);
    if (static_cast<unsigned char>(typed.front()) < '[') replacement[0] = upper_ascii(replacement[0]);
    return replacement;
}

}  // namespace

void spell_check_field(SharedState& state, std::string& text, std::string& known_words,
                       const FileField& words10_field, const FileField& words20_field, int col, int row,
                       int16_t& outcome) {
    std::string work = trim_trailing_blanks(text) + " ";
    const int field_width = col == HIDDEN_WORD_COL ? HIDDEN_WORD_FIELD : CLUE_FIELD;
    int word_pos = 1;
    outcome = 0;
    for (;;) {
        if (word_pos > static_cast<int>(work.size()) + 1) break;
        Candidate c = candidate_at(work, word_pos, field_width);
        if (is_blank_text(c.word) || !holds_letter(c.word)) {
            ++word_pos;
            continue;
        }
        strip_candidate(c);
        highlight(state, c, col, row);
        const int old_length = static_cast<int>(c.word.size());
        int16_t box_result = 0;
        open_dictionary(state, c.word, box_row_for(row), known_words, words10_field, words20_field, box_result);
        if (box_result == DICTIONARY_CANCEL) {
            outcome = DICTIONARY_CANCEL;
            return;
        }
        if (box_result != 0) {
            if (is_blank_text(c.word)) {
                sound_alert();
            } else {
                outcome = 1;
                const std::string replacement = with_capitals_of(c.typed, c.word);
                work = (mid(work, 1, word_pos - 1) + c.lead + replacement + c.tail + mid(work, c.end))
                           .substr(0, static_cast<size_t>(field_width));
                c.end += static_cast<int>(replacement.size()) - old_length;
            }
        }
        set_screen_colors(state);
        print_at(row, col, work, true);
        screen_locate(1, 1);
        if (word_pos >= static_cast<int>(work.size())) break;
        word_pos = c.end + 1;
    }
    text = work;
}

}  // namespace lm
