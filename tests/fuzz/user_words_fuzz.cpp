// "USERWORD.DAT" as any bytes: the text read from its lines, put behind the 47 common words,
// gives the common words back unchanged and user words that are not empty, hold no "." and do not
// begin with a blank (a word the file could not give back); every word between the dots of the
// lines is one of them, commas and double quotes included; the list saved and read again is the
// same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/user_words.h"
#include "fuzz_check.h"

namespace {

const std::string COMMON_WORDS =
    ".ALL.AND.ANY.ARE.AS.AT.BE.BEEN.BUT.BY.CAN.CAN'T.DO.EVEN.FOR.FROM.HAS.HAVE.IF.IN.INTO.IS.IT.MAKE.MR.NO.NOT.OF."
    "ON.ONLY.OR.SET.SO.TELL.THAT.THE.THEN.THEY.THIS.TO.WAS.WHAT.WHEN.WILL.WITH.YOU.YOUR.";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = user_word_text_of_file(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());
    FUZZ_CHECK(text.find_first_of("\r\n") == std::string::npos);
    // Each line's text ends at its last dot, so no piece runs into the next line's words.
    FUZZ_CHECK(text.empty() || text.back() == '.');

    const UserWordList list = parse_user_words(COMMON_WORDS + text);
    FUZZ_CHECK(list.common_part == COMMON_WORDS);
    for (const std::string& word : list.words) {
        FUZZ_CHECK(!word.empty() && word.front() != ' ');
        FUZZ_CHECK(word.find('.') == std::string::npos);
    }
    // Every piece between dots that can be a word is one, in the line's order.
    size_t next = 0;
    for (size_t start = 0, dot; (dot = text.find('.', start)) != std::string::npos; start = dot + 1) {
        const std::string piece = text.substr(start, dot - start);
        if (piece.empty() || piece.front() == ' ') continue;
        FUZZ_CHECK(next < list.words.size() && list.words[next] == piece);
        ++next;
    }
    FUZZ_CHECK(next == list.words.size());

    const std::string saved = user_word_file_bytes(list.words);
    const UserWordList again = parse_user_words(COMMON_WORDS + user_word_text_of_file(saved));
    FUZZ_CHECK(again.words == list.words);
    return 0;
}
