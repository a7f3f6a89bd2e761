// "USERWORD.DAT" as any bytes: the text read from its first line, put behind the 47 common words,
// gives the common words back unchanged and user words that are not empty and hold no ".", ","
// or double quote (a word the file could not give back); the list saved and read again is the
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

    const UserWordList list = parse_user_words(COMMON_WORDS + text);
    FUZZ_CHECK(list.common_part == COMMON_WORDS);
    for (const std::string& word : list.words) {
        FUZZ_CHECK(!word.empty());
        FUZZ_CHECK(word.find_first_of(".,\"") == std::string::npos);
    }

    const std::string saved = user_word_file_bytes(list.words);
    const UserWordList again = parse_user_words(COMMON_WORDS + user_word_text_of_file(saved));
    FUZZ_CHECK(again.words == list.words);
    return 0;
}
