// Integrity of the built-in text table: the sections, their order, the number of items each
// reader takes, and the texts whose exact form other screens rely on.
#include "kit/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "kit/help_viewer.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// The named sections in table order, with the number of items their readers take (0 for the
// help topics, which are read up to the item holding the end mark).
struct SectionSpec {
    // Must equal the entry's index in NAMED_SECTIONS; the first test compares it with the loop
    // counter, so the enum is expected to number these sections from 0 in exactly this order.
    TextSection section;
    // Compared character by character with what text_section_name returns for the section, so a
    // renamed enumerator must be renamed here too.
    const char* name;
    // For sections whose reader first takes a count, the count item is included:
    // TEXT_STANDARD_MAP_MENU is 61, one number 60 plus 60 entries, and TEXT_HELP_TOPICS is 21, one
    // number plus 20 topic names.
    int items;
};

// Order matters: entry i is checked against enum value i. TEXT_PRINTER_SETUP_BOX's 10 items are
// five text lines, each followed by one number item, as the printer-setup test reads them.
const SectionSpec NAMED_SECTIONS[] = {
    {TEXT_PRINTER_SETUP_BOX, "TEXT_PRINTER_SETUP_BOX", 10},
    {TEXT_WELCOME, "TEXT_WELCOME", 16},
    {TEXT_SPELL_CHECK_MENU, "TEXT_SPELL_CHECK_MENU", 4},
    {TEXT_COMMON_WORDS, "TEXT_COMMON_WORDS", 1},
    {TEXT_SPELL_CHECK_KEYS, "TEXT_SPELL_CHECK_KEYS", 6},
    {TEXT_OPTION_HELP_GRID_SIZE, "TEXT_OPTION_HELP_GRID_SIZE", 15},
    {TEXT_OPTION_HELP_DIFFICULTY, "TEXT_OPTION_HELP_DIFFICULTY", 15},
    {TEXT_OPTION_HELP_GRADE, "TEXT_OPTION_HELP_GRADE", 15},
    {TEXT_OPTION_HELP_ANSWER_SHEET, "TEXT_OPTION_HELP_ANSWER_SHEET", 15},
    {TEXT_OPTION_HELP_PRINTER_SETUP, "TEXT_OPTION_HELP_PRINTER_SETUP", 15},
    {TEXT_OPTION_HELP_PRINT_INSTRUCTIONS, "TEXT_OPTION_HELP_PRINT_INSTRUCTIONS", 15},
    {TEXT_OPTION_HELP_SEND_TO, "TEXT_OPTION_HELP_SEND_TO", 15},
    {TEXT_OPTION_HELP_COPIES, "TEXT_OPTION_HELP_COPIES", 15},
    {TEXT_OPTION_HELP_SPEED, "TEXT_OPTION_HELP_SPEED", 15},
    {TEXT_OPTION_HELP_ALPHABETIZE_CLUES, "TEXT_OPTION_HELP_ALPHABETIZE_CLUES", 15},
    {TEXT_OPTION_HELP_HIDDEN_WORDS_ONLY, "TEXT_OPTION_HELP_HIDDEN_WORDS_ONLY", 15},
    {TEXT_OPTION_HELP_PUZZLE_CASE, "TEXT_OPTION_HELP_PUZZLE_CASE", 15},
    {TEXT_SAMPLE_CLUES_SORTED, "TEXT_SAMPLE_CLUES_SORTED", 10},
    {TEXT_SAMPLE_CLUES_ENTERED, "TEXT_SAMPLE_CLUES_ENTERED", 10},
    {TEXT_OPTIONS_KEYS, "TEXT_OPTIONS_KEYS", 15},
    {TEXT_SAMPLE_GRID, "TEXT_SAMPLE_GRID", 5},
    {TEXT_SAMPLE_GRID_MAPPED, "TEXT_SAMPLE_GRID_MAPPED", 5},
    {TEXT_EXIT_MENU, "TEXT_EXIT_MENU", 5},
    {TEXT_AUTHOR_MESSAGE, "TEXT_AUTHOR_MESSAGE", 12},
    {TEXT_SEND_TO_VALUES, "TEXT_SEND_TO_VALUES", 5},
    {TEXT_SEND_TO_MENU, "TEXT_SEND_TO_MENU", 5},
    {TEXT_SEND_TO_DISK_BOX, "TEXT_SEND_TO_DISK_BOX", 8},
    {TEXT_SEND_TO_BOX, "TEXT_SEND_TO_BOX", 8},
    {TEXT_MAP_MOVE_DIALOG, "TEXT_MAP_MOVE_DIALOG", 14},
    {TEXT_MAP_EDITOR_KEYS, "TEXT_MAP_EDITOR_KEYS", 17},
    {TEXT_MAP_PATH_KEYS, "TEXT_MAP_PATH_KEYS", 3},
    {TEXT_MAP_FLIP_AXES, "TEXT_MAP_FLIP_AXES", 4},
    {TEXT_MAP_PRINT_BOX, "TEXT_MAP_PRINT_BOX", 13},
    {TEXT_MAP_CONCEPT, "TEXT_MAP_CONCEPT", 22},
    {TEXT_STANDARD_MAP_MENU, "TEXT_STANDARD_MAP_MENU", 61},
    {TEXT_HELP_TOPICS, "TEXT_HELP_TOPICS", 21},
    {TEXT_HELP_CHOOSE_FILE, "TEXT_HELP_CHOOSE_FILE", 0},
    {TEXT_HELP_CHOOSE_PUZZLE, "TEXT_HELP_CHOOSE_PUZZLE", 0},
    {TEXT_HELP_CLUES, "TEXT_HELP_CLUES", 0},
    {TEXT_HELP_COPY_SOFTWARE, "TEXT_HELP_COPY_SOFTWARE", 0},
    {TEXT_HELP_GRADING, "TEXT_HELP_GRADING", 0},
    {TEXT_HELP_GRID_MAP_KEYS, "TEXT_HELP_GRID_MAP_KEYS", 0},
    {TEXT_HELP_GRID_MAPPING, "TEXT_HELP_GRID_MAPPING", 0},
    {TEXT_HELP_GRID_MAP_SIZE, "TEXT_HELP_GRID_MAP_SIZE", 0},
    {TEXT_HELP_HIDDEN_WORDS, "TEXT_HELP_HIDDEN_WORDS", 0},
    {TEXT_HELP_HTML, "TEXT_HELP_HTML", 0},
    {TEXT_HELP_INSTRUCTIONS, "TEXT_HELP_INSTRUCTIONS", 0},
    {TEXT_HELP_OLD_FILES, "TEXT_HELP_OLD_FILES", 0},
    {TEXT_HELP_PRINT_COLUMNS, "TEXT_HELP_PRINT_COLUMNS", 0},
    {TEXT_HELP_PRINTER_SILENT, "TEXT_HELP_PRINTER_SILENT", 0},
    {TEXT_HELP_PRINTS_WEIRD, "TEXT_HELP_PRINTS_WEIRD", 0},
    {TEXT_HELP_SCREEN_MOUSE, "TEXT_HELP_SCREEN_MOUSE", 0},
    {TEXT_HELP_SAVING_DATA, "TEXT_HELP_SAVING_DATA", 0},
    {TEXT_HELP_PUZZLE_SIZE, "TEXT_HELP_PUZZLE_SIZE", 0},
    {TEXT_HELP_SPELL_CHECK, "TEXT_HELP_SPELL_CHECK", 0},
    {TEXT_HELP_WARNING, "TEXT_HELP_WARNING", 0},
};
// Kept by hand: the first test fails if an entry is added to NAMED_SECTIONS without raising this.
// TEXT_SECTION_COUNT may be larger, and sections past this count are covered only by the ordering
// and end-of-table checks.
constexpr int NAMED_SECTION_COUNT = 56;

