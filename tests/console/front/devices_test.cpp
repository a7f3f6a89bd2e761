#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "console/front/cups_printer.h"
#include "console/front/openal_sound.h"
#include "console/front/select.h"

namespace lm {
namespace {

// Counts the rising edges: a square wave of f Hz has f of them a second.
int rising_edges(const std::vector<int16_t>& samples) {
    int edges = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] > 0) ++edges;
    return edges;
}

TEST(ToneBuffer, SquareWaveAtTheFrequencyAndLength) {
    auto samples = square_wave(1000, 0.5, 44100, 6000);
    EXPECT_EQ(samples.size(), 22050u);
    EXPECT_NEAR(rising_edges(samples), 500, 1);
    for (int16_t s : samples) ASSERT_TRUE(s == 6000 || s == -6000);
    // One clock tick of the sound alert's 1500 Hz.
    auto tick = square_wave(1500, 1 / 18.2, 44100, 6000);
    EXPECT_EQ(tick.size(), 2423u);
    EXPECT_NEAR(rising_edges(tick) * 18.2, 1500, 20);
    // Beyond what the sample rate carries: silence of the same length.
    auto high = square_wave(30000, 0.1, 44100, 6000);
    EXPECT_EQ(high.size(), 4410u);
    EXPECT_EQ(rising_edges(high), 0);
    EXPECT_TRUE(square_wave(440, 0, 44100, 6000).empty());
}

TEST(CupsPage, TextIsUtf8WithoutTrailingBlanks) {
    std::vector<std::string> lines(60, std::string(80, ' '));
    lines[0] = "\xc9\xcd\xbb  Title" + std::string(72, ' ');
    lines[1] = std::string("caf\x82") + std::string(76, ' ');
    std::string text = cups_page_text(lines);
    EXPECT_EQ(text.substr(0, text.find('\n')), "\u2554\u2550\u2557  Title");
    EXPECT_EQ(text.substr(text.find('\n') + 1, 6), "caf\u00e9\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60);
    EXPECT_EQ(text.find("\f"), std::string::npos);
}

// 80 columns and 60 lines must fit inside the margins of both Letter (8.5 x 11 in) and A4
// (8.27 x 11.69 in).
TEST(CupsPage, OptionsFitAPageOnLetterAndA4) {
    std::map<std::string, std::string> options;
    for (const auto& [name, value] : cups_text_options()) options[name] = value;
    double cpi = std::stod(options.at("cpi")), lpi = std::stod(options.at("lpi"));
    double left = std::stod(options.at("page-left")) / 72, right = std::stod(options.at("page-right")) / 72;
    double top = std::stod(options.at("page-top")) / 72, bottom = std::stod(options.at("page-bottom")) / 72;
    for (auto [width, height] : {std::pair{8.5, 11.0}, std::pair{8.27, 11.69}}) {
        EXPECT_GE((width - left - right) * cpi, 80) << width;
        EXPECT_GE((height - top - bottom) * lpi, 60) << height;
    }
}

// CUPS's words reach the error box as CP437 on one line: a reason typed over several lines, or
// in another language, still shows, and nothing is left of a reason made of blanks alone.
TEST(CupsPage, CauseTextIsOneLineOfCp437) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"No default destination.", "No default destination."},
        {"Destination \"lab\" is not accepting jobs: Out of\ntoner\r\n", "Destination \"lab\" is not accepting jobs: Out of toner"},
        {"  \tKein Standardziel f\u00fcr den Drucker.  ", "Kein Standardziel f\x81r den Drucker."},
        {"Jam \u2603 in tray\x7f 2", "Jam ? in tray 2"},
        {" \t\r\n ", ""},
    };
    for (const auto& [utf8, shown] : cases) EXPECT_EQ(cups_cause_text(utf8), shown) << utf8;
}

// A queue's reason for refusing jobs joins CUPS's error still in UTF-8, so that the one conversion
// to the console's characters shows its letters: converted twice they would all be '?'.
TEST(CupsPage, RefusalTextKeepsTheReasonForTheOneConversion) {
    struct Case {
        std::string error, reason, shown;
    };
    const std::string error = "Destination \"lab\" is not accepting jobs.";
    const std::vector<Case> cases = {
        {error, "Papier coinc\u00e9, Fach \u00fcber, a\u00f1o",
         "Destination \"lab\" is not accepting jobs: Papier coinc\x82, Fach \x81" "ber, a\xA4o"},
        {error, "Out of toner", "Destination \"lab\" is not accepting jobs: Out of toner"},
        {error, " \t\r\n", "Destination \"lab\" is not accepting jobs."},
        {error, "", "Destination \"lab\" is not accepting jobs."},
        {"Not accepting jobs", "Jam", "Not accepting jobs: Jam"},
    };
    for (const Case& c : cases) EXPECT_EQ(cups_cause_text(cups_refusal_text(c.error, c.reason)), c.shown) << c.reason;
}

TEST(FrontEndChoice, CommandLine) {
    std::string error;
    auto parse = [&](std::vector<const char*> args) {
        args.insert(args.begin(), "lettermaze");
        return parse_front_end_choice(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
    };
    EXPECT_EQ(parse({}), FrontEndChoice::Automatic);
    EXPECT_EQ(parse({"--window"}), FrontEndChoice::Window);
    EXPECT_EQ(parse({"--terminal"}), FrontEndChoice::Terminal);
    EXPECT_EQ(parse({"--terminal", "--terminal"}), FrontEndChoice::Terminal);
    EXPECT_FALSE(parse({"--window", "--terminal"}));
    EXPECT_EQ(error, "--window and --terminal exclude each other");
    EXPECT_FALSE(parse({"--fast"}));
    EXPECT_EQ(error, "unknown argument --fast");
}

}  // namespace
}  // namespace lm
