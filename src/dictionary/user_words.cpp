#include "dictionary/user_words.h"

#include <algorithm>
#include <utility>

#include "dictionary/word_browser.h"

namespace lm {
namespace {

// Whether a piece of a hand-made or damaged line can stand as a user word: one the file gives back
// as it is. A leading blank is dropped when the word comes first in the line.
bool can_be_user_word(const std::string& piece) { return !piece.empty() && piece.front() != ' '; }

// One line's words: the line without the blanks at either end, up to its last "."; what follows
// that "." is a piece without its dot, which would otherwise run into the next line's first word.
std::string_view words_of_line(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    const size_t last_dot = line.rfind('.');
    if (last_dot == std::string_view::npos) return {};
    return line.substr(0, last_dot + 1);
}

}  // namespace

bool user_word_file_held_whole(std::string_view bytes) { return bytes.size() <= USER_WORD_FILE_HOLD_MAX; }

std::string user_word_text_of_file(std::string_view bytes) {
    bytes = bytes.substr(0, USER_WORD_FILE_HOLD_MAX);
    std::string text;
    while (!bytes.empty()) {
        const size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        text += words_of_line(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return text;
}

UserWordList parse_user_words(const std::string& known_words) {
    UserWordList list;
    std::string text = known_words;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t p = 1;  // the first character after the leading "."
    int n = 1;     // the number of the word being read
    while (p < text.size()) {
        // After the common words every "." ends a piece, so two dots in a row leave an empty
        // piece, not a word that begins with ".".
        const size_t dot = text.find('.', n > COMMON_WORD_COUNT ? p : p + 1);
        if (dot == std::string::npos) break;
        if (n == COMMON_WORD_COUNT) list.common_part = text.substr(0, dot + 1);
        if (n > COMMON_WORD_COUNT) {
            std::string piece = text.substr(p, dot - p);
            if (can_be_user_word(piece)) list.words.push_back(std::move(piece));
        }
        ++n;
        p = dot + 1;
    }
    if (n <= COMMON_WORD_COUNT) list.common_part = text;
    return list;
}

std::string user_word_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += word + ".";
    return line;
}

std::string user_word_file_bytes(const std::vector<std::string>& words) { return user_word_line(words) + "\r\n"; }

NewUserWord check_new_user_word(const std::string& word, const std::string& known_words, const UserWordList& list) {
    // A word the spell check takes apart is letters and apostrophes: one with a comma or a double
    // quote could never be asked about.
    if (word.empty() || word.find_first_of(".,\"") != std::string::npos) return NewUserWord::Refused;
    if (known_words.find("." + word + ".") != std::string::npos) return NewUserWord::Refused;
    if (static_cast<int>(list.words.size()) >= USER_WORDS_MAX) return NewUserWord::Full;
    if (user_word_line(list.words).size() + word.size() + 1 > USER_WORD_LINE_MAX) return NewUserWord::Full;
    return NewUserWord::Accepted;
}

ChangedUserWords change_user_words(const UserWordList& now, const UserWordChange& change) {
    ChangedUserWords changed{now.words};
    std::vector<std::string>& words = changed.words;
    for (const std::string& gone : change.deleted) {
        const auto entry = std::find(words.begin(), words.end(), gone);
        if (entry != words.end()) words.erase(entry);
    }
    if (change.added.empty()) return changed;
    const UserWordList after_deletions{now.common_part, words};
    const std::string known = now.common_part + user_word_line(words);
    switch (check_new_user_word(change.added, known, after_deletions)) {
        case NewUserWord::Refused: break;
        case NewUserWord::Full: changed.full = true; break;
        case NewUserWord::Accepted:
            words.push_back(change.added);
            sort_text_array(words, static_cast<int>(words.size()));
            break;
    }
    return changed;
}

}  // namespace lm