// The twelve option help panels. OptionsMenuTexts reads each one as 15 lines and holds every line
// to 23 characters.
const TextSection OPTION_HELP_SECTIONS[] = {
    TEXT_OPTION_HELP_GRID_SIZE,         TEXT_OPTION_HELP_DIFFICULTY,
    TEXT_OPTION_HELP_GRADE,             TEXT_OPTION_HELP_ANSWER_SHEET,
    TEXT_OPTION_HELP_PRINTER_SETUP,     TEXT_OPTION_HELP_PRINT_INSTRUCTIONS,
    TEXT_OPTION_HELP_SEND_TO,           TEXT_OPTION_HELP_COPIES,
    TEXT_OPTION_HELP_SPEED,             TEXT_OPTION_HELP_ALPHABETIZE_CLUES,
    TEXT_OPTION_HELP_HIDDEN_WORDS_ONLY, TEXT_OPTION_HELP_PUZZLE_CASE,
};

// Relies on the help topic sections being one unbroken run in the enum, from TEXT_HELP_CHOOSE_FILE
// to TEXT_HELP_WARNING, as NAMED_SECTIONS lists them.
bool is_help_topic(TextSection section) {
    return section >= TEXT_HELP_CHOOSE_FILE && section <= TEXT_HELP_WARNING;
}

// Where the section that follows `section` starts: the next section in the table that is not
// nested in another one, or the end of the block.
uint32_t next_section_start(TextSection section) {
    // TEXT_MAP_PATH_KEYS is skipped because its restore point lies inside TEXT_MAP_EDITOR_KEYS, at
    // that legend's ninth line, so it does not mark where the editor keys end. For the last
    // section the loop body never runs.
    for (int next = section + 1; next < TEXT_SECTION_COUNT; ++next)
        if (next != TEXT_MAP_PATH_KEYS) return text_section_restore_point(static_cast<TextSection>(next));
    // The block's size stands in as the next start, so the last section's items must run exactly
    // to the end of the table.
    return static_cast<uint32_t>(text_table_block().size());
}

// A UTF-8 literal as the CP437 bytes the table holds.
std::string cp(const std::string& utf8) { return utf8_to_cp437(utf8, true).value(); }

