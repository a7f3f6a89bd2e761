// Whole output files of small puzzles: a text file with answer sheet, key and grading key, the
// worked page of 66 lines, the gradable web page and the static web page; and files that cannot be
// written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "maker/page_composition.h"
#include "output_fixture.h"

namespace lm {
namespace {

using test::append;
using test::blanks;
using test::laid_out;
using test::padded;
using test::repeated;

const std::string RULE = blanks(3) + repeated('-', 72);
const std::vector<std::string> SMALL_GRID = {"CATXY", "DOGQR", "EMUZZ", "ABCDE", "FGHIJ"};

class OutputFilesTest : public test::OutputTest {
protected:
    // A page: top margin, the counted lines filled up to the printed lines, bottom margin.
    static std::vector<std::string> page(int top, const std::vector<std::string>& counted, int printed, int bottom) {
        std::vector<std::string> lines(static_cast<size_t>(top), "");
        append(lines, padded(counted, static_cast<size_t>(printed)));
        append(lines, std::vector<std::string>(static_cast<size_t>(bottom), ""));
        return lines;
    }

    static std::vector<std::string> spaced_grid_rows(const std::string& indent) {
        std::vector<std::string> rows;
        for (const std::string& letters : SMALL_GRID) {
            std::string row = indent;
            for (char c : letters) row += std::string(" ") + c;
            rows.push_back(row);
        }
        return rows;
    }

    static void expect_lines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
    }
};

TEST_F(OutputFilesTest, TextFileHoldsThePuzzlePageAnswerSheetAndKeyWithGradingKey) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    add_word("DOG", "Barks", "A2");
    add_word("EMU", "", "A3");
    set_option(OPTION_GRADE, " WORD");
    set_option(OPTION_ANSWER_SHEET, "  YES");
    set_option(OPTION_PRINT_INSTRUCTIONS, "  YES");
    set_option(OPTION_PRINTER_SETUP, "1 51 2");
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = "Circle each word.   ";
    state.header_names[HEADER_COURSE_NAME] = "BIO 101    ";
    state.header_names[HEADER_PUZZLE_NAME] = "CELLS";
    const std::string key = predicted_key_code(rnd_seed());

    ASSERT_EQ(send(" DISK"), OutputOutcome::Written);

    const std::string title = blanks(15) + "BIO 101" + blanks(15) + "CELLS" + blanks(15) + key;
    std::vector<std::string> puzzle = {
        blanks(12) + "Write answers on answer sheet, DO NOT write on this page!", "", title, RULE,
        "   INSTRUCTIONS: Circle each word. ", RULE};
    append(puzzle, std::vector<std::string>(12, ""));
    append(puzzle, spaced_grid_rows(blanks(35)));
    append(puzzle, {"", blanks(19) + "Print the hidden word on the answer line.", ""});
    append(puzzle, std::vector<std::string>(12, ""));
    puzzle.push_back(laid_out(79, {{2, "  1. A pet"}, {14, "  2. Barks"}, {26, "  3. EMU"}}));

    const std::string answer_line = repeated('_', 20);
    const std::vector<std::string> sheet = {
        "  NAME" + repeated('_', 47) + " DATE" + repeated('_', 7) + " CLASS" + repeated('_', 6),
        "",
        title,
        RULE,
        "",
        laid_out(79, {{1, "  1. " + answer_line}, {27, "  2. " + answer_line}, {53, "  3. " + answer_line}})};
    const std::vector<std::string> answer_key = {
        title,
        "",
        laid_out(79, {{9, "  1. CAT"}, {35, "  2. DOG"}, {61, "  3. EMU"}}),
        "",
        "",
        blanks(8) + "Grading key. Count number of clues answered incorrectly.",
        blanks(20) + " 3  Questions each worth 33.33  points",
        "      0 =100%       -1 = 67%       -2 = 33%       -3 =  0%     "};

    std::vector<std::string> expected = page(1, puzzle, 51, 2);
    append(expected, page(1, sheet, 51, 2));
    append(expected, page(1, answer_key, 51, 2));
    expect_lines(file_lines("PUZ.TXT"), expected);
    EXPECT_EQ(state.header_names[HEADER_COURSE_NAME], "BIO 101");
    EXPECT_TRUE(front.pages().empty());
}

