// Formatted print, number items, text to number, rounding into integers and error texts.
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/built_locale.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

using FormatTest = ErrorsKeptTest;

struct PictureCase {
    std::string picture;
    std::vector<FormatValue> values;
    std::string expected;
};

TEST_F(FormatTest, PicturesFormatTheirValues) {
    const std::string bar = "\xB3";  // the CP437 vertical line stands as it is
    const std::vector<PictureCase> cases = {
        // rounding on the exact value of the double, halves away from zero
        {"#.##", {2.675}, "2.67"},  // 2.67499999999999982236431605997495353221893310546875
        {"#.##", {1.005}, "1.00"},  // just below the half as well
        {"#.##", {0.125}, "0.13"},  // exactly a half
        {"#.##", {0.005}, "0.01"},  // just above the half
        {"##", {0.5}, " 1"},
        {"##", {2.5}, " 3"},
        {"##", {-0.5}, "-1"},
        {"##", {-0.4}, " 0"},
        // the grading key's entries
        {"#### =###%     ", {-3.0, 87.5}, "  -3 = 88%     "},
        {"#### =###%     ", {-0.0, 100.0}, "   0 =100%     "},
        // number fields the screens use
        {"##", {5.0}, " 5"},
        {"  ###", {10.0}, "   10"},
        {"Word ## of ##", {5.0, 60.0}, "Word  5 of 60"},
        {"Page #", {2.0}, "Page 2"},
        // too wide for the field
        {"##", {100.0}, "%100"},
        {"##", {-10.0}, "%-10"},
        {"##", {99.5}, "%100"},
        {"##.#", {123.45}, "%123.5"},
        // a whole part of 0 is left out only when there is no room for it
        {"##.##", {0.5}, " 0.50"},
        {"#.##", {-0.5}, "-.50"},
        {".##", {0.5}, ".50"},
        {"##.", {12.0}, "12."},
        // signs, fill, dollar and thousands
        {"+##", {5.0}, " +5"},
        {"+##", {-5.0}, " -5"},
        {"##-", {-5.0}, " 5-"},
        {"##-", {5.0}, " 5 "},
        {"**##", {12.0}, "**12"},
        {"$$##", {12.0}, " $12"},
        {"#,###", {1234.0}, "1,234"},
        // text fields
        {"!", {std::string("Hello")}, "H"},
        {"&", {std::string("Hello")}, "Hello"},
        {"\\  \\", {std::string("ABCDEF")}, "ABCD"},
        {"\\  \\", {std::string("A")}, "A   "},
        {"##" + bar + "\\" + std::string(18, ' ') + "\\" + bar, {7.0, std::string("NAME")},
         " 7" + bar + "NAME" + std::string(16, ' ') + bar},
        // the picture is used again for further values; it stops before a field without one
        {"##", {1.0, 2.0, 3.0}, " 1 2 3"},
        {"Word ## of ##", {5.0}, "Word  5 of "},
        // literals
        {"_##", {5.0}, "#5"},
        {"a\\b #", {3.0}, "a\\b 3"},
    };
    for (const PictureCase& c : cases)
        EXPECT_EQ(text_format_using(c.picture, c.values), c.expected) << "picture \"" << c.picture << "\"";
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormatTest, PictureErrors) {
    EXPECT_EQ(text_format_using("x ## y", {std::string("text")}), "x ");
    EXPECT_EQ(text_format_using("x & y", {1.0}), "x ");
    EXPECT_EQ(text_format_using("no fields", {1.0}), "no fields");
    EXPECT_EQ(errors, (std::vector<int>{ERR_TYPE_MISMATCH, ERR_TYPE_MISMATCH, ERR_ILLEGAL_FUNCTION_CALL}));
}