// Builds a run of one byte value, e.g. repeat(205, 3) gives three bytes of 205; the box lines
// below are assembled this way rather than written as literals.
std::string repeat(int code, int count) { return std::string(count, static_cast<char>(code)); }
std::string code(int c) { return std::string(1, static_cast<char>(c)); }

// Each call uses a fresh reader restored to the section and reads count items as text. Positions
// are not checked here, so asking for more items than the section holds runs on into the following
// section.
std::vector<std::string> read_items(TextSection section, int count) {
    TextTableReader reader;
    reader.restore(section);
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i) items.push_back(reader.read_text());
    return items;
}

// Reads a help topic up to the item holding the end mark (at most the viewer's item limit).
struct HelpTopicText {
    // All items read, joined with no separator, so a phrase split across two items still matches a
    // find.
    std::string text;
    // Number of items read, including the one that holds the end mark.
    int items = 0;
    // Reader position after the last item read; compared with the next section's start to show the
    // topic stops there.
    uint32_t end_position = 0;
};

// The end-mark test runs before each read, so reading stops right after the item that contains the
// mark. If the mark sits in the third item, items is 3. A topic without a mark stops at
// HELP_TOPIC_MAX_ITEMS items.
HelpTopicText read_topic(TextSection section) {
    TextTableReader reader;
    reader.restore(section);
    HelpTopicText topic;
    while (topic.text.find(HELP_END_MARK) == std::string::npos && topic.items < HELP_TOPIC_MAX_ITEMS) {
        topic.text += reader.read_text();
        ++topic.items;
    }
    topic.end_position = reader.position();
    return topic;
}

// Drops blanks, paragraph marks and end marks, so laid-out lines can be compared with the raw
// topic no matter where layout broke lines or how it turned marks into spacing.
std::string without_blanks_and_marks(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != HELP_PARAGRAPH_MARK && c != HELP_END_MARK) kept += c;
    return kept;
}

// Checks four things: the enum order and names of the named sections, that the first section
// starts at offset 0, that restore points strictly increase, and that the block's last byte is a
// comma.
TEST(TextTableTest, NamedSectionsComeFirstInTableOrder) {
    ASSERT_GE(TEXT_SECTION_COUNT, NAMED_SECTION_COUNT);
    ASSERT_EQ(std::size(NAMED_SECTIONS), static_cast<size_t>(NAMED_SECTION_COUNT));
    for (int i = 0; i < NAMED_SECTION_COUNT; ++i) {
        EXPECT_EQ(NAMED_SECTIONS[i].section, i);
        EXPECT_STREQ(text_section_name(static_cast<TextSection>(i)), NAMED_SECTIONS[i].name);
    }
    // Offset 0 is also where a fresh reader stands, which the restore test below relies on.
    EXPECT_EQ(text_section_restore_point(TEXT_PRINTER_SETUP_BOX), 0u);
    // Sections follow one another without gaps: every restore point lies past the previous one.
    uint32_t previous = 0;
    // Starts at section 1 with previous at 0, so every later start must be above 0. Strict growth
    // means no two sections share a start.
    for (int i = 1; i < TEXT_SECTION_COUNT; ++i) {
        // The nested section starts inside another, so it would break the rising order.
        if (i == TEXT_MAP_PATH_KEYS) continue;
        uint32_t start = text_section_restore_point(static_cast<TextSection>(i));
        EXPECT_GT(start, previous) << text_section_name(static_cast<TextSection>(i));
        previous = start;
    }
    EXPECT_EQ(text_table_block().back(), ',');
}

// After reading exactly the listed number of items, the reader must stand at the next section's
// start. One item too few or too many would leave it short of that start or past it.
TEST(TextTableTest, EverySectionHoldsExactlyTheItemsItsReaderTakes) {
    for (const SectionSpec& spec : NAMED_SECTIONS) {
        SCOPED_TRACE(spec.name);
        if (spec.section == TEXT_MAP_PATH_KEYS) continue;  // nested: checked on its own below
        // For help topics this reader goes unused, since read_topic restores its own.
        TextTableReader reader;
        reader.restore(spec.section);
        if (is_help_topic(spec.section)) {
            HelpTopicText topic = read_topic(spec.section);
            EXPECT_LE(topic.items, HELP_TOPIC_MAX_ITEMS);
            // Because read_topic stops right after the item holding the mark, equality shows that
            // no further items lie between the mark and the next section.
            EXPECT_EQ(topic.end_position, next_section_start(spec.section))
                << "the item holding the end mark must be the topic's last item";
            continue;
        }
        // Every item, number items included, is read as text. Only the reader's advance past each
        // item matters here.
        for (int i = 0; i < spec.items; ++i) reader.read_text();
        EXPECT_EQ(reader.position(), next_section_start(spec.section));
    }
}