// Setup 3 60 3, a 10 by 10 grid graded by location without answer sheet, two instruction lines
// and twelve clues of 29 characters in two columns: a page of exactly 66 lines.
TEST_F(OutputFilesTest, WorkedPageOfSixtySixLinesComesOutLineForLine) {
    set_uniform_grid(10, 'Q');
    for (int i = 1; i <= 12; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        add_word("WORD", "Clue text number " + number + ".", "A" + std::to_string(i));
    }
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_PRINT_INSTRUCTIONS, "  YES");
    state.instruction_sets[CURRENT_INSTRUCTION_SET] =
        "Find the twelve hidden words of the clue list below in the grid and circle them.";
    state.header_names[HEADER_PUZZLE_NAME] = "WORKED";
    const std::string key = predicted_key_code(rnd_seed());

    ASSERT_EQ(send(" DISK"), OutputOutcome::Written);

    std::vector<std::string> expected(3, "");
    append(expected, {"NAME" + repeated('_', 49) + " DATE" + repeated('_', 7) + " CLASS" + repeated('_', 6), "",
                      blanks(25) + "WORKED" + blanks(15) + key, RULE,
                      "   INSTRUCTIONS: Find the twelve hidden words of the clue list below in the",
                      "   grid and circle them. ", RULE});
    append(expected, std::vector<std::string>(8, ""));
    append(expected, {blanks(30) + " A B C D E F G H I J", ""});
    for (int r = 1; r <= 10; ++r) {
        const std::string label = r < 10 ? " " + std::to_string(r) : std::to_string(r);
        expected.push_back(blanks(24) + label + blanks(4) + " Q Q Q Q Q Q Q Q Q Q");
    }
    append(expected, {"", blanks(18) + "Print the LOCATION of the first letter of",
                      blanks(21) + "each hidden word on the answer line.", ""});
    append(expected, std::vector<std::string>(8, ""));
    for (int r = 1; r <= 6; ++r) {
        const auto clue_line = [](int i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            return "____" + clue_number_field(i) + "Clue text number " + number + ".";
        };
        expected.push_back("");
        expected.push_back(laid_out(79, {{7, clue_line(r)}, {43, clue_line(r + 6)}}));
    }
    append(expected, std::vector<std::string>(9 + 3, ""));
    ASSERT_EQ(expected.size(), 66u);

    const std::vector<std::string> lines = file_lines("PUZ.TXT");
    ASSERT_GE(lines.size(), 66u);
    expect_lines(std::vector<std::string>(lines.begin(), lines.begin() + 66), expected);
    EXPECT_EQ(lines[66], "") << "the key page starts with its top margin";
}

