/*
 * Builds the puzzle's entries from the typed word list and orders them for placement.
 * prepare_hidden_words collects the non-blank lines into entries 1..word_count, reduces each
 * hidden word to letters of the chosen case, numbers placement_order 1..word_count and sorts it
 * longest first. sort_entries is a shell sort with a float gap, and it can also sort clue_order by
 * clue.
 */
#include "maker/word_preparation.h"

#include <cmath>
#include <utility>

#include "kit/text_util.h"

namespace lm {
namespace {

// Entries are numbered densely from 1 while entry_line keeps the typed line. A line with a blank
// hidden word is skipped even if it has a clue.
void collect_entries(const ProgramState& state, MakerState& maker) {
    const bool clues_wanted = state.puzzle_options[OPTION_HIDDEN_WORDS_ONLY] == setting::NO;
    maker.word_count = 0;
    for (int line = 1; line <= MAX_WORDS; ++line) {
        const WordLine& typed = state.word_list[static_cast<size_t>(line)];
        if (trim_trailing_blanks(typed[WORD_COLUMN_HIDDEN]).empty()) continue;
        ++maker.word_count;
        PuzzleEntry& entry = maker.puzzle_entries[static_cast<size_t>(maker.word_count)];
        entry.entry_word = trim_blanks(typed[WORD_COLUMN_HIDDEN]);
        const bool has_clue = !trim_trailing_blanks(typed[WORD_COLUMN_CLUE]).empty();
        // A missing clue, or a hidden-words-only puzzle, uses the word itself as the clue. It is
        // copied before cleaning, so it keeps the typed spelling.
        entry.entry_clue = (has_clue && clues_wanted) ? trim_blanks(typed[WORD_COLUMN_CLUE]) : entry.entry_word;
        entry.entry_line = static_cast<int16_t>(line);
    }
}

// Runs after collecting, so only entry_word is cleaned and the clue is left untouched.
void clean_entries(const ProgramState& state, MakerState& maker) {
    const bool lower_case = state.puzzle_options[OPTION_PUZZLE_CASE] == setting::CASE_LOWER;
    for (int e = 1; e <= maker.word_count; ++e) {
        std::string& word = maker.puzzle_entries[static_cast<size_t>(e)].entry_word;
        word = clean_hidden_word(word, lower_case);
    }
}

// Whether the elements at positions i and partner may stay where they are.
bool in_order(const MakerState& maker, int i, int partner) {
    // The test takes the entries through the order array, so only the indices move.
    if (maker.sort_mode == SORT_BY_LENGTH) {
        const auto length_at = [&](int p) {
            return maker.puzzle_entries[static_cast<size_t>(maker.placement_order[static_cast<size_t>(p)])]
                .entry_word.size();
        };
        // With >=, equal lengths are never swapped at a given comparison.
        return length_at(i) >= length_at(partner);
    }
    const auto clue_at = [&](int p) {
        return upper_ascii(
            maker.puzzle_entries[static_cast<size_t>(maker.clue_order[static_cast<size_t>(p)])].entry_clue);
    };
    // std::string compares its bytes as unsigned values, a prefix counting as smaller.
    return clue_at(i) <= clue_at(partner);
}

// The integer nearest to x, ties to the even one (the rounding of storing into an integer).
int nearest(float x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

// Cases every character first and then keeps only the letters in range, so "New-York 2" becomes
// "NEWYORK" in upper case.
std::string clean_hidden_word(const std::string& word, bool lower_case) {
    std::string cased = word;
    for (char& c : cased) c = lower_case ? lower_ascii(c) : upper_ascii(c);
    const char first = lower_case ? 'a' : 'A';
    const char last = lower_case ? 'z' : 'Z';
    std::string kept;
    for (char c : cased)
        if (c >= first && c <= last) kept += c;
    return kept;
}

// A shell sort whose gap is a single-precision number. Its exact steps, rounding included, decide
// where equal keys end up, so they are kept as they are.
void sort_entries(MakerState& maker) {
    // Positions run from 1 to count; slot 0 is never touched.
    auto& order = maker.sort_mode == SORT_BY_LENGTH ? maker.placement_order : maker.clue_order;
    const int count = maker.sort_count;
    float gap = static_cast<float>(count);
    for (;;) {
        // For count 10 the gaps are 4.9, 2.35 and 1.075, and the next one, 0.4375, ends the sort.
        // A count of 0 or 1 stops here at once.
        gap = static_cast<float>(static_cast<double>(gap) / 2.0 - 0.1);
        if (gap < 0.5f) return;
        // For count 10 and gap 4.9, last is nearest(5.1) = 5, and i = 5 pairs with nearest(9.9) =
        // 10.
        const int last = nearest(static_cast<float>(count) - gap);
        int j = 1;
        do {
            int i = j;
            for (;;) {
                int partner = nearest(static_cast<float>(i) + gap);
                // A rounded partner can pass count; it is held to the last position.
                if (partner > count) partner = count;
                if (in_order(maker, i, partner)) break;
                std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(partner)]);
                // After a swap, the step moves back by the gap to test the earlier pair again: i =
                // 6 with gap 4.9 gives nearest(1.1) = 1.
                i = nearest(static_cast<float>(i) - gap);
                if (i <= 0) break;
            }
            ++j;
        } while (j <= last);
    }
}

// Sorting comes after cleaning, so lengths are those of the letters-only words.
void prepare_hidden_words(const ProgramState& state, MakerState& maker) {
    collect_entries(state, maker);
    clean_entries(state, maker);
    for (int p = 1; p <= maker.word_count; ++p) maker.placement_order[static_cast<size_t>(p)] = static_cast<int16_t>(p);
    maker.sort_count = maker.word_count;
    maker.sort_mode = SORT_BY_LENGTH;
    sort_entries(maker);
}

}  // namespace lm