// The path keys are checked as items 8 to 10 (zero-based) of the 17-line legend, so editing either
// section alone makes them disagree.
TEST(TextTableTest, PathKeysAreTheNinthToEleventhLinesOfTheMapEditorKeys) {
    std::vector<std::string> legend = read_items(TEXT_MAP_EDITOR_KEYS, 17);
    std::vector<std::string> path = read_items(TEXT_MAP_PATH_KEYS, 3);
    EXPECT_EQ(path, (std::vector<std::string>{legend[8], legend[9], legend[10]}));
    EXPECT_EQ(path, (std::vector<std::string>{"      [F9] = Path off", "     [F10] = Path on",
                                              "     [F11] = No path"}));
    EXPECT_EQ(legend.front(), "      [F1] = Help");
    EXPECT_EQ(legend[13], "[BACKSPACE]= Move image");
    EXPECT_EQ(legend.back(), "     [ESC] = Cancel");
    // Every legend line must fit 23 characters, the same width the option help panels keep.
    for (const std::string& line : legend) EXPECT_LE(line.size(), 23u) << line;
}

// A fresh reader starts at position 0, and its first item equals the first item of
// TEXT_PRINTER_SETUP_BOX.
TEST(TextTableTest, RestoringTwiceReadsTheSameItemsAndAFreshReaderStartsAtTheFirstSection) {
    TextTableReader reader;
    EXPECT_EQ(reader.position(), 0u);
    std::string first = reader.read_text();
    EXPECT_EQ(first, read_items(TEXT_PRINTER_SETUP_BOX, 1)[0]);
    // Reading one item and then restoring again must rewind to the section's first item, "1.
    // PRINTER", not continue from the second.
    reader.restore(TEXT_SEND_TO_MENU);
    reader.read_text();
    reader.restore(TEXT_SEND_TO_MENU);
    EXPECT_EQ(reader.read_text(), "1. PRINTER");
    // reset returns to offset 0, so the next read repeats the very first item of the table.
    reader.reset();
    EXPECT_EQ(reader.read_text(), first);
}

// A read past the end of the table, and a text item read as a number, are failures of the
// platform (errors 4 and 2); an armed error hook sees them. The read still moves past the item.
class TextTableFailureTest : public test::ConsoleTest {
protected:
    // The dispatcher records error_last() each time it is called. Arming the hook with 1 is what
    // routes the failures in these tests to it.
    TextTableFailureTest() {
        // The lambda ignores its int argument and takes the code from error_last() instead.
        machine.set_error_dispatcher([this](int) { errors.push_back(error_last()); });
        error_hook_arm(1);
    }
    // Disarming on destruction keeps the armed hook from carrying over into later tests.
    ~TextTableFailureTest() override { error_hook_disarm(); }
    // Error codes in the order they were raised.
    std::vector<int> errors;
};

// Reads the last section up to the end without any error. Then one text read and one number read
// past the end each raise ERR_OUT_OF_DATA and return "" and 0.
TEST_F(TextTableFailureTest, ReadingPastTheEndOfTheTableIsOutOfData) {
    TextTableReader reader;
    // The last enum value, which may lie beyond the named sections.
    reader.restore(static_cast<TextSection>(TEXT_SECTION_COUNT - 1));
    const uint32_t end = static_cast<uint32_t>(text_table_block().size());
    while (reader.position() < end) reader.read_text();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(reader.read_text(), "");
    EXPECT_EQ(reader.read_number(), 0);
    EXPECT_EQ(errors, (std::vector<int>{ERR_OUT_OF_DATA, ERR_OUT_OF_DATA}));
    // With no item left to pass, the failed reads leave the position at the end.
    EXPECT_EQ(reader.position(), end);
}

// The first item of TEXT_SEND_TO_MENU is "1. PRINTER". Read as a number, it gives 0 and one
// ERR_SYNTAX. The next text read returns the second item, which shows the failed read still
// consumed the first.
TEST_F(TextTableFailureTest, TextItemReadAsANumberIsASyntaxError) {
    TextTableReader reader;
    reader.restore(TEXT_SEND_TO_MENU);
    EXPECT_EQ(reader.read_number(), 0);
    EXPECT_EQ(errors, (std::vector<int>{ERR_SYNTAX}));
    EXPECT_EQ(reader.read_text(), "2. VIDEO     1");
}

// Text and number reads alternate here, five times, in the order the setup box's reader takes
// them.
TEST(TextTableTest, PrinterSetupBoxLinesAreBuiltFromTheirCodesAndItsNumbersReadAsNumbers) {
    const std::string bar = code(186);
    // Each line is 54 bytes. The first is 1 + 20 + 1 + 16 (" Printer setup. ") + 1 + 14 + 1. The
    // middle ones are 1 + 28 + 1 + 23 + 1. The last is 1 + 28 + 1 + 23 + 1.
    const std::vector<std::string> lines = {
        code(201) + repeat(205, 20) + code(181) + " Printer setup. " + code(198) + repeat(205, 14) + code(187),
        bar + "   Top margin lines    0-3  " + bar + std::string(23, ' ') + bar,
        bar + "   Printed lines      51-66 " + bar + " Press [TAB] to accept." + bar,
        bar + "   Bottom margin lines 0-3  " + bar + " Press [ESC] to cancel." + bar,
        code(200) + repeat(205, 28) + code(202) + repeat(205, 23) + code(188),
    };
    // The 0 for the first and last lines comes from empty items read as numbers, as the text reads
    // below confirm.
    const int16_t numbers[] = {0, 3, 15, 3, 0};
    TextTableReader reader;
    reader.restore(TEXT_PRINTER_SETUP_BOX);
    for (int k = 0; k < 5; ++k) {
        std::string line = reader.read_text();
        EXPECT_EQ(line.size(), 54u);
        EXPECT_EQ(line, lines[k]) << "line " << k + 1;
        EXPECT_EQ(reader.read_number(), numbers[k]);
    }
    // The border lines' numbers are empty items: as texts they are empty.
    std::vector<std::string> items = read_items(TEXT_PRINTER_SETUP_BOX, 10);
    EXPECT_EQ(items[1], "");
    EXPECT_EQ(items[9], "");
}