TEST_F(OutputFilesTest, GradableWebPageHoldsFormAndAnswerDataInACommentWithTypedTextEscaped) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A <b>& pet", "A1");
    add_word("DOG", "", "A2");
    set_option(OPTION_GRADE, "POSIT");
    state.header_names[HEADER_PUZZLE_NAME] = "Cats & <Dogs>";

    ASSERT_EQ(send("HTML1"), OutputOutcome::Written);

    const std::string q = "\"";
    const std::string placeholder = q + "****YOU MUST FILL IN THIS AREA****" + q;
    std::vector<std::string> grid_block = {blanks(35) + " A B C D E", ""};
    std::vector<std::string> rows = spaced_grid_rows(blanks(35));
    for (size_t r = 0; r < rows.size(); ++r) rows[r].replace(29, 2, " " + std::to_string(r + 1));
    append(grid_block, rows);
    grid_block.push_back("");

    std::vector<std::string> expected = {
        "<HTML>", "<HEAD>", "<TITLE>Cats &amp; &lt;Dogs&gt;</TITLE>", "</HEAD>", "<BODY>",
        "<BODY BGCOLOR=" + q + "lightblue" + q + ">", "<CENTER>",
        "To match a word enter the location of the first letter of the word into the box, letter first.",
        "<p>Example; " + q + "F9" + q + " not " + q + "9F" + q + ".",
        "Case counts! " + q + "b4" + q + " is not the same as " + q + "B4" + q + ".", "<HR>",
        "<h3>Cats &amp; &lt;Dogs&gt;</h3></center>", "<PRE>", ""};
    append(expected, grid_block);
    append(expected,
           {"</PRE>", "<FORM METHOD=" + q + "POST" + q + " ACTION = " + placeholder + ">",
            "<INPUT TYPE=" + q + "HIDDEN" + q + " NAME=" + placeholder + " VALUE = " + placeholder + ">",
            "<P><INPUT TYPE=\"TEXT\" NAME=\"1\" SIZE = \"3\" MAXLENGTH = \"3\"><B>  1. </B>   1. A &lt;b&gt;&amp; pet",
            "<P><INPUT TYPE=\"TEXT\" NAME=\"2\" SIZE = \"3\" MAXLENGTH = \"3\"><B>  2. </B>   2. DOG", "<hr><center>",
            "<INPUT TYPE=" + q + "SUBMIT" + q + " VALUE=" + q + "Grade my puzzle." + q + ">", "</center></form>",
            "</body></html>", "<!--", "END OF WEB PAGE", repeated('-', 50), "START OF CODE FOR CGI SCRIPT", "<PRE>"});
    append(expected, grid_block);
    append(expected, {"</PRE>", "<P> 1. A &lt;b&gt;&amp; pet", "<P> Answer = CAT / Location = A1", "<HR>",
                      "<P> 2. DOG", "<P> Answer = DOG / Location = A2", "<HR>", "-->"});
    expect_lines(file_lines("PUZ.HTM"), expected);
}

TEST_F(OutputFilesTest, WebFormTurnsAnUngradedPuzzleIntoOneGradedByLocation) {
    set_grid(SMALL_GRID);
    add_word("CAT", "", "A1");
    state.word_list[1][WORD_COLUMN_HIDDEN] = "C-A-T" + blanks(15);  // as typed, padded to the field
    set_option(OPTION_GRADE, "   NO");

    ASSERT_EQ(send("HTML1"), OutputOutcome::Written);

    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], "POSIT");
    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    // The page before the form keeps its ungraded form: no student instructions, no letters.
    EXPECT_EQ(lines[7], "<HR>");
    EXPECT_EQ(lines[11], blanks(35) + " C A T X Y");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "<P><INPUT TYPE=\"TEXT\" NAME=\"1\" SIZE = \"3\" MAXLENGTH = \"3\"><B>  1. </B>  CAT"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<P> Answer = C-A-T" + blanks(15) + " / Location = A1"),
              lines.end());
}

// Graded by word, each clue line starts with 20 underscores: the form and the answer data cut them
// off, and two-digit clue numbers keep both digits.
TEST_F(OutputFilesTest, WebFormByWordKeepsBothDigitsOfTwoDigitClueNumbers) {
    set_grid(SMALL_GRID);
    for (int i = 1; i <= 12; ++i) add_word("CAT", "Clue " + std::to_string(i), "A1");
    set_option(OPTION_GRADE, " WORD");

    ASSERT_EQ(send("HTML1"), OutputOutcome::Written);

    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    const std::string box = "<P><INPUT TYPE=\"TEXT\" NAME=\"";
    const std::string size = "\" SIZE = \"20\" MAXLENGTH = \"20\">";
    EXPECT_TRUE(has(box + "1" + size + "<B>  1. </B>  1. Clue 1"));
    EXPECT_TRUE(has(box + "12" + size + "<B> 12. </B> 12. Clue 12"));
    EXPECT_TRUE(has("<P> 1. Clue 1"));
    EXPECT_TRUE(has("<P>10. Clue 10"));
}

