/*
 * Turns the bytes of a plain word list into the bytes of the two fixed-record word files. Each
 * line goes through word_of_list_line, and the kept words are sorted by text_less and made unique.
 * Each word is then padded into the file its length picks, with the version record at the head of
 * "WORDS10.DAT". The record counts are checked only at the end, against the look-up's reach, and a
 * refusal then stands in place of the whole result.
 */
#include "dictionary/word_list_build.h"

#include <algorithm>

#include "dictionary/word_lookup.h"

namespace lm {

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string padded(const std::string& word, int length) {
    std::string record = word;
    record.resize(static_cast<size_t>(length), ' ');
    return record;
}

BuiltWordFiles refusal_for(const char* file, size_t records, int32_t reach) {
    BuiltWordFiles refused;
    refused.refused = true;
    // The message names the file and both counts, so the user can see how far over the limit the
    // list runs.
    refused.refusal = std::string(file) + " would hold " + std::to_string(records) + " records, but the look-up reaches only " +
           std::to_string(reach) + "; use a shorter word list";
    return refused;
}

bool is_blank_or_line_end(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string word_of_list_line(std::string_view line) {
    // A hand-made list may indent its words or leave blanks after them.
    while (!line.empty() && is_blank_or_line_end(line.front())) line.remove_prefix(1);
    while (!line.empty() && is_blank_or_line_end(line.back())) line.remove_suffix(1);
    // A line must begin and end with a letter, so an apostrophe can only stand inside; an empty or
    // all-blank line is left out here too.
    if (line.empty() || !is_ascii_letter(line.front()) || !is_ascii_letter(line.back())) return {};
    std::string word;
    for (char c : line) {
        if (!is_ascii_letter(c) && c != '\'') return {};
        word += upper(c);
    }
    // The spell check takes a possessive apart and looks up the word before it.
    if (word.size() >= 2 && word.compare(word.size() - 2, 2, "'S") == 0) return {};
    return word;
}

BuiltWordFiles build_word_files(std::string_view word_list, int64_t version) {
    std::vector<std::string> words;
    while (!word_list.empty()) {
        // find gives npos for a last line without "\n", and min turns that into the size, so such
        // a line is still read whole: "CAT" alone gives end 3.
        const size_t end = std::min(word_list.find('\n'), word_list.size());
        std::string word = word_of_list_line(word_list.substr(0, end));
        // A word longer than a "WORDS20.DAT" record could not be stored, so it is dropped rather
        // than cut.
        if (!word.empty() && word.size() <= static_cast<size_t>(WORDS20_RECORD_LENGTH)) words.push_back(std::move(word));
        word_list.remove_prefix(std::min(end + 1, word_list.size()));
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return text_less(a, b); });
    // Every word is upper case by now, so "cat" and "Cat" both became "CAT"; after the sort, the
    // equal words stand together and unique keeps one.
    words.erase(std::unique(words.begin(), words.end()), words.end());

    BuiltWordFiles out;
    out.words10 = padded(std::to_string(version), WORDS10_RECORD_LENGTH);
    for (const std::string& word : words) {
        if (word.size() <= static_cast<size_t>(WORDS10_RECORD_LENGTH)) {
            out.words10 += padded(word, WORDS10_RECORD_LENGTH);
            ++out.word_count10;
        } else {
            out.words20 += padded(word, WORDS20_RECORD_LENGTH);
            ++out.word_count20;
        }
    }
    // The 1 is the version record: a list of 9 short words makes 10 records in "WORDS10.DAT".
    const size_t records10 = static_cast<size_t>(out.word_count10) + 1;
    if (records10 > static_cast<size_t>(WORDS10_MAX_RECORDS)) {
        return refusal_for("WORDS10.DAT", records10, WORDS10_MAX_RECORDS);
    }
    if (out.word_count20 > WORDS20_MAX_RECORDS) {
        return refusal_for("WORDS20.DAT", static_cast<size_t>(out.word_count20), WORDS20_MAX_RECORDS);
    }
    return out;
}

}  // namespace lm