// Leading and trailing blanks survive, and empty items come back as "".
TEST(TextTableTest, QuotedItemsKeepTheirBlanksAndCommas) {
    std::vector<std::string> disk_box = read_items(TEXT_SEND_TO_DISK_BOX, 8);
    EXPECT_EQ(disk_box, (std::vector<std::string>{"    SEND TO DISK", "", "  Enter file name.",
                                                  "           .TXT", "", "", "   [TAB] = Save.",
                                                  "   [ESC] = Cancel."}));
    EXPECT_EQ(read_items(TEXT_SEND_TO_BOX, 8),
              (std::vector<std::string>{" Send to...  Copies", "", "", "", "", "", "   [TAB] = Begin.",
                                        "   [ESC] = Cancel."}));
    std::vector<std::string> welcome = read_items(TEXT_WELCOME, 16);
    // The three commas stay inside one welcome line instead of splitting it into more items;
    // otherwise the 16-item count would also be off.
    EXPECT_EQ(std::count(welcome[4].begin(), welcome[4].end(), ','), 3) << welcome[4];
}

// Exact texts the spell-check, exit and send-to screens print.
TEST(TextTableTest, MenusAndValuesReadAsTheScreensExpect) {
    EXPECT_EQ(read_items(TEXT_SPELL_CHECK_MENU, 4),
              (std::vector<std::string>{"Spell check....   1. Current",
                                        "                  2. All hidden        [TAB] = Dictionary",
                                        "                  3. All clues         [ESC] = Cancel",
                                        "                  4. Everything"}));
    EXPECT_EQ(read_items(TEXT_SPELL_CHECK_KEYS, 6),
              (std::vector<std::string>{" [F1] Add to user list", " [F2] Edit user list", " [F3] Restore word",
                                        " [F4] Use highlighted word", " [F5] Skip / No change",
                                        "[ESC] Cancel spell check"}));
    EXPECT_EQ(read_items(TEXT_EXIT_MENU, 5),
              (std::vector<std::string>{"   Choose......", "", "1. Load new file.", "2. Resume this file.",
                                        "3. Quit."}));
    std::vector<std::string> values = read_items(TEXT_SEND_TO_VALUES, 5);
    EXPECT_EQ(values, (std::vector<std::string>{"PRINT", "VIDEO", " DISK", "HTML1", "HTML2"}));
    std::vector<std::string> menu = read_items(TEXT_SEND_TO_MENU, 5);
    EXPECT_EQ(menu, (std::vector<std::string>{"1. PRINTER", "2. VIDEO     1", "3.  DISK     1", "4. HTML1     1",
                                              "5. HTML2     1"}));
    // Characters 4 to 8 of each menu line are the value that the line stands for.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(menu[i].substr(3, 5), values[i]);
    // The first and third literals are a blank, one backslash or slash, and a blank. The second is
    // three bytes of 196.
    EXPECT_EQ(read_items(TEXT_MAP_FLIP_AXES, 4),
              (std::vector<std::string>{" \\ ", repeat(196, 3), " / ", " " + code(179) + " "}));
}