// The widest ungraded grid has an indent of one blank; once the form has made the puzzle graded by
// location, the answer data's rows get their labels, which widen the indent rather than fall off it.
TEST_F(OutputFilesTest, RowLabelsOfTheWidestGridAreWholeInTheAnswerData) {
    set_uniform_grid(39, 'G');
    add_word("GG", "", "A1");
    set_option(OPTION_GRADE, "   NO");

    ASSERT_EQ(send("HTML1"), OutputOutcome::Written);

    std::string cells = "G";
    for (int c = 2; c <= 39; ++c) cells += " G";
    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    EXPECT_EQ(lines[11], " " + cells) << "the page itself is ungraded: no labels";
    const auto data = std::find(lines.begin(), lines.end(), "START OF CODE FOR CGI SCRIPT");
    ASSERT_NE(data, lines.end());
    EXPECT_EQ(data[1], "<PRE>");
    EXPECT_EQ(data[2], " 1" + cells);
    EXPECT_EQ(data[2 + 38], "39" + cells);
    EXPECT_EQ(data[2 + 39], "");
    EXPECT_EQ(data[2 + 40], "</PRE>");
}

TEST_F(OutputFilesTest, StaticWebPageClosesOnceAndGoesOnWithTheKeyAsPlainTextInAComment) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A <b>& pet", "A1");
    add_word("DOG", "", "A2");
    set_option(OPTION_GRADE, " WORD");
    set_option(OPTION_PRINT_INSTRUCTIONS, "  YES");
    set_option(OPTION_PRINTER_SETUP, "0 51 0");
    state.instruction_sets[CURRENT_INSTRUCTION_SET] = "Use <pen> & ink.";
    state.header_names[HEADER_PUZZLE_NAME] = "R&D";
    const std::string key = predicted_key_code(rnd_seed());

    ASSERT_EQ(send("HTML2"), OutputOutcome::Written);

    const std::string blank = repeated('_', 20);
    std::vector<std::string> expected = {
        "<HTML>", "<HEAD>", "<TITLE>R&amp;D</TITLE>", "</HEAD>", "<BODY>", "<BODY BGCOLOR=\"lightblue\">", "<CENTER>",
        "To match a word enter matching word from the puzzle on your answer sheet.", "<HR>",
        "<h3>R&amp;D</h3></center>", "<PRE>", "", "   INSTRUCTIONS: Use &lt;pen&gt; &amp; ink. ", RULE};
    append(expected, spaced_grid_rows(blanks(35)));
    append(expected, {"", "", blanks(2) + blank + "  1. A &lt;b&gt;&amp; pet" + blanks(3) + blank + "  2. DOG" + blanks(11),
                      "</PRE></BODY></HTML>", "<!--"});
    append(expected, page(0,
                          {blanks(27) + "R&amp;D" + blanks(15) + key, "",
                           laid_out(79, {{9, "  1. CAT"}, {35, "  2. DOG"}}), "", "",
                           blanks(8) + "Grading key. Count number of clues answered incorrectly.",
                           blanks(20) + " 2  Questions each worth 50  points",
                           "      0 =100%       -1 = 50%       -2 =  0%     "},
                          51, 0));
    expected.push_back("-->");
    expect_lines(file_lines("PUZ.HTM"), expected);
}

// A graded static page with an answer sheet: the sheet keeps its columns in a <PRE> block, and the
// key with its grading key stands in a comment, every line of both as the text file has them.
TEST_F(OutputFilesTest, StaticWebPageShowsTheAnswerSheetInColumnsAndHidesTheKey) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    add_word("DOG", "", "A2");
    set_option(OPTION_GRADE, "POSIT");
    set_option(OPTION_ANSWER_SHEET, "  YES");
    set_option(OPTION_PRINTER_SETUP, "1 51 1");

    ASSERT_EQ(send("HTML2"), OutputOutcome::Written);
    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    maker.puzzle_entries[1].entry_clue = "A pet";
    maker.puzzle_entries[2].entry_clue = "DOG";
    maker.html_kind = 0;
    ASSERT_EQ(send(" DISK"), OutputOutcome::Written);
    const std::vector<std::string> text = file_lines("PUZ.TXT");

    const auto closing = std::find(lines.begin(), lines.end(), "</PRE></BODY></HTML>");
    ASSERT_NE(closing, lines.end());
    const std::vector<std::string> after(closing + 1, lines.end());
    // The text file's answer pages (the key code aside, which each puzzle draws anew): what follows
    // its first page of 1 + 51 + 1 lines.
    ASSERT_EQ(text.size(), 3u * 53u);
    std::vector<std::string> expected = {"<PRE>"};
    append(expected, std::vector<std::string>(text.begin() + 53, text.begin() + 106));
    append(expected, {"</PRE>", "<!--"});
    append(expected, std::vector<std::string>(text.begin() + 106, text.end()));
    expected.push_back("-->");
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i].find("KEY ") == std::string::npos) {
            EXPECT_EQ(after[i], expected[i]) << "line " << i + 1;
        }
    EXPECT_EQ(after[2].substr(0, 6), "  NAME");
    EXPECT_EQ(after[55], "<!--");
    EXPECT_EQ(after[59], laid_out(79, {{9, "  1. A1"}, {35, "  2. A2"}}));
}

