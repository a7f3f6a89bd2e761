/*
 * Tests two printer-setup text helpers. parse_printer_setup splits a setup string into top, lines
 * and bottom values. wrap_instructions lays text out after an "INSTRUCTIONS: " prefix in lines,
 * numbered from 1, of at most 72 characters, seven at most.
 */
#include "kit/printer_setup_text.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(PrinterSetupText, SplitsTheSetupInBothStoredForms) {
    struct Case {
        const char* setup;
        int top, lines, bottom;
    };
    // "3 60 3" and "3 603", with no blank before the last number, both give 3, 60 and 3.
    const Case cases[] = {
        {"3 60 3", 3, 60, 3},
        {"3 603", 3, 60, 3},
        {"0 51 0", 0, 51, 0},
        {"2 66 1", 2, 66, 1},
        {"x yy z", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        // Starting from -1 shows that each value is written, to 0, even when the text holds no
        // number.
        int16_t top = -1, lines = -1, bottom = -1;
        parse_printer_setup(c.setup, top, lines, bottom);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(bottom, c.bottom);
    }
}

struct Wrapped {
    InstructionLines lines;
    int16_t count = -1;
};

Wrapped wrap(const std::string& text) {
    Wrapped w;
    wrap_instructions(text, w.lines, w.count);
    return w;
}

TEST(WrapInstructions, EmptyTextGivesThePrefixAlone) {
    Wrapped w = wrap("");
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.lines[1], "INSTRUCTIONS:  ");
}

TEST(WrapInstructions, ShortTextIsTrimmedAndKeepsOneClosingBlank) {
    // Leading and trailing blanks go, the inner double blank stays, and one blank closes the text.
    Wrapped w = wrap("   Circle each  hidden word.   ");
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.lines[1], "INSTRUCTIONS: Circle each  hidden word. ");
}

TEST(WrapInstructions, LineOfExactlySeventyTwoBreaksAtTheBlankInColumn73) {
    Wrapped w = wrap(std::string(58, 'x') + " next");
    EXPECT_EQ(w.count, 2);
    EXPECT_EQ(w.lines[1], "INSTRUCTIONS: " + std::string(58, 'x'));
    EXPECT_EQ(w.lines[1].size(), 72u);
    EXPECT_EQ(w.lines[2], "next ");
}

TEST(WrapInstructions, WordsBreakAtTheLastBlankThatFits) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "puzzle ";  // 140 characters
    Wrapped w = wrap(text);
    EXPECT_EQ(w.count, 3);
    // 14 + 8 * 7 = 70 characters, the next word would reach column 76.
    EXPECT_EQ(w.lines[1], "INSTRUCTIONS: puzzle puzzle puzzle puzzle puzzle puzzle puzzle puzzle");
    EXPECT_EQ(w.lines[2], "puzzle puzzle puzzle puzzle puzzle puzzle puzzle puzzle puzzle puzzle");
    EXPECT_EQ(w.lines[3], "puzzle puzzle ");
}

TEST(WrapInstructions, MoreThanSevenLinesGivesSevenAndDropsTheRest) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "word ";
    Wrapped w = wrap(text);
    EXPECT_EQ(w.count, 7);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FALSE(w.lines[i].empty());
        EXPECT_LE(w.lines[i].size(), 72u);
    }
}

TEST(WrapInstructions, LongRunWithoutBlanksBreaksHardAndLosesNothing) {
    Wrapped w = wrap(std::string(100, 'a'));
    ASSERT_EQ(w.count, 3);
    EXPECT_EQ(w.lines[1], "INSTRUCTIONS:");
    EXPECT_EQ(w.lines[2], std::string(72, 'a'));
    EXPECT_EQ(w.lines[3], std::string(28, 'a') + " ");
}

TEST(WrapInstructions, LinesAfterTheLastAreLeftAlone) {
    Wrapped w;
    w.lines[2] = "kept";
    wrap_instructions("short", w.lines, w.count);
    EXPECT_EQ(w.count, 1);
    EXPECT_EQ(w.lines[2], "kept");
}

}  // namespace
}  // namespace lm