TEST_F(FormatTest, NumberItemsHaveTheirSignPlaceAndATrailingBlank) {
    const std::vector<std::pair<double, std::string>> cases = {
        {5, " 5 "},
        {-5, "-5 "},
        {0, " 0 "},
        {-0.0, " 0 "},
        {60, " 60 "},
        {2.5, " 2.5 "},
        {-0.5, "-.5 "},
        {1.0 / 3.0, " .3333333333333333 "},
        {0.1 + 0.2, " .3 "},  // 16 significant digits at most, no trailing zeros
        {1e15, " 1000000000000000 "},
        {123456789012345678.0, " 1.234567890123457D+17 "},
        {1e-20, " 1D-20 "},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(text_number_item(value), expected) << value;
    EXPECT_EQ(text_number_item(7, true), " 7");
    EXPECT_EQ(text_number_item(-7, true), "-7");
}

TEST_F(FormatTest, TextValTakesTheNumberAtTheStart) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"  12abc", 12}, {"-3.5", -3.5}, {"abc", 0},  {"", 0},      {" +.5E2x", 50},
        {"1e", 1},       {"1D2", 100},   {"- 5", 0},  {"   ", 0},   {" 10", 10},
        {"1.", 1},       {".", 0},       {"\t7", 7},  {"12 3", 12},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(text_val(text), expected) << '"' << text << '"';
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormatTest, TextValWithinHoldsAnyTextInItsRangeWithoutOverflow) {
    struct Case {
        std::string text;
        int expected;
    };
    const std::string huge_digits(5000, '9');
    const std::vector<Case> cases = {
        // exponents with E and D, of either case and sign, past what a double holds
        {"1E555", 99}, {"9E999", 99}, {"1D999", 99}, {"1e2", 99}, {"1d1", 10}, {"-1E555", -9},
        {"1E-555", 0}, {"5E+1", 50}, {"1E99999999999999999999", 99}, {"1E", 1}, {"2D+", 2},
        // signs, blanks and what is no number
        {"   -9", -9}, {"  -10", -9}, {"   +7", 7}, {"- 5", 0}, {"     ", 0}, {"", 0}, {"abc", 0},
        {std::string(5, '\0'), 0}, {"\t 12", 12}, {"12 3", 12}, {"  1x5", 1},
        // runs of digits too long for any integer type
        {huge_digits, 99}, {"-" + huge_digits, -9}, {"0." + huge_digits, 1},
        {std::string(400, '0') + "42", 42},
        // fractions round half to even, before the range is applied
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {".5", 0}, {"98.5", 98}, {"99.4", 99}, {"99.6", 99},
        {"-9.4", -9}, {"-9.6", -9}, {"1.", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_val_within(c.text, -9, 99), c.expected) << '"' << c.text.substr(0, 30) << '"';
    EXPECT_EQ(text_val_within("1E555", 5, 39), 39);
    EXPECT_EQ(text_val_within("0", 5, 39), 5);
    EXPECT_EQ(text_val_within("-1D999", -32768, 32767), -32768);
    EXPECT_TRUE(errors.empty());
}

// Texts of numbers at the edges of what a double holds, and runs of digits of any length, each
// read as the C library reads it in the C locale (past the largest double: an overflow).
TEST_F(FormatTest, TextValReadsAsTheCLocaleReadsNumbers) {
    std::vector<std::string> texts = {
        "1E555", "-1E555", "1E-555", "-1E-555", "1.7976931348623157E308", "1.7976931348623159E308",
        "2.4703282292062328D-324", "2.4703282292062327D-324", "4.9E-324", "2.2250738585072011E-308",
        "9007199254740993", "0.1", "-0", ".000000000000000000001E-300", std::string(400, '9') + "E-91",
        "0." + std::string(330, '0') + "1E20", std::string(309, '1'), std::string(308, '1') + ".5",
        "1E99999999999999999999", "1E-99999999999999999999", "-0E99999999999999999999",
    };
    // Random texts from a fixed seed: digits with a point anywhere, leading zeros, and an exponent.
    std::mt19937 random(29);
    for (int k = 0; k < 2000; ++k) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 40);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + (d < 3 && random() % 2 ? 0 : random() % 10));
        }
        text += (random() % 2 ? "E" : "D") + std::to_string(static_cast<int>(random() % 700) - 350);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        std::string c_form = text;
        for (char& c : c_form)
            if (c == 'D') c = 'E';
        const double expected = std::strtod(c_form.c_str(), nullptr);
        errors.clear();
        const double value = text_val(text);
        if (std::isfinite(expected)) {
            EXPECT_EQ(value, expected) << text.substr(0, 60);
            EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text.substr(0, 60);
            EXPECT_TRUE(errors.empty()) << text.substr(0, 60);
        } else {
            EXPECT_EQ(errors, (std::vector<int>{ERR_OVERFLOW})) << text.substr(0, 60);
        }
    }
}