// The data a comment hides can never end it early, whatever the teacher typed: ">" is escaped
// in typed text, and the markup lines inside hold no "--".
TEST_F(OutputFilesTest, TypedTextCannotEndTheCommentThatHidesTheAnswers) {
    const std::string hostile = "a --> b --!> c <!-- d -- e -";
    for (const std::string send_to : {"HTML1", "HTML2"}) {
        SCOPED_TRACE(send_to);
        maker = MakerState{};
        set_grid(SMALL_GRID);
        add_word("CAT--", hostile, "A1");
        add_word("DOG", "-->", "A2");
        set_option(OPTION_GRADE, " WORD");
        state.header_names[HEADER_COURSE_NAME] = "--> Art";
        state.header_names[HEADER_PUZZLE_NAME] = "<!-- Pets -->";

        ASSERT_EQ(send(send_to), OutputOutcome::Written);

        const std::string html = read_file("PUZ.HTM");
        const size_t start = html.find("\r\n<!--\r\n");
        ASSERT_NE(start, std::string::npos);
        const size_t end = html.find("\r\n-->\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(end + 7, html.size()) << "the comment runs to the end of the file";
        const std::string hidden = html.substr(start + 8, end - start - 8);
        for (const std::string ender : {"-->", "--!>", "<!--", "<!-"}) EXPECT_EQ(hidden.find(ender), std::string::npos) << ender;
        EXPECT_NE(hidden.find(send_to == "HTML1" ? "Answer = CAT--" : "CAT"), std::string::npos);
    }
}

// Letters beyond ASCII as the console types them (code page 437) reach a web page as character
// references of their Unicode code points; the page is plain ASCII. NUL and DEL, which only a
// damaged file can bring, go out as blanks in every file and on the printer.
TEST_F(OutputFilesTest, WebPagesAreAsciiWithCharacterReferencesAndNoFileHoldsNulOrDel) {
    const std::string accented = "\x82t\x82 \x85 No\x89l, 5 \x9c";  // "été à Noël, 5 £" in CP437
    const std::string referenced = "&#233;t&#233; &#224; No&#235;l, 5 &#163;";
    const std::string damaged = std::string("Bad") + '\0' + "by" + '\x7f' + "te";
    for (const std::string send_to : {"HTML1", "HTML2", " DISK", "PRINT"}) {
        SCOPED_TRACE(send_to);
        maker = MakerState{};
        const size_t pages_before = front.pages().size();
        set_grid(SMALL_GRID);
        add_word("CAT", accented, "A1");
        add_word("DOG", damaged, "A2");
        set_option(OPTION_GRADE, " WORD");
        state.header_names[HEADER_PUZZLE_NAME] = "Caf\x82";

        ASSERT_EQ(send(send_to), OutputOutcome::Written);
        printer_flush();

        std::string bytes;
        if (send_to == "PRINT")
            for (size_t p = pages_before; p < front.pages().size(); ++p)
                for (const std::string& line : front.pages()[p]) bytes += line + "\n";
        else
            bytes = read_file(send_to == " DISK" ? "PUZ.TXT" : "PUZ.HTM");
        EXPECT_EQ(bytes.find('\0'), std::string::npos);
        EXPECT_EQ(bytes.find('\x7f'), std::string::npos);
        EXPECT_NE(bytes.find("Bad by te"), std::string::npos);
        if (send_to.starts_with("HTML")) {
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 128; }));
            EXPECT_NE(bytes.find(referenced), std::string::npos);
            EXPECT_NE(bytes.find("<TITLE>Caf&#233;</TITLE>"), std::string::npos);
        } else if (send_to == " DISK") {
            EXPECT_NE(bytes.find("été à Noël, 5 £"), std::string::npos) << "a text file is in UTF-8";
            EXPECT_NE(bytes.find("Café"), std::string::npos);
        } else {
            EXPECT_NE(bytes.find(accented), std::string::npos) << "the printer's pages keep code page 437";
        }
    }
}