TEST(TextTableTest, OptionsMenuTexts) {
    for (TextSection section : OPTION_HELP_SECTIONS) {
        SCOPED_TRACE(text_section_name(section));
        // Holds all twelve panels to 23 characters per line.
        for (const std::string& line : read_items(section, 15)) EXPECT_LE(line.size(), 23u) << line;
    }
    std::vector<std::string> grid_size = read_items(TEXT_OPTION_HELP_GRID_SIZE, 15);
    EXPECT_EQ(grid_size[0], "   Enter the size of");
    EXPECT_EQ(grid_size[13], "size is 39 X 39.");
    EXPECT_EQ(grid_size[14], "");
    // The alphabetize-clues panel ends in six empty lines, so its last rows come out blank.
    std::vector<std::string> alphabetize = read_items(TEXT_OPTION_HELP_ALPHABETIZE_CLUES, 15);
    EXPECT_EQ(alphabetize[8], "entered.");
    // Items 9 to 14 must all be empty, six lines in total.
    EXPECT_TRUE(std::all_of(alphabetize.begin() + 9, alphabetize.end(), [](auto& s) { return s.empty(); }));
    EXPECT_EQ(read_items(TEXT_OPTION_HELP_SEND_TO, 15).back(), "page");
    // No copies prints the answer pages alone (nothing at all for an ungraded puzzle).
    std::vector<std::string> copies = read_items(TEXT_OPTION_HELP_COPIES, 15);
    EXPECT_EQ(copies[4], "0 prints no puzzle:");
    EXPECT_EQ(copies[5], "only the answer pages.");
    EXPECT_EQ(copies[14], "");

    EXPECT_EQ(read_items(TEXT_OPTIONS_KEYS, 15),
              (std::vector<std::string>{"F1 = HELP", "", "F2 = ENTER", "     PUZZLE", "INSTRUCTIONS", "", "F3 = MAKE",
                                        "     PUZZLE", "", "F4 = CHANGE", "     GRID", "     MAPPING", "", "",
                                        "ESC = QUIT"}));
    // Two orders of the same ten clues: the first sorted, the second as entered.
    EXPECT_EQ(read_items(TEXT_SAMPLE_CLUES_SORTED, 10),
              (std::vector<std::string>{"Anomaly", "Bible hero", "Chalk", "Diameter", "Effigy", "Fallow", "Gem",
                                        "Helix", "Imprint", "Joined"}));
    EXPECT_EQ(read_items(TEXT_SAMPLE_CLUES_ENTERED, 10),
              (std::vector<std::string>{"Effigy", "Imprint", "Anomaly", "Helix", "Joined", "Diameter", "Bible hero",
                                        "Fallow", "Chalk", "Gem"}));
    EXPECT_EQ(read_items(TEXT_SAMPLE_GRID, 5), (std::vector<std::string>{"A  D  F  T  B", "G  W  X  R  R",
                                                                         "T  W  G  H  J", "S  O  Z  Q  M",
                                                                         "R  B  U  O  P"}));
    EXPECT_EQ(read_items(TEXT_SAMPLE_GRID_MAPPED, 5),
              (std::vector<std::string>{"      F      ", "   W  X  R   ", "T  W  G  H  J", "   O  Z  Q   ",
                                        "      U     "}));
}

// 192 bytes with 48 dots, a dot at each end and no doubled dot give exactly 47 non-empty words.
TEST(TextTableTest, CommonWordsAreOneItemOf47WordsBetweenDots) {
    std::vector<std::string> item = read_items(TEXT_COMMON_WORDS, 1);
    const std::string& words = item[0];
    EXPECT_EQ(words.size(), 192u);
    // rfind with start 0 only matches at the front, so this is a prefix test.
    EXPECT_EQ(words.rfind(".ALL.AND.ANY.", 0), 0u);
    EXPECT_EQ(words.substr(words.size() - 6), ".YOUR.");
    EXPECT_NE(words.find(".CAN'T."), std::string::npos);
    EXPECT_EQ(std::count(words.begin(), words.end(), '.'), 48);
    EXPECT_EQ(words.find(".."), std::string::npos);
}

TEST(TextTableTest, WelcomeAndAuthorMessageFitTheirBoxes) {
    std::vector<std::string> welcome = read_items(TEXT_WELCOME, 16);
    EXPECT_EQ(welcome[0], "    This program allows you to enter words to form Letter Maze puzzles.");
    EXPECT_EQ(welcome[15], "");
    int paragraphs = 0;
    bool says_59 = false;
    for (int i = 0; i < 15; ++i) {
        EXPECT_LE(welcome[i].size(), 71u) << welcome[i];
        EXPECT_FALSE(welcome[i].empty());
        // A paragraph is counted at each line that opens with four blanks. Exactly four are
        // expected.
        if (welcome[i].rfind("    ", 0) == 0) ++paragraphs;
        says_59 = says_59 || welcome[i].find("There are 59") != std::string::npos;
    }
    EXPECT_EQ(paragraphs, 4);
    EXPECT_TRUE(says_59);
    for (const std::string& line : read_items(TEXT_AUTHOR_MESSAGE, 12)) EXPECT_LE(line.size(), 71u) << line;
}

