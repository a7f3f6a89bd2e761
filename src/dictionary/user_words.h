// The user word list: the user's own words, never questioned, kept after the 47 common words in
// known_words and in the file "USERWORD.DAT" as one line of words each followed by ".".
// Pure functions: the reading and writing of the file are done by the callers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lm {

inline const std::string USER_WORD_FILE = "USERWORD.DAT";
constexpr int USER_WORDS_MAX = 300;
constexpr size_t USER_WORD_LINE_MAX = 4000;
constexpr int COMMON_WORD_COUNT = 47;
// How much of "USERWORD.DAT" the program holds: far beyond what a full list takes (4,000
// characters), so a long hand-made or damaged list is still held whole, yet a huge file never is.
constexpr size_t USER_WORD_FILE_HOLD_MAX = size_t{1} << 20;
// How much of it is read: the one byte more tells a file that is longer than the program holds.
constexpr size_t USER_WORD_FILE_READ_MAX = USER_WORD_FILE_HOLD_MAX + 1;

// Whether the bytes read of "USERWORD.DAT" (at most USER_WORD_FILE_READ_MAX) are the whole file.
// A list held only in part must never be saved: the save would drop the words past the limit.
bool user_word_file_held_whole(std::string_view bytes);

// The user-word text of the bytes of "USERWORD.DAT" (of their first USER_WORD_FILE_HOLD_MAX): the
// lines one after the other, each without the blanks at either end and without a last piece that
// has no "." (not a word, as in a line cut by hand or by the limit). A comma or a double quote is a
// character like any other, so every word between the dots of every line comes back.
std::string user_word_text_of_file(std::string_view bytes);

// known_words taken apart: the common words (up to and with the "." after the 47th word) and the
// user words after them. A last piece without its "." is not a word, and neither is a piece the
// file could not give back: an empty one or one beginning with a blank (pieces of a damaged or
// hand-made line).
struct UserWordList {
    std::string common_part;
    std::vector<std::string> words;
};
UserWordList parse_user_words(const std::string& known_words);

// The user words as one line, each followed by "."; the bytes of the file add CR LF.
std::string user_word_line(const std::vector<std::string>& words);
std::string user_word_file_bytes(const std::vector<std::string>& words);

// A change of this copy's to the list: a word added ("" for none), and the words deleted in the
// list (one entry each). It is made to the list the file holds when it is saved, which another copy
// of the program may have changed since this one read it.
struct UserWordChange {
    std::string added;
    std::vector<std::string> deleted;
};
struct ChangedUserWords {
    std::vector<std::string> words;
    bool full = false;  // the word added did not fit, and the list is as it was
};
// `now`'s words with the change made: each word deleted loses one entry of it, if any is left (a
// word another copy deleted already is no matter); the word added goes in, and the list is
// sorted, unless the list knows it already or is full.
ChangedUserWords change_user_words(const UserWordList& now, const UserWordChange& change);

enum class NewUserWord {
    Accepted,
    Refused,  // empty, known already, or holding ".", "," or a double quote: refused without a word
    Full,     // 300 words, or a line that would pass 4000 characters
};
// Whether F1 may add `word` (the trimmed edit-box text) to the list.
NewUserWord check_new_user_word(const std::string& word, const std::string& known_words, const UserWordList& list);

}  // namespace lm