// A text file's line in UTF-8, every character as the screen shows it: one table of cases, from
// code page 437 bytes to what an editor, cat or lp shows.
TEST_F(OutputFilesTest, TextFileLinesAreWrittenInUtf8AsTheScreenShowsThem) {
    struct Case {
        std::string cp437, utf8;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"  1. CAT      2. dog  ", "  1. CAT      2. dog  "},
        {"Curie's \x82l\x82ment", "Curie's élément"},
        {"\x9c" "5 \x9d \x9b \xe1 \xa8Qu\xe9?", "£5 ¥ ¢ ß ¿QuΘ?"},
        {"\xc9\xcd\xbb\xba\xc8\xcd\xbc \xda\xc4\xbf\xb3\xc0\xd9 \xdb\xdc\xdf\xb0",
         "╔═╗║╚═╝ ┌─┐│└┘ █▄▀░"},
        // Control bytes, should one ever reach a line, as the screen draws them: never a line end,
        // a form feed or a tab in the file.
        {"\x01\x10\x11\x18\x19 \x0d\x0a\x0c\x09", "☺►◄↑↓ ♪◙♀○"},
        {std::string("Bad") + '\0' + "by" + '\x7f' + "te", "Bad by te"},
    };
    for (const Case& c : cases) EXPECT_EQ(text_file_text(c.cp437), c.utf8) << c.utf8;
}

TEST_F(OutputFilesTest, StaticWebPageWithClueOverflowClosesAfterItsLastClueOnly) {
    set_uniform_grid(39, 'Z');
    for (int i = 1; i <= 30; ++i) add_word("WORD", "A clue that is long enough for one column", "A1");
    set_option(OPTION_GRADE, " WORD");
    set_option(OPTION_PRINTER_SETUP, "0 51 0");

    ASSERT_EQ(send("HTML2"), OutputOutcome::Written);

    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    const auto closing = std::find(lines.begin(), lines.end(), "</PRE></BODY></HTML>");
    ASSERT_NE(closing, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "</PRE></BODY></HTML>"), 1);
    // Every clue row stands before the closing tags, the last one right before them.
    EXPECT_NE(closing[-1].find(" 30. A clue"), std::string::npos) << closing[-1];
    EXPECT_EQ(std::count_if(lines.begin(), closing, [](const std::string& l) { return l.find(". A clue") != std::string::npos; }),
              30);
}

// The largest puzzle: 60 clues of 54 characters and 20-letter words on a 39 grid, graded without an
// answer sheet, so every clue row takes two lines and the clues run over continuation pages. Every
// clue must come out exactly once per copy (twice for the web form: its box and its answer data).
TEST_F(OutputFilesTest, LargestPuzzleWritesEveryClueOncePerCopyToEveryDestination) {
    struct Case {
        std::string send_to, grade, setup;
        int per_clue;
    };
    const std::vector<Case> cases = {{" DISK", " WORD", "3 51 3", 1}, {" DISK", "POSIT", "0 66 0", 1},
                                     {"HTML2", "POSIT", "3 51 3", 1}, {"HTML1", " WORD", "3 60 3", 2},
                                     {"PRINT", " WORD", "3 51 3", 2}, {"PRINT", "POSIT", "1 60 2", 2}};
    const auto clue_of = [](int i) { return "Clue " + std::to_string(100 + i) + std::string(45, 'c'); };
    for (const Case& c : cases) {
        const std::string what = c.send_to + "/" + c.grade + "/" + c.setup;
        maker = MakerState{};
        const size_t pages_before = front.pages().size();
        set_uniform_grid(39, 'R');
        for (int i = 1; i <= 60; ++i) add_word(std::string(20, static_cast<char>('A' + i % 26)), clue_of(i), "m39");
        set_option(OPTION_GRADE, c.grade);
        set_option(OPTION_PRINTER_SETUP, c.setup);
        set_option(OPTION_COPIES, "    2");

        ASSERT_EQ(send(c.send_to), OutputOutcome::Written) << what;
        printer_flush();

        std::vector<std::string> lines;
        if (c.send_to == "PRINT")
            for (size_t p = pages_before; p < front.pages().size(); ++p) append(lines, front.pages()[p]);
        else
            lines = file_lines(c.send_to == " DISK" ? "PUZ.TXT" : "PUZ.HTM");
        for (int i = 1; i <= 60; ++i) {
            const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(clue_of(i)) != std::string::npos;
            });
            EXPECT_EQ(count, c.per_clue) << what << ": clue " << i;
        }
    }
}

