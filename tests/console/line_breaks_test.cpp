// Breaking a text onto the lines of a box: at the last blank that fits, inside a word only when the
// word alone is wider than the box, with no blank left at either end of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/line_breaks.h"

namespace lm::test {
namespace {

TEST(LineBreaks, BreakAtTheLastBlankThatFits) {
    struct Case {
        std::string text;
        size_t width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"Disk full.", 20, {"Disk full."}},
        {"exactly twenty chars", 20, {"exactly twenty chars"}},
        {"Path/File access error.", 20, {"Path/File access", "error."}},
        // The blank right after a full line is the break; the next line starts with the next word.
        {"abcde fghij", 5, {"abcde", "fghij"}},
        {"Papier coinc\x82 dans le bac", 13, {"Papier coinc\x82", "dans le bac"}},
        // A word wider than the box is cut where the box ends.
        {"ipp://printer.example.org:631/ipp/print is busy", 16, {"ipp://printer.ex", "ample.org:631/ip", "p/print is busy"}},
        // Runs of blanks at a break go with it; blanks at the ends go too.
        {"  one   two    three  ", 7, {"one", "two", "three"}},
        {"", 10, {}},
        {"     ", 10, {}},
        {"ab", 0, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(break_at_blanks(c.text, c.width), c.lines) << c.text << " / " << c.width;
}

}  // namespace
}  // namespace lm::test