// The C library's readers and printf take the decimal point from the locale; the program's numbers
// keep theirs under a locale that writes a decimal comma.
TEST_F(FormatTest, NumbersReadAndWriteTheSameUnderADecimalCommaLocale) {
    BuiltLocale german("de_DE", "UTF-8");
    ASSERT_TRUE(german.built()) << german.output();
    ASSERT_NE(std::setlocale(LC_ALL, german.name().c_str()), nullptr);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    const std::vector<std::pair<std::string, double>> values = {
        {"3.5", 3.5}, {" -2.25E1", -22.5}, {".5", 0.5}, {"1,5", 1}, {"1D-3", 0.001}, {"+7.75x", 7.75},
    };
    for (const auto& [text, expected] : values) EXPECT_DOUBLE_EQ(text_val(text), expected) << '"' << text << '"';
    const std::vector<std::pair<std::string, int>> whole = {
        {"3.5", 4}, {"2.5", 2}, {"98.6", 99}, {"-9.6", -9}, {"1E555", 99}, {"0.49", 0},
    };
    for (const auto& [text, expected] : whole) EXPECT_EQ(text_val_within(text, -9, 99), expected) << '"' << text << '"';
    EXPECT_EQ(text_format_using("##.##", {3.5}), " 3.50");
    EXPECT_EQ(text_number_item(-0.25), "-.25 ");
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormatTest, ToInt16RoundsHalfToEvenAndOverflows) {
    const std::vector<std::pair<double, int>> cases = {
        {2.5, 2},   {3.5, 4},          {-2.5, -2},      {-3.5, -4},     {2.4999, 2},
        {0.5, 0},   {1.5, 2},          {32767.4, 32767}, {-32768, -32768}, {-32768.5, -32768},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(to_int16(value), expected) << value;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(to_int16(32767.5), 0);
    EXPECT_EQ(to_int16(-32769), 0);
    EXPECT_EQ(errors, (std::vector<int>{ERR_OVERFLOW, ERR_OVERFLOW}));
}

TEST_F(FormatTest, ErrorTexts) {
    const std::vector<std::pair<int, std::string>> cases = {
        {ERR_OUT_OF_DATA, "Out of DATA"},
        {ERR_ILLEGAL_FUNCTION_CALL, "Illegal function call"},
        {ERR_OVERFLOW, "Overflow"},
        {ERR_DEVICE_FAULT, "Device fault"},
        {ERR_BAD_FILE_NUMBER, "Bad file number"},
        {ERR_FILE_NOT_FOUND, "File not found"},
        {ERR_FILE_ALREADY_OPEN, "File already open"},
        {ERR_DEVICE_IO, "Device I/O error"},
        {ERR_DISK_FULL, "Disk full"},
        {ERR_INPUT_PAST_END, "Input past end of file"},
        {ERR_BAD_FILE_NAME, "Bad file name"},
        {ERR_PERMISSION_DENIED, "Permission denied"},
        {ERR_PATH_FILE_ACCESS, "Path/File access error"},
        {ERR_PATH_NOT_FOUND, "Path not found"},
        {999, "Unprintable error"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(error_text(code), text) << code;
}

}  // namespace
}  // namespace lm::test