TEST_F(OutputFilesTest, FileThatCannotBeCreatedIsReportedAndNothingIsKept) {
    std::filesystem::create_directory(dir() / "PUZ.TXT");
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    set_option(OPTION_GRADE, " WORD");

    ASSERT_EQ(send(" DISK"), OutputOutcome::FileFailed);

    EXPECT_EQ(text_at(3, 56, 20), " Cannot write file  ");
    EXPECT_EQ(text_at(4, 56, 20), "      PUZ.TXT       ");
    // The cause, broken at a blank where it is wider than the box.
    EXPECT_EQ(text_at(5, 56, 20), "  Path/File access  ");
    EXPECT_EQ(text_at(6, 56, 20), "       error.       ");
    EXPECT_EQ(text_at(7, 56, 20), "   Choose again.    ");
    EXPECT_EQ(attr_at(4, 60), 0x4F);
    EXPECT_EQ(maker.puzzle_entries[1].entry_clue, "A pet");
    EXPECT_TRUE(std::filesystem::is_directory(dir() / "PUZ.TXT"));
    EXPECT_FALSE(machine.files().is_open(OUTPUT_CHANNEL));
}

// A write that fails half way (the file-size limit of the process stands in for a full disk).
TEST_F(OutputFilesTest, FileThatCannotBeWrittenIsRemovedAndTheMakerIsLeftAsBefore) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    add_word("DOG", "Barks", "A2");
    set_option(OPTION_GRADE, "   NO");

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 300;
    setrlimit(RLIMIT_FSIZE, &small);
    const OutputOutcome outcome = send("HTML1");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(outcome, OutputOutcome::FileFailed);
    EXPECT_FALSE(std::filesystem::exists(dir() / "PUZ.HTM"));
    EXPECT_EQ(text_at(3, 56, 20), " Cannot write file  ");
    EXPECT_EQ(state.puzzle_options[OPTION_GRADE], "   NO");
    EXPECT_EQ(maker.puzzle_entries[1].entry_clue, "A pet");
    EXPECT_EQ(maker.puzzle_entries[2].entry_clue, "Barks");
    EXPECT_FALSE(machine.files().is_open(OUTPUT_CHANNEL));

    // Chosen again, the same puzzle goes out whole.
    ASSERT_EQ(send("HTML1"), OutputOutcome::Written);
    const std::vector<std::string> lines = file_lines("PUZ.HTM");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.end()[-2], "<HR>");
    EXPECT_EQ(lines.back(), "-->");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<P><INPUT TYPE=\"TEXT\" NAME=\"2\" SIZE = \"3\" MAXLENGTH = \"3\"><B>  2. </B>  Barks"),
              lines.end());
}

// The text file is held in memory until it is closed, so a disk that is full shows only at the
// close; the maker closes before it says the puzzle went out, and reports the failure instead.
TEST_F(OutputFilesTest, TextFileThatFillsTheDiskFailsAtTheCloseBeforeAnythingIsReportedWritten) {
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    set_option(OPTION_GRADE, "   NO");
    std::vector<int> errors;
    machine.set_error_dispatcher([&](int handler) {
        errors.push_back(machine.last_error());
        if (handler == ERROR_HANDLER_MAKER_SCREEN_ROWS) state.disk_error_choice = static_cast<int16_t>(machine.last_error());
    });

    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &small);
    const OutputOutcome outcome = send(" DISK");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(outcome, OutputOutcome::FileFailed);
    EXPECT_EQ(errors, std::vector<int>{ERR_FILE_TOO_LARGE});  // once, from the close
    EXPECT_FALSE(std::filesystem::exists(dir() / "PUZ.TXT"));
    EXPECT_EQ(text_at(3, 56, 20), " Cannot write file  ");
    EXPECT_EQ(text_at(4, 56, 20), "      PUZ.TXT       ");
    EXPECT_FALSE(machine.files().is_open(OUTPUT_CHANNEL));
}