TEST(TextTableTest, GridMapDialogsAndConceptScreen) {
    EXPECT_EQ(read_items(TEXT_MAP_MOVE_DIALOG, 14),
              (std::vector<std::string>{"   Which way?", "(Press arrow key.)", "", "", "", "    How far?", "", "",
                                        "", "  [TAB] = Move", "  [ESC] = Cancel", "Moving right or down?",
                                        "Do you want to make", "grid larger first?"}));
    std::vector<std::string> print_box = read_items(TEXT_MAP_PRINT_BOX, 13);
    EXPECT_EQ(print_box, (std::vector<std::string>{"   Print gridmap on", "       printer.", "", repeat(205, 23),
                                                   "     PRINTER SETUP", "", "    Top margin     0-3",
                                                   "    Printed text  51-66", "    Bottom margin  0-3",
                                                   repeat(205, 23), "", "[TAB] = Begin printing.",
                                                   "[ESC] = Cancel."}));

    // The concept screen is read as 22 lines that are matched by position, so inserting a line
    // shifts every check below.
    std::vector<std::string> concept_lines = read_items(TEXT_MAP_CONCEPT, 22);
    EXPECT_EQ(concept_lines[0], "                     GRID MAPPING - - THE CONCEPT");
    EXPECT_EQ(concept_lines[21], "             [ANY KEY] = Continue        [ESC] = Cancel");
    // Printed from column 5: the boxes stand at columns 20-32 and 50-62 of rows 10 to 17.
    auto at = [&](int row, int column, int length) { return concept_lines[row - 2].substr(column - 5, length); };
    const std::string top = code(201) + repeat(205, 11) + code(187);
    const std::string bottom = code(200) + repeat(205, 11) + code(188);
    EXPECT_EQ(at(10, 20, 13), top);
    EXPECT_EQ(at(10, 50, 13), top);
    EXPECT_EQ(at(17, 20, 13), bottom);
    EXPECT_EQ(at(17, 50, 13), bottom);
    // cp turns the UTF-8 box-drawing literal into the table's CP437 bytes, so the expected row can
    // be written as it appears on screen.
    EXPECT_EQ(at(11, 20, 13), cp("║- - A A - -║"));
    EXPECT_EQ(at(13, 50, 13), cp("║P U Z Z L E║"));
    EXPECT_EQ(at(16, 50, 13), cp("║    Y S    ║"));
    EXPECT_EQ(at(12, 15, 4), "This");
    EXPECT_EQ(at(12, 44, 5), "Makes");
    EXPECT_EQ(at(13, 11, 8), "grid map");
    EXPECT_EQ(at(13, 38, 11), "this puzzle");
    // 72 here, one more than the welcome box allows.
    for (const std::string& line : concept_lines) EXPECT_LE(line.size(), 72u) << line;
}

// The leading number gives the entry count. Entries 0 to 2 are fixed commands, and 3 to 59 are the
// 57 maps, so map n is at entries[n + 3].
TEST(TextTableTest, StandardMapMenuHasSixtyEntriesWithTheMapSizes) {
    TextTableReader reader;
    reader.restore(TEXT_STANDARD_MAP_MENU);
    ASSERT_EQ(reader.read_number(), 60);
    std::vector<std::string> entries;
    for (int i = 0; i < 60; ++i) entries.push_back(reader.read_text());
    EXPECT_EQ(entries[0], "GOTO USER MAPS");
    EXPECT_EQ(entries[1], "ALL LETTERS ON");
    EXPECT_EQ(entries[2], "ALL LETTERS OFF");
    EXPECT_EQ(entries[3], "39 - 5 POINT STAR");
    EXPECT_EQ(entries[15 + 3], "25 - DIAMOND");
    EXPECT_EQ(entries[24 + 3], "39 - CRESENT MOON");
    EXPECT_EQ(entries[27 + 3], "35 - PHONE HANDSET");
    EXPECT_EQ(entries[32 + 3], "35 - CHRISTMAS TREE");
    EXPECT_EQ(entries[51 + 3], "35 - STAPLER");
    EXPECT_EQ(entries[59], "39 - U.S. FLAG");
    // Every map entry is its size, " - " and a name, and the sizes are the ones the maps come in,
    // 21 of 39, 15 of 30, 13 of 35, 5 of 25 and one each of 31, 28 and 33.
    std::vector<int> sizes;
    // Only map entries are parsed; the three commands have no size.
    for (int i = 3; i < 60; ++i) {
        ASSERT_GT(entries[i].size(), 5u);
        EXPECT_EQ(entries[i].substr(2, 3), " - ") << entries[i];
        // Assumes a two-digit size; the " - " check above pins where it ends.
        sizes.push_back(std::stoi(entries[i].substr(0, 2)));
    }
    auto count = [&](int size) { return std::count(sizes.begin(), sizes.end(), size); };
    EXPECT_EQ(count(39), 21);
    EXPECT_EQ(count(30), 15);
    EXPECT_EQ(count(35), 13);
    EXPECT_EQ(count(25), 5);
    // sizes[i] belongs to entries[i + 3], so sizes[12] is the size of entries[15], "31 - ...". The
    // counts 21 + 15 + 13 + 5 + 3 add up to 57.
    EXPECT_EQ(sizes[12], 31);
    EXPECT_EQ(sizes[26], 28);
    EXPECT_EQ(sizes[28], 33);
}

// The count item must equal HELP_TOPIC_COUNT. The names are compared as one list, and their order
// is not the enum order of the topic sections: the enum has TEXT_HELP_SCREEN_MOUSE before
// TEXT_HELP_PUZZLE_SIZE.
TEST(TextTableTest, HelpMenuNamesTheTwentyTopics) {
    TextTableReader reader;
    reader.restore(TEXT_HELP_TOPICS);
    ASSERT_EQ(reader.read_number(), HELP_TOPIC_COUNT);
    std::vector<std::string> names;
    for (int i = 0; i < HELP_TOPIC_COUNT; ++i) names.push_back(reader.read_text());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Choose file", "Choose puzzle", "Clues", "Copy software", "Grading", "Grid map functions",
                         "Grid mapping", "Grid map and Size", "Hidden words", "HTML / Internet", "Instructions",
                         "Old files", "Print columns", "Printer does not print", "Prints weird", "Puzzle size",
                         "Saving data", "Screen size / Mouse cursor", "Spell check/Dict.", "**WARNING!**"}));
}

