#include <gtest/gtest.h>

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/front/real_front_end.h"
#include "console/front/terminal.h"
#include "console/front/terminal_colors.h"
#include "support/built_locale.h"

namespace lm {
namespace {

TEST(TerminalColors, RedAndBlueChangePlaces) {
    // PC order: black blue green cyan red magenta brown grey; terminals: black red green yellow
    // blue magenta cyan white.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_color(pc), expected[pc]) << "PC colour " << pc;
}

TEST(TerminalColors, AttributesOnTerminalsOfSixteenEightAndNoColours) {
    struct Case {
        uint8_t attribute;
        int colors;
        TerminalStyle style;
    } cases[] = {
        {0x1F, 16, {15, 4, false, false, false}},  // white on blue
        {0x30, 16, {0, 6, false, false, false}},   // black on cyan
        {0x4E, 16, {11, 1, false, false, false}},  // yellow on red
        {0x9F, 16, {15, 4, false, true, false}},   // blinking white on blue
        {0xF8, 16, {8, 7, false, true, false}},    // dark grey on grey, blinking
        {0x1F, 8, {7, 4, true, false, false}},     // bright becomes bold
        {0x17, 8, {7, 4, false, false, false}},
        {0x9C, 8, {1, 4, true, true, false}},      // blinking light red on blue
        {0x70, 0, {7, 0, false, false, true}},     // no colours: reverse on a coloured background
        {0x0F, 0, {7, 0, true, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terminal_style(c.attribute, c.colors), c.style)
            << "attribute " << int(c.attribute) << " on " << c.colors << " colours";
    }
}

TEST(TerminalColors, EveryStyleHasItsOwnPairWithinTheTerminalsPairs) {
    for (int colors : {8, 16}) {
        std::set<int> pairs;
        for (int attribute = 0; attribute < 128; ++attribute) {
            TerminalStyle style = terminal_style(static_cast<uint8_t>(attribute), colors);
            int pair = color_pair_number(style, colors);
            EXPECT_GE(pair, 0);
            EXPECT_LT(pair, colors == 16 ? 129 : 64);
            pairs.insert(pair * 2 + (style.bold ? 1 : 0));
        }
        EXPECT_EQ(pairs.size(), 128u) << colors << " colours";
    }
}

// Every CP437 glyph must take exactly one terminal column, or the rows after it would shift.
TEST(TerminalScreen, EveryCp437GlyphIsOneColumnWide) {
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    for (int byte = 0; byte < 256; ++byte) {
        wchar_t glyph = static_cast<wchar_t>(cp437_to_unicode(static_cast<uint8_t>(byte)));
        EXPECT_EQ(wcwidth(glyph), 1) << "byte " << byte << " U+" << std::hex << static_cast<int>(glyph);
    }
}

// ncursesw needs a UTF-8 character type; the numbers must not follow the user's locale, or a
// decimal-comma locale would stop "3.5" at the point.
TEST(TerminalScreen, OnlyTheCharacterTypeComesFromTheUsersLocale) {
    test::BuiltLocale german("de_DE", "UTF-8");
    ASSERT_TRUE(german.built()) << german.output();
    const char* old = std::getenv("LC_ALL");
    const std::optional<std::string> old_lc_all = old ? std::optional<std::string>(old) : std::nullopt;
    struct Case {
        std::string users_locale;
        std::string character_type;
    };
    const std::vector<Case> cases = {
        {german.name(), german.name()}, {"C", "C.UTF-8"}, {"POSIX", "C.UTF-8"},
    };
    for (const Case& c : cases) {
        std::setlocale(LC_ALL, "C");
        ::setenv("LC_ALL", c.users_locale.c_str(), 1);
        choose_utf8_locale();
        EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), c.character_type) << c.users_locale;
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8") << c.users_locale;
        EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C") << c.users_locale;
        EXPECT_STREQ(std::localeconv()->decimal_point, ".") << c.users_locale;
    }
    if (old_lc_all)
        ::setenv("LC_ALL", old_lc_all->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(TerminalScreen, CursorShapeAndSizeMessage) {
    EXPECT_FALSE(cursor_is_block(7, 7));  // overwrite: underline
    EXPECT_FALSE(cursor_is_block(6, 7));
    EXPECT_TRUE(cursor_is_block(0, 7));   // insert: block
    EXPECT_TRUE(cursor_is_block(4, 7));
    auto message = too_small_message(43, 80, 30);
    ASSERT_EQ(message.size(), 3u);
    EXPECT_EQ(message[0], "Letter Maze needs a terminal of at least 80 columns by 43 rows.");
    EXPECT_EQ(message[1], "This one has 80 columns by 30 rows.");
    for (const auto& line : message) EXPECT_LE(line.size(), 80u);
}

TEST(IdleDetector, OnlyALongAndOldStreakOfEmptyPollsIsWaiting) {
    IdleDetector idle;
    double t = 100;
    EXPECT_FALSE(idle.waiting(1, t));
    // Thousands of polls in a few milliseconds: a busy loop, not a wait.
    for (long n = 2; n <= 5000; ++n) EXPECT_FALSE(idle.waiting(n, t + n * 1e-6)) << n;
    // The same streak once it is old enough.
    EXPECT_TRUE(idle.waiting(5001, t + IdleDetector::WAITING_SECONDS + 0.001));
    // Something drawn starts a new streak.
    EXPECT_FALSE(idle.waiting(1, t + 1));
    EXPECT_FALSE(idle.waiting(150, t + 2.1));  // old, but too few polls
    EXPECT_TRUE(idle.waiting(IdleDetector::WAITING_POLLS, t + 2.1));
}

}  // namespace
}  // namespace lm
