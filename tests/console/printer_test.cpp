// The console printer: 80 x 60 pages that go out when full, on a form feed, after 10 s without
// printing, and at the end of the program; a page that cannot go out is reported.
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

// Nobody handles the failure: the error box says what the printing system gave as its cause,
// between the error and the question, trimmed to the screen; without a cause the box is the
// error and the question alone. Every line of the box starts in one column.
TEST(PrinterErrorBoxTest, ShowsTheCauseThePrintingSystemGave) {
    struct Case {
        std::string cause;
        std::vector<std::string> rows;  // rows 11 to 13
    };
    const std::string long_cause = "Destination \"lab-printer-in-room-twelve\" is not accepting jobs: " + std::string(30, 'x');
    const std::vector<Case> cases = {
        {"No default destination.",
         {std::string(19, ' ') + " Error 25: Device fault", std::string(19, ' ') + " No default destination.",
          std::string(19, ' ') + " Continue?  Y = yes, N = end the program"}},
        {long_cause,
         {"  Error 25: Device fault", "  " + long_cause.substr(0, 76), "  Continue?  Y = yes, N = end the program"}},
        {"", {std::string(19, ' ') + " Error 25: Device fault", std::string(19, ' ') + " Continue?  Y = yes, N = end the program", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        HeadlessFrontEnd front;
        Machine machine(front, ".");
        front.printer = [](const std::vector<std::string>&) { return false; };
        front.print_failure = c.cause;
        // No key comes: the box stays on the screen as the program waits for the answer.
        EXPECT_THROW(printer_print("PAGE\f", false), ScriptFinished);
        for (int row = 11; row <= 13; ++row) EXPECT_EQ(visible_row_utf8(machine, row), c.rows[row - 11]) << row;
        const std::string box_row = visible_row_attrs(machine, 11);
        EXPECT_EQ(visible_row_attrs(machine, 12), box_row);
        if (!c.cause.empty()) {
            EXPECT_EQ(visible_row_attrs(machine, 13), box_row);
        }
    }
}

}  // namespace
}  // namespace lm::test