// For each topic, the text must end in the mark and fit the item limit. Laid out, it must fit
// HELP_TEXT_LINES lines of HELP_WRAP_WIDTH characters, keep every non-blank character, and open
// with a centred title.
TEST(TextTableTest, EveryHelpTopicEndsInTimeAndFitsTheWindow) {
    for (int section = TEXT_HELP_CHOOSE_FILE; section <= TEXT_HELP_WARNING; ++section) {
        SCOPED_TRACE(text_section_name(static_cast<TextSection>(section)));
        HelpTopicText topic = read_topic(static_cast<TextSection>(section));
        ASSERT_NE(topic.text.find(HELP_END_MARK), std::string::npos);
        // The mark must be the last character of its item as well as of the topic.
        EXPECT_EQ(topic.text.back(), HELP_END_MARK) << "nothing may follow the end mark";
        EXPECT_LE(topic.items, HELP_TOPIC_MAX_ITEMS);

        std::vector<std::string> lines = layout_help_topic(topic.text);
        EXPECT_LE(lines.size(), static_cast<size_t>(HELP_TEXT_LINES));
        std::string shown;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), static_cast<size_t>(HELP_WRAP_WIDTH)) << line;
            shown += line;
        }
        // Laying out only breaks lines at blanks: every other character reaches the window.
        EXPECT_EQ(without_blanks_and_marks(shown), without_blanks_and_marks(topic.text));

        // Every topic but "Printer does not print" opens with its title, centred by blanks.
        if (section == TEXT_HELP_PRINTER_SILENT) continue;
        // The ASSERT stops this topic before lines[0] would be read from an empty layout.
        ASSERT_FALSE(lines.empty());
        std::string title = lines[0];
        // lead is the number of blanks before the title, and length runs from the first to the
        // last non-blank character.
        size_t lead = title.find_first_not_of(' ');
        size_t length = title.find_last_not_of(' ') + 1 - lead;
        // A 20-character title must have 19 to 21 leading blanks, since (60 - 20) / 2 is 20.
        EXPECT_NEAR(static_cast<double>(lead), (60.0 - length) / 2, 1.0) << title;
    }
}

TEST(TextTableTest, HelpTopicsThatFillTheWindowAndTheScreenSizeKeys) {
    auto lines_of = [](TextSection section) { return layout_help_topic(read_topic(section).text); };
    // These three topics must lay out to exactly 21 lines, filling the window; Choose puzzle takes
    // 11.
    EXPECT_EQ(lines_of(TEXT_HELP_CLUES).size(), 21u);
    EXPECT_EQ(lines_of(TEXT_HELP_PRINTER_SILENT).size(), 21u);
    EXPECT_EQ(lines_of(TEXT_HELP_PUZZLE_SIZE).size(), 21u);
    EXPECT_EQ(lines_of(TEXT_HELP_CHOOSE_PUZZLE).size(), 11u);

    std::vector<std::string> screen = lines_of(TEXT_HELP_SCREEN_MOUSE);
    // The lines are matched whole, with their leading blanks and a trailing blank, so a change to
    // how layout pads lines breaks these finds.
    EXPECT_NE(std::find(screen.begin(), screen.end(), "    [F1] = Toggle display between Full Screen / Window "),
              screen.end());
    EXPECT_NE(std::find(screen.begin(), screen.end(), "         [F4] = Toggle mouse cursor On / Off "),
              screen.end());
}

// The topics tell what the program really does: where a web page keeps the teacher's data, and
// what a print job without a printer shows.
TEST(TextTableTest, WebPageAndPrinterTopicsSayWhereTheDataAreAndWhatFailureShows) {
    // The searches run on the joined items, so each phrase may span an item boundary.
    const std::string html = read_topic(TEXT_HELP_HTML).text;
    for (const char* words : {"END OF WEB PAGE in the same file, inside an HTML comment",
                              "the teacher's key follows it inside an HTML comment"})
        EXPECT_NE(html.find(words), std::string::npos) << words;
    const std::string printer = read_topic(TEXT_HELP_PRINTER_SILENT).text;
    for (const char* words : {"Error 25: Device fault shows once for the job", "a sheet with nothing on it is never sent"})
        EXPECT_NE(printer.find(words), std::string::npos) << words;
    // The old wording must be gone as well as the new wording present.
    EXPECT_EQ(printer.find("shows no message"), std::string::npos);
}

TEST(TextTableTest, CopySoftwareTopicNamesThisSystemsFiles) {
    // Each name must appear somewhere in the topic, and ".EXE" must not appear at all.
    std::string text = read_topic(TEXT_HELP_COPY_SOFTWARE).text;
    for (const char* name : {"lettermaze", "WORDS10.DAT", "WORDS20.DAT", "USERMAPS.DAT", ".PZF"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find(".EXE"), std::string::npos);
}

}  // namespace
}  // namespace lm
