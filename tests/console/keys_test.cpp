#include <gtest/gtest.h>

#include "console/front/headless.h"
#include "console/keys.h"

namespace lm {
namespace {

TEST(KeyNames, ScriptNamesGiveThePcCodes) {
    struct Case {
        const char* name;
        std::string key;
    } cases[] = {
        {"ENTER", "\r"}, {"ESC", "\x1b"}, {"TAB", "\t"}, {"BKSP", "\b"}, {"SPACE", " "},
        {"F1", extended_key(59)}, {"F10", extended_key(68)}, {"F11", extended_key(133)},
        {"F12", extended_key(134)}, {"SHIFT+F11", extended_key(135)}, {"SHIFT+F2", extended_key(85)},
        {"CTRL+F1", extended_key(94)}, {"CTRL+F2", extended_key(95)}, {"CTRL+F5", extended_key(98)},
        {"ALT+F1", extended_key(104)}, {"ALT+F12", extended_key(140)}, {"UP", extended_key(72)},
        {"DOWN", extended_key(80)}, {"LEFT", extended_key(75)}, {"RIGHT", extended_key(77)},
        {"HOME", extended_key(71)}, {"END", extended_key(79)}, {"PGUP", extended_key(73)},
        {"PGDN", extended_key(81)}, {"INS", extended_key(82)}, {"DEL", extended_key(83)},
        {"CTRL+LEFT", extended_key(115)}, {"CTRL+RIGHT", extended_key(116)}, {"CTRL+A", "\x01"},
    };
    for (const auto& c : cases) {
        auto key = key_from_name(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(*key, c.key) << c.name;
    }
    EXPECT_FALSE(key_from_name("ALT+LEFT"));
    EXPECT_FALSE(key_from_name("F13"));
    // Numbers too long for any key are no key names either, not a crash.
    EXPECT_FALSE(key_from_name("F123"));
    EXPECT_FALSE(key_from_name("F99999999999"));
    EXPECT_FALSE(key_from_name("CTRL+F99999999999"));
    EXPECT_THROW(parse_script("F99999999999"), std::runtime_error);
}

TEST(Script, TokensBecomeSteps) {
    auto steps = parse_script("# a comment\n\"é,x\" CODE:7 SCAN:59 WAIT 2.5 UNTIL \"Choose\" SNAP ATTRS F3");
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0].text, "\x82");  // UTF-8 in the script, CP437 to the program
    EXPECT_EQ(steps[1].text, ",");
    EXPECT_EQ(steps[3].text, "\x07");
    EXPECT_EQ(steps[4].text, std::string("\0;", 2));
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[5].seconds, 2.5);
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Until);
    EXPECT_EQ(steps[6].text, "Choose");
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Snap);
    EXPECT_EQ(steps[8].kind, ScriptStep::Kind::Attrs);
    EXPECT_THROW(parse_script("BOGUS"), std::runtime_error);
    EXPECT_THROW(parse_script("CODE:300"), std::runtime_error);
}

// The virtual clock only moves forward and stays a number: a clock that is not one would keep
// every pause of the program waiting for ever.
TEST(Script, WaitTakesOnlyAFiniteNumberOfSecondsNotBelowZero) {
    EXPECT_DOUBLE_EQ(parse_script("WAIT 0")[0].seconds, 0.0);
    EXPECT_DOUBLE_EQ(parse_script("WAIT 12")[0].seconds, 12.0);
    for (const char* bad : {"WAIT nan", "WAIT inf", "WAIT -1", "WAIT 1e999", "WAIT 5s", "WAIT", "WAIT SNAP"})
        EXPECT_THROW(parse_script(bad), std::runtime_error) << bad;
}

// A fault names its operation, a console error and from which operation on; anything else is
// refused rather than run as keys.
TEST(Script, FaultNamesOperationErrorAndFirstOperation) {
    const auto steps = parse_script("FAULT WRITE 61 1 FAULT READ 57 10 FAULT OFF");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Fault);
    EXPECT_EQ(steps[0].operation, FileOperation::Write);
    EXPECT_EQ(steps[0].error, 61);
    EXPECT_EQ(steps[0].nth, 1);
    EXPECT_EQ(steps[1].operation, FileOperation::Read);
    EXPECT_EQ(steps[1].nth, 10);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Fault);
    EXPECT_EQ(steps[2].error, 0);
    for (const char* bad : {"FAULT", "FAULT SEEK 61 1", "FAULT WRITE", "FAULT WRITE 61", "FAULT WRITE 0 1",
                            "FAULT WRITE 61 0", "FAULT WRITE 61x 1", "FAULT WRITE 61 ENTER", "FAULT ONCE 61 1",
                            "FAULT WRITE 61 1 TWICE", "ONCE"})
        EXPECT_THROW(parse_script(bad), std::runtime_error) << bad;
}

// A fault lasts unless ONCE follows its number; whatever follows is the next step. Removals are a
// kind of their own.
TEST(Script, FaultLastsUnlessOnce) {
    const struct {
        const char* script;
        FileOperation operation;
        bool lasting;
        size_t steps;
    } cases[] = {
        {"FAULT WRITE 61 1", FileOperation::Write, true, 1},
        {"FAULT READ 57 2 ONCE", FileOperation::Read, false, 1},
        {"FAULT CLOSE 57 1 ONCE ENTER", FileOperation::Close, false, 2},
        {"FAULT REMOVE 75 3 SNAP", FileOperation::Remove, true, 2},
        {"FAULT OPEN 53 1 \"ONCE\"", FileOperation::Open, true, 5},
    };
    for (const auto& c : cases) {
        const auto steps = parse_script(c.script);
        ASSERT_EQ(steps.size(), c.steps) << c.script;
        EXPECT_EQ(steps[0].operation, c.operation) << c.script;
        EXPECT_EQ(steps[0].lasting, c.lasting) << c.script;
    }
}

}  // namespace
}  // namespace lm
