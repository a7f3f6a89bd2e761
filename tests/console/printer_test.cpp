// The console printer: 80 x 60 pages that go out when full, on a form feed, after 10 s without
// printing, and at the end of the program; a page that cannot go out is reported.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"

namespace lm::test {
namespace {

class PrinterTest : public ErrorsKeptTest {
protected:
    std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }
    // The page's line as printed, trailing blanks removed.
    std::string line(size_t page, size_t n) const {
        std::string text = front.pages().at(page).at(n);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
};

TEST_F(PrinterTest, AFullPageGoesOutAndLongLinesWrap) {
    for (int i = 1; i <= 59; ++i) printer_print("LINE " + std::to_string(i));
    EXPECT_TRUE(front.pages().empty());
    printer_print(std::string(80, 'A') + "BBBB");  // line 60 and the first line of page 2
    ASSERT_EQ(front.pages().size(), 1u);
    const std::vector<std::string>& page = front.pages()[0];
    ASSERT_EQ(page.size(), 60u);
    for (const std::string& l : page) EXPECT_EQ(l.size(), 80u);
    EXPECT_EQ(page[0], padded("LINE 1"));
    EXPECT_EQ(page[58], padded("LINE 59"));
    EXPECT_EQ(page[59], std::string(80, 'A'));

    printer_print(std::string(80, 'C'));  // exactly a line: no empty line after it
    printer_print("D");
    printer_flush();
    ASSERT_EQ(front.pages().size(), 2u);
    EXPECT_EQ(line(1, 0), "BBBB");
    EXPECT_EQ(line(1, 1), std::string(80, 'C'));
    EXPECT_EQ(line(1, 2), "D");
    EXPECT_EQ(line(1, 3), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrinterTest, FormFeedSendsThePageAndLineEndsInTheText) {
    printer_print("ONE\r\nTWO\nTHREE\f", false);
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(line(0, 0), "ONE");
    EXPECT_EQ(line(0, 1), "TWO");
    EXPECT_EQ(line(0, 2), "THREE");
    EXPECT_EQ(line(0, 3), "");
    printer_print("\f", false);  // nothing on the page: no empty sheet
    printer_flush();
    EXPECT_EQ(front.pages().size(), 1u);
}

TEST_F(PrinterTest, EmptyLinesCountAsPrinting) {
    printer_print("");
    printer_print("");
    printer_print("X");
    printer_flush();
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(line(0, 0), "");
    EXPECT_EQ(line(0, 2), "X");
}

TEST_F(PrinterTest, ThePageGoesOutAfterTenSecondsWithoutPrinting) {
    front.set_clock(1000);
    printer_print("WAITING");
    front.set_clock(1009);
    key_inkey();
    EXPECT_TRUE(front.pages().empty());
    front.set_clock(1010.5);
    key_inkey();
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(line(0, 0), "WAITING");
    front.set_clock(1030);
    key_inkey();  // nothing more to send
    EXPECT_EQ(front.pages().size(), 1u);
}

TEST_F(PrinterTest, TheTenSecondsAreCountedAcrossMidnight) {
    front.set_clock(86395);
    printer_print("LATE");
    front.set_clock(86400 + 3);  // 8 s later, the clock now reads 3
    key_inkey();
    EXPECT_TRUE(front.pages().empty());
    front.set_clock(86400 + 6);
    key_inkey();
    EXPECT_EQ(front.pages().size(), 1u);
}

TEST_F(PrinterTest, TheLastPageGoesOutWhenTheProgramEnds) {
    printer_print("LAST PAGE");
    EXPECT_TRUE(run([] { program_system(0); }));
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(line(0, 0), "LAST PAGE");
}

TEST_F(PrinterTest, APageThatCannotGoOutIsADeviceFault) {
    int offered = 0;
    front.printer = [&](const std::vector<std::string>&) {
        ++offered;
        return false;
    };
    printer_print("LOST?\f");
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(errors, std::vector<int>{ERR_DEVICE_FAULT});
    EXPECT_EQ(machine.printer().pages_sent(), 0);
}

// Margins and filling run over from a page longer than the sheet (3 + 60 + 3 lines on a sheet of
// 60): lines with nothing on them never make a sheet of their own, however the page would go out.
TEST_F(PrinterTest, APageOfBlankLinesNeverGoesOut) {
    front.set_clock(1000);
    for (int i = 0; i < 66; ++i) printer_print("");
    EXPECT_TRUE(front.pages().empty()) << "a full page of blank lines";
    printer_print("   ");
    front.set_clock(1011);
    key_inkey();
    EXPECT_TRUE(front.pages().empty()) << "after ten seconds";
    printer_print("\f", false);
    printer_print(" \t \f", false);
    EXPECT_TRUE(front.pages().empty()) << "on a form feed";
    printer_print("");
    printer_flush();
    EXPECT_TRUE(front.pages().empty()) << "at the end";

    // Blank lines that stand before text on the same page are kept.
    printer_print("");
    printer_print("TEXT");
    printer_flush();
    ASSERT_EQ(front.pages().size(), 1u);
    EXPECT_EQ(line(0, 1), "TEXT");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrinterTest, AMissingPrinterIsReportedOncePerJob) {
    int offered = 0;
    front.printer = [&](const std::vector<std::string>&) {
        ++offered;
        return false;
    };
    front.set_clock(1000);
    // A job of three pages and a half: every page is offered, the fault is told once.
    for (int i = 1; i <= 200; ++i) printer_print("LINE " + std::to_string(i));
    EXPECT_EQ(offered, 3);
    front.set_clock(1005);
    key_inkey();
    EXPECT_EQ(offered, 3);
    front.set_clock(1010);
    key_inkey();  // ten seconds without printing: the last page goes out and the job is over
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(errors, std::vector<int>{ERR_DEVICE_FAULT});

    // The next job is told again, once; so is the job that the end of the program closes.
    printer_print("NEXT JOB\f", false);
    printer_print("NEXT JOB, PAGE 2\f", false);
    EXPECT_EQ(offered, 6);
    EXPECT_EQ(errors, (std::vector<int>{ERR_DEVICE_FAULT, ERR_DEVICE_FAULT}));
    printer_flush();
    printer_print("LAST JOB\f", false);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(machine.printer().pages_sent(), 0);
}

// The front end's job ends as the program waits for a key and as the run ends; its printer may
// find then that the job did not get through after all (the server fell silent, or refused the
// document, once the pages had gone out). That is a device fault as a page's is: told once for
// the job, with the cause; a job that got through is not.
TEST_F(PrinterTest, AJobThePrinterDidNotTakeAtItsEndIsADeviceFault) {
    int ended = 0;
    bool taken = true;
    front.end_job = [&] {
        ++ended;
        return taken;
    };
    // Each wait ends with a key typed once the program plainly waits.
    const auto wait_for_a_key = [this] {
        keys("ENTER");
        return run([] {
            while (key_inkey().empty()) {
            }
        });
    };
    front.set_clock(1000);
    printer_print("TAKEN\f", false);
    EXPECT_TRUE(wait_for_a_key());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(errors.empty()) << "a job that got through";

    taken = false;
    printer_print("NOT TAKEN\f", false);
    EXPECT_TRUE(wait_for_a_key());
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(errors, std::vector<int>{ERR_DEVICE_FAULT});
    printer_print("STILL THE SAME JOB\f", false);
    EXPECT_TRUE(wait_for_a_key());
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(errors.size(), 1u) << "the same job told twice";
    EXPECT_EQ(front.pages().size(), 3u);
}

// As the run ends the job is finished before the run's status is given; a job that did not get
// through is told in the box of the run's end, with the cause.
TEST_F(PrinterTest, AJobNotTakenAsTheRunEndsIsToldInTheLastBox) {
    front.end_job = [] { return false; };
    front.print_failure = "No print server answers at 127.0.0.1:631.";
    std::vector<std::string> shown;
    front.output = [&](const std::string&) {
        for (int r = 1; r <= screen_rows(); ++r) shown.push_back(row(r));
    };
    keys("SNAP ENTER");
    printer_print("LAST PAGE");
    EXPECT_TRUE(run([] { program_system(0); }));
    EXPECT_EQ(exit_status(), 0);
    EXPECT_EQ(front.pages().size(), 1u);
    ASSERT_EQ(static_cast<int>(shown.size()), screen_rows()) << "no box at the run's end";
    EXPECT_NE(shown.at(10).find("Error 25: Device fault"), std::string::npos) << shown.at(10);
    EXPECT_NE(shown.at(11).find("No print server answers at 127.0.0.1:631."), std::string::npos) << shown.at(11);
    EXPECT_NE(shown.at(12).find("The program ends.  Press any key."), std::string::npos) << shown.at(12);
}

// Nobody handles the failure: the error box comes up over a page full of dots in other colours.
class PrinterErrorBoxTest : public ConsoleTest {
protected:
    static constexpr int BOX_ATTR = 0x4F;
    static constexpr int PAGE_FG = 14, PAGE_BG = 1;

    PrinterErrorBoxTest() {
        screen_color(PAGE_FG, PAGE_BG);
        for (int r = 1; r <= screen_rows(); ++r) screen_print_at(r, 1, std::string(r < screen_rows() ? 80 : 79, '.'));
        front.printer = [](const std::vector<std::string>&) { return false; };
        // The box as it shows, taken when the script's snapshot comes, before the answer.
        front.output = [this](const std::string&) {
            for (int r = 1; r <= screen_rows(); ++r) {
                shown_rows.push_back(row(r));
                shown_attrs.push_back(attrs(r));
            }
        };
    }

    // Prints a page the printer refuses with `cause` as the printing system's words, answers the
    // box with ENTER, and checks that the page is back as it was, text and colours.
    void fail_and_answer(const std::string& cause) {
        const std::string before = snapshot_text(machine) + snapshot_text(machine, true);
        front.print_failure = cause;
        keys("SNAP ENTER");
        ASSERT_TRUE(run([] { printer_print("PAGE\f", false); }));
        ASSERT_EQ(static_cast<int>(shown_rows.size()), screen_rows()) << "the box never waited for an answer";
        EXPECT_EQ(snapshot_text(machine) + snapshot_text(machine, true), before) << "the page is not back as it was";
        // The job is over: the next page is a job of its own, whose failure is told again.
        printer_flush();
    }

    // Row r (1-based) as it was while the box showed: columns first..first+count-1, and its colours.
    std::string shown_text(int r, int first, int count) const { return shown_rows.at(r - 1).substr(first - 1, count); }
    std::string shown_colours(int r, int first, int count) const {
        return shown_attrs.at(r - 1).substr(static_cast<size_t>(first - 1) * 2, static_cast<size_t>(count) * 2);
    }
    static std::string colours(int attr, int count) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", attr);
        std::string text;
        for (int i = 0; i < count; ++i) text += hex;
        return text;
    }

    std::vector<std::string> shown_rows, shown_attrs;
};

// The error box says what the printing system gave as its cause, between the error and the
// question, broken at blanks onto as many rows as it takes; without a cause the box is the error
// and the question alone. Every row of the box starts in one column and has the box's colours,
// the page beside and around it stays in sight, and once answered the page is back as it was.
TEST_F(PrinterErrorBoxTest, ShowsTheCauseThePrintingSystemGaveOnAsManyRowsAsItTakes) {
    struct Case {
        std::string cause;
        int left, width;                 // the box's columns
        std::vector<std::string> lines;  // rows 11 on, trailing blanks removed
    };
    const std::string dots = std::string(80, '.');
    const std::vector<Case> cases = {
        {"No default destination.",
         20, 41,
         {" Error 25: Device fault", " No default destination.", " Continue?  Y = yes, N = end the program"}},
        {"Destination \"lab-printer-in-room-twelve\" is not accepting jobs: " + std::string(30, 'x'),
         8, 65,
         {" Error 25: Device fault", " Destination \"lab-printer-in-room-twelve\" is not accepting jobs:",
          " " + std::string(30, 'x'), " Continue?  Y = yes, N = end the program"}},
        {"Destination \"lab\" is not accepting jobs: The paper is jammed behind the second tray. Open the "
         "side door, take out the torn sheet, close the door again and print once more.",
         4, 74,
         {" Error 25: Device fault", " Destination \"lab\" is not accepting jobs: The paper is jammed behind the",
          " second tray. Open the side door, take out the torn sheet, close the door",
          " again and print once more.", " Continue?  Y = yes, N = end the program"}},
        {"", 20, 41, {" Error 25: Device fault", " Continue?  Y = yes, N = end the program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        shown_rows.clear();
        shown_attrs.clear();
        fail_and_answer(c.cause);
        if (shown_rows.empty()) continue;
        const int top = 11, bottom = top + static_cast<int>(c.lines.size()) - 1;
        const int right = c.left + c.width - 1;
        for (int r = top - 1; r <= bottom + 1; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const bool in_box = r >= top && r <= bottom;
            std::string text = shown_text(r, c.left, c.width);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            const std::string expected = in_box ? c.lines[static_cast<size_t>(r - top)] : dots.substr(0, static_cast<size_t>(c.width));
            EXPECT_EQ(text, expected);
            EXPECT_EQ(shown_colours(r, c.left, c.width), colours(in_box ? BOX_ATTR : PAGE_BG * 16 + PAGE_FG, c.width));
            EXPECT_EQ(shown_text(r, 1, c.left - 1), dots.substr(0, static_cast<size_t>(c.left - 1)));
            EXPECT_EQ(shown_text(r, right + 1, 80 - right), dots.substr(0, static_cast<size_t>(80 - right)));
        }
    }
}

// A cause longer than the screen holds fills it from the top row to the bottom one, the question
// on the last row, rather than running off it.
TEST_F(PrinterErrorBoxTest, ACauseLongerThanTheScreenStaysOnIt) {
    std::string cause;
    for (int i = 0; i < 120; ++i) cause += "Tray 2 is jammed. ";
    fail_and_answer(cause);
    if (shown_rows.empty()) return;
    EXPECT_EQ(shown_text(1, 2, 23), " Error 25: Device fault");
    EXPECT_EQ(shown_text(2, 2, 78), " Tray 2 is jammed. Tray 2 is jammed. Tray 2 is jammed. Tray 2 is jammed. Tray ");
    EXPECT_EQ(shown_text(25, 2, 41), " Continue?  Y = yes, N = end the program");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(shown_colours(r, 2, 78), colours(BOX_ATTR, 78)) << r;
}

}  // namespace
}  // namespace lm::test