// A file that cannot be written whole (the disk fills at the first print, or at the close) leaves
// the old file of that name as it was, and nothing beside it.
TEST_F(OutputFilesTest, FileThatCannotBeWrittenLeavesTheOldFileOfThatNameAsItWas) {
    const struct {
        const char* send_to;
        const char* file;
        FileOperation failing;
    } cases[] = {
        {" DISK", "PUZ.TXT", FileOperation::Write},
        {"HTML1", "PUZ.HTM", FileOperation::Write},
        {" DISK", "PUZ.TXT", FileOperation::Close},
        {"HTML1", "PUZ.HTM", FileOperation::Close},
    };
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    set_option(OPTION_GRADE, "   NO");
    for (const auto& c : cases) {
        const std::string what = std::string(c.send_to) + " " + c.file;
        write_file(c.file, "OLD");
        machine.files().faults().plan(c.failing, 1, ERR_DISK_FULL, true);
        EXPECT_EQ(send(c.send_to), OutputOutcome::FileFailed) << what;
        machine.files().faults().clear();
        EXPECT_EQ(text_at(3, 56, 20), " Cannot write file  ") << what;
        EXPECT_EQ(text_at(5, 56, 20), "     Disk full.     ") << what;
        EXPECT_EQ(text_at(6, 56, 20), "   Choose again.    ") << what;
        EXPECT_EQ(read_file(c.file), "OLD") << what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), std::filesystem::directory_iterator()), 1)
            << what;
        EXPECT_FALSE(machine.files().is_open(OUTPUT_CHANNEL)) << what;
        std::filesystem::remove(dir() / c.file);
    }
}

// The cause takes as many lines of the box's 20 columns as it needs, broken at a blank, and the box
// grows a row for each: a cause of exactly 20 characters stays on one line.
TEST_F(OutputFilesTest, TheCauseFillsTheBoxsWidthBeforeItBreaksAtABlank) {
    const struct {
        int error;
        std::vector<std::string> cause;
    } cases[] = {
        {ERR_DISK_FULL, {"     Disk full.     "}},
        {ERR_FILE_ALREADY_EXISTS, {"File already exists."}},
        {ERR_PATH_FILE_ACCESS, {"  Path/File access  ", "       error.       "}},
    };
    std::string bottom_line = "╚";
    for (int i = 0; i < 20; ++i) bottom_line += "═";
    bottom_line += "╝";
    set_grid(SMALL_GRID);
    add_word("CAT", "A pet", "A1");
    for (const auto& c : cases) {
        machine.files().faults().plan(FileOperation::Write, 1, c.error, true);
        EXPECT_EQ(send(" DISK"), OutputOutcome::FileFailed) << c.error;
        machine.files().faults().clear();
        int row = 5;
        for (const std::string& line : c.cause) EXPECT_EQ(text_at(row++, 56, 20), line) << c.error;
        EXPECT_EQ(text_at(row++, 56, 20), "   Choose again.    ") << c.error;
        EXPECT_EQ(text_at(row, 55, 22), bottom_line) << c.error;
    }
}

TEST_F(OutputFilesTest, ExistingFileIsReplaced) {
    write_file("PUZ.TXT", std::string(5000, 'x'));
    set_grid(SMALL_GRID);
    add_word("CAT", "", "A1");
    set_option(OPTION_PRINTER_SETUP, "0 51 0");

    ASSERT_EQ(send(" DISK"), OutputOutcome::Written);

    EXPECT_EQ(file_lines("PUZ.TXT").size(), 51u);
}

}  // namespace
}  // namespace lm
