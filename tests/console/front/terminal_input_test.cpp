#include <gtest/gtest.h>

#include <random>

#include "console/front/terminal_input.h"
#include "console/keys.h"

namespace lm {
namespace {

// Feeds the bytes, lets the escape timeout pass, and returns every key that came out.
std::vector<std::string> decode(const std::string& bytes, bool let_time_pass = true) {
    TerminalInputParser parser;
    parser.feed(bytes);
    if (let_time_pass) parser.time_passed(TerminalInputParser::ESCAPE_TIMEOUT);
    std::vector<std::string> keys;
    while (parser.has_key()) keys.push_back(parser.take_key());
    return keys;
}

using Keys = std::vector<std::string>;

TEST(TerminalInput, SequencesOfTheCommonTerminalsGiveThePcKeys) {
    struct Case {
        const char* bytes;
        std::string key;
    } cases[] = {
        // xterm and its kin
        {"\x1bOP", extended_key(59)},         {"\x1bOS", extended_key(62)},
        {"\x1b[15~", extended_key(63)},       {"\x1b[17~", extended_key(64)},
        {"\x1b[21~", extended_key(68)},       {"\x1b[23~", extended_key(133)},
        {"\x1b[24~", extended_key(134)},      {"\x1b[1;2P", extended_key(84)},
        {"\x1b[1;5P", extended_key(94)},      {"\x1b[1;3P", extended_key(104)},
        {"\x1b[1;5Q", extended_key(95)},      {"\x1b[15;5~", extended_key(98)},
        {"\x1b[23;2~", extended_key(135)},    {"\x1b[24;2~", extended_key(136)},
        {"\x1b[24;3~", extended_key(140)},    {"\x1b[A", extended_key(72)},
        {"\x1b[B", extended_key(80)},         {"\x1b[C", extended_key(77)},
        {"\x1b[D", extended_key(75)},         {"\x1bOA", extended_key(72)},
        {"\x1b[H", extended_key(71)},         {"\x1b[F", extended_key(79)},
        {"\x1b[1~", extended_key(71)},        {"\x1b[4~", extended_key(79)},
        {"\x1b[5~", extended_key(73)},        {"\x1b[6~", extended_key(81)},
        {"\x1b[2~", extended_key(82)},        {"\x1b[3~", extended_key(83)},
        {"\x1b[1;5D", extended_key(115)},     {"\x1b[1;5C", extended_key(116)},
        {"\x1b[Z", extended_key(15)},         {"\x1b[1;2A", extended_key(72)},
        // rxvt
        {"\x1b[11~", extended_key(59)},       {"\x1b[7~", extended_key(71)},
        {"\x1b[8~", extended_key(79)},        {"\x1b[11^", extended_key(94)},
        {"\x1b[2$", extended_key(82)},        {"\x1bOd", extended_key(115)},
        {"\x1b[a", extended_key(72)},
        // the Linux console
        {"\x1b[[A", extended_key(59)},        {"\x1b[[E", extended_key(63)},
        // plain bytes
        {"\r", "\r"},                         {"\n", "\r"},
        {"\t", "\t"},                         {"\x7f", "\b"},
        {"\b", "\b"},                         {"a", "a"},
        {"\x01", "\x01"},                     {"\xc3\xa9", "\x82"},  // UTF-8 e acute is CP437 130
        {"\xe2\x96\x91", "\xb0"},             // a shade block typed as Unicode
        // Alt with a key
        {"\x1b" "a", extended_key(30)},       {"\x1b" "1", extended_key(120)},
        // kitty and xterm's modifyOtherKeys
        {"\x1b[97;3u", extended_key(30)},     {"\x1b[27;5;99~", "\x03"},
        {"\x1b[13u", "\r"},
    };
    for (const auto& c : cases) {
        Keys expected = c.key.empty() ? Keys{} : Keys{c.key};
        EXPECT_EQ(decode(c.bytes), expected) << "bytes " << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TerminalInput, LoneEscapeWaitsForTheTimeout) {
    TerminalInputParser parser;
    parser.feed(0x1b);
    EXPECT_FALSE(parser.has_key());
    EXPECT_TRUE(parser.holding());
    parser.time_passed(TerminalInputParser::ESCAPE_TIMEOUT / 2);
    EXPECT_FALSE(parser.has_key());
    parser.time_passed(TerminalInputParser::ESCAPE_TIMEOUT / 2);
    ASSERT_TRUE(parser.has_key());
    EXPECT_EQ(parser.take_key(), "\x1b");
    EXPECT_FALSE(parser.holding());
}

TEST(TerminalInput, ASequenceSplitAcrossReadsStillDecodes) {
    TerminalInputParser parser;
    parser.feed("\x1b[1");
    parser.time_passed(TerminalInputParser::ESCAPE_TIMEOUT * 0.9);
    parser.feed(";5");
    parser.time_passed(TerminalInputParser::ESCAPE_TIMEOUT * 0.9);  // each byte restarts the wait
    parser.feed("D");
    ASSERT_TRUE(parser.has_key());
    EXPECT_EQ(parser.take_key(), extended_key(115));
    EXPECT_FALSE(parser.has_key());
}

TEST(TerminalInput, EscapeTwiceAndEscapeBeforeAKey) {
    EXPECT_EQ(decode("\x1b\x1b"), (Keys{"\x1b", "\x1b"}));
    EXPECT_EQ(decode("\x1b\x1b[A"), (Keys{"\x1b", extended_key(72)}));
    // An unfinished sequence that times out is Escape and the characters after it.
    EXPECT_EQ(decode("\x1b["), (Keys{"\x1b", "["}));
    EXPECT_EQ(decode("\x1b\r"), (Keys{"\x1b", "\r"}));
}

TEST(TerminalInput, ReportsAndBrokenInputGiveNoKeys) {
    EXPECT_EQ(decode("\x1b[<0;10;5M"), Keys{});  // a mouse report
    EXPECT_EQ(decode("\x1b[I"), Keys{});         // focus in
    EXPECT_EQ(decode("\x1b[99~"), Keys{});
    EXPECT_EQ(decode("\x80\xbf"), Keys{});       // stray continuation bytes
    EXPECT_EQ(decode("\xc3" "a"), Keys{"a"});    // a broken character, then a letter
    EXPECT_EQ(decode(std::string(1, '\0')), Keys{});
    // A sequence that never ends is dropped once it is longer than any key's; what follows is read
    // as typed.
    Keys keys = decode("\x1b[" + std::string(40, '1') + "x");
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "x");
    EXPECT_LT(keys.size(), 40u);
    for (size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_EQ(keys[i], "1");
}

// Whatever bytes come, the parser gives only well-formed PC keys and holds at most one sequence.
TEST(TerminalInput, RandomBytesGiveOnlyWellFormedKeys) {
    std::mt19937 random(12345);
    TerminalInputParser parser;
    for (int i = 0; i < 200000; ++i) {
        int choice = random() % 10;
        if (choice == 0) {
            parser.time_passed(0.05);
        } else {
            const char interesting[] = "\x1b[O;~0123456789ABCDPQRSZu$^@\x7f\r";
            uint8_t byte = choice < 5 ? static_cast<uint8_t>(interesting[random() % (sizeof interesting - 1)])
                                      : static_cast<uint8_t>(random());
            parser.feed(byte);
        }
        while (parser.has_key()) {
            std::string key = parser.take_key();
            ASSERT_TRUE((key.size() == 1 && key[0] != '\0') || (key.size() == 2 && key[0] == '\0' && key[1] != '\0'))
                << testing::PrintToString(key);
        }
    }
}

}  // namespace
}  // namespace lm
