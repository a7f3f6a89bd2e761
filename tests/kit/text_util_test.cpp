#include "kit/text_util.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

// Only the blank (code 32) is trimmed; a tab or a NUL is text.
TEST(TextUtil, TrimsBlanksAndNothingElse) {
    struct Case {
        std::string text, trimmed, trailing_trimmed;
        bool blank;
    };
    const Case cases[] = {
        {"  AB C  ", "AB C", "  AB C", false},
        {"", "", "", true},
        {"     ", "", "", true},
        {"\tA\t", "\tA\t", "\tA\t", false},
        {std::string("A \0", 3), std::string("A \0", 3), std::string("A \0", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trim_blanks(c.text), c.trimmed);
        EXPECT_EQ(trim_trailing_blanks(c.text), c.trailing_trimmed);
        EXPECT_EQ(is_blank_text(c.text), c.blank);
    }
}

// Fitting cuts a longer text; padding and right-alignment keep it whole; no count makes a
// negative length.
TEST(TextUtil, FitsPadsAndAlignsToAWidth) {
    EXPECT_EQ(fitted("ABCDE", 3), "ABC");
    EXPECT_EQ(fitted("AB", 4), "AB  ");
    EXPECT_EQ(pad_blanks("ABCDE", 3), "ABCDE");
    EXPECT_EQ(pad_blanks("AB", 4), "AB  ");
    EXPECT_EQ(right_aligned("7", 3), "  7");
    EXPECT_EQ(right_aligned("1234", 3), "1234");
    EXPECT_EQ(blanks(-2), "");
    EXPECT_EQ(repeated('=', -1), "");
    EXPECT_EQ(repeated('=', 3), "===");
}

// Code page 437 letters (130 is e acute) keep their case: only A-Z and a-z change.
TEST(TextUtil, ChangesTheCaseOfAsciiLettersOnly) {
    EXPECT_EQ(upper_ascii("az-AZ 09 \x82"), "AZ-AZ 09 \x82");
    EXPECT_EQ(lower_ascii("az-AZ 09 \x90"), "az-az 09 \x90");
    EXPECT_EQ(upper_ascii('q'), 'Q');
    EXPECT_EQ(lower_ascii('['), '[');
}

}  // namespace
}  // namespace lm
