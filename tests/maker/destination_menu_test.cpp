/*
 * Tests the maker's destination menu by running choose_destination on its own, driven by scripted
 * keys on the headless console. The cases cover moving and wrapping the choice, the menu's text
 * and highlight, the no-instructions notice, the file name box for the disk and HTML destinations,
 * refused names, help, and an unknown stored destination. Each case reads the rewritten
 * OPTION_SEND_TO, maker.send_to_choice, the file name and the screen cells back from the fixture's
 * shared ProgramState and MakerState.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "maker/destination_menu.h"
#include "maker_fixture.h"

namespace lm {
namespace {

// Adds three things to the maker fixture: a runner for the menu alone, a collector of snapshots
// and a count of alert tones in the front's log.
class DestinationMenuTest : public test::MakerTest {
protected:
    // Runs the menu on the current screen; the outcome, or nothing when it still waited for a key.
    std::optional<MakerOutcome> choose(const std::string& script) {
        keys(script);
        // Continue is only the starting value; choose_destination overwrites it when the run
        // finishes.
        MakerOutcome outcome = MakerOutcome::Continue;
        // run returns false when the script ran out while the menu still waited for a key. The
        // helper then gives nullopt, so any EXPECT_EQ against an outcome fails.
        if (!run([&] { outcome = choose_destination(state, maker); })) return std::nullopt;
        return outcome;
    }
    std::vector<std::string> snaps;
    void collect_snaps() {
        // The tests expect one snapshot for each SNAP key in the script. Appending keeps them in
        // script order, so they can be checked by index.
        front.output = [this](const std::string& snap) { snaps.push_back(snap); };
    }
    int alerts() const {
        const auto& log = front.log();
        // Only log entries equal to this exact tone string are counted. The refusal test expects
        // one per refused name.
        return static_cast<int>(std::count(log.begin(), log.end(), "tone 1500 1"));
    }
};

TEST_F(DestinationMenuTest, MovesWrapAroundAndRewriteTheDestinationAtOnce) {
    struct Case {
        std::string start;
        std::string keys;
        std::string send_to;
        int choice;
    };
    const std::vector<Case> cases = {
        {"PRINT", "UP ESC", "HTML2", 5},          {"HTML2", "DOWN ESC", "PRINT", 1},
        {"PRINT", "\"3\" ESC", " DISK", 3},       {"VIDEO", "\"0\" \"6\" \"9\" \"x\" ESC", "VIDEO", 2},
        {"PRINT", "DOWN DOWN UP ESC", "VIDEO", 2}, {"HTML1", "\"5\" \"2\" ESC", "VIDEO", 2},
    };
    for (const Case& c : cases) {
        set_option(OPTION_SEND_TO, c.start);
        // A fresh MakerState clears send_to_choice, so each case starts only from its stored
        // option.
        maker = MakerState{};
        EXPECT_EQ(choose(c.keys), MakerOutcome::Quit) << c.keys;
        EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], c.send_to) << c.start << " " << c.keys;
        EXPECT_EQ(maker.send_to_choice, c.choice) << c.start << " " << c.keys;
    }
}

// Only the printer line shows OPTION_COPIES, here 2. The screen and disk lines show 1.
TEST_F(DestinationMenuTest, MenuShowsTheCopiesOnThePrinterLineAndHighlightsTheChoice) {
    set_option(OPTION_SEND_TO, "VIDEO");
    set_option(OPTION_COPIES, "    2");
    ASSERT_EQ(choose("ESC"), MakerOutcome::Quit);
    EXPECT_EQ(text_at(16, 56, 20), " Send to...  Copies ");
    EXPECT_EQ(text_at(17, 59, 14), "1. PRINTER   2");
    EXPECT_EQ(text_at(18, 59, 14), "2. VIDEO     1");
    EXPECT_EQ(text_at(19, 59, 14), "3.  DISK     1");
    EXPECT_EQ(text_at(22, 56, 20), "   [TAB] = Begin.   ");
    EXPECT_EQ(text_at(23, 56, 20), "   [ESC] = Cancel.  ");
    EXPECT_EQ(text_at(15, 55, 1), "╔");
    // The chosen line, VIDEO, carries a different attribute from the printer line.
    EXPECT_EQ(attr_at(17, 59), 0x4C);
    EXPECT_EQ(attr_at(18, 59), 0x4F);

    // With color_display cleared, the redrawn menu uses the black-and-white attributes, and the
    // choice is shown in the reversed one.
    state.color_display = 0;
    ASSERT_EQ(choose("ESC"), MakerOutcome::Quit);
    EXPECT_EQ(attr_at(17, 59), 0x07);
    EXPECT_EQ(attr_at(18, 59), 0x70);
}

// The notice shows in two cases: the current instruction set holds only spaces, or printing
// instructions is switched off. A non-blank set that will be printed leaves both rows blank.
TEST_F(DestinationMenuTest, NoticeShowsWhenNoInstructionsWillBePrinted) {
    struct Case {
        std::string instructions;
        std::string print_instructions;
        bool notice;
    };
    for (const Case& c : {Case{"   ", "  YES", true}, Case{"Find the words.", "  YES", false},
                          Case{"Find the words.", "   NO", true}}) {
        // The screen is cleared first, so a case that expects blanks cannot see the previous
        // case's notice.
        run([] { screen_cls(); });
        state.instruction_sets[CURRENT_INSTRUCTION_SET] = c.instructions;
        set_option(OPTION_PRINT_INSTRUCTIONS, c.print_instructions);
        ASSERT_EQ(choose("ESC"), MakerOutcome::Quit);
        EXPECT_EQ(text_at(11, 56, 20), c.notice ? "No INSTRUCTIONS will" : std::string(20, ' ')) << c.instructions;
        EXPECT_EQ(text_at(12, 61, 11), c.notice ? "be printed." : std::string(11, ' '));
    }
}

// All three destinations open the same name box, which ENTER or TAB closes. The typed name comes
// back in capitals with the spaces around it dropped ("  page  " becomes PAGE). The extension
// follows html_kind: 0 for DISK gives .TXT, and 1 or 2 for HTML1 or HTML2 gives .HTM.
TEST_F(DestinationMenuTest, FileNameIsTypedInCapitalsAndGetsItsExtension) {
    struct Case {
        std::string send_to;
        std::string keys;
        std::string file_name;
        int html_kind;
    };
    for (const Case& c : {Case{" DISK", "ENTER \"puzzle1\" ENTER", "PUZZLE1.TXT", 0},
                          Case{"HTML1", "TAB \"web_1\" TAB", "WEB_1.HTM", 1},
                          Case{"HTML2", "ENTER \"  page  \" ENTER", "PAGE.HTM", 2}}) {
        set_option(OPTION_SEND_TO, c.send_to);
        maker = MakerState{};
        // Continue means making goes on with the name just recorded.
        ASSERT_EQ(choose(c.keys), MakerOutcome::Continue) << c.send_to;
        EXPECT_EQ(maker.output_file_name, c.file_name);
        EXPECT_EQ(maker.html_kind, c.html_kind);
        EXPECT_EQ(text_at(16, 56, 20), "    SEND TO DISK    ");
        EXPECT_EQ(text_at(18, 56, 20), "  Enter file name.  ");
        EXPECT_EQ(text_at(19, 67, 4), c.html_kind != 0 ? ".HTM" : ".TXT");
        EXPECT_EQ(attr_at(19, 67), 0x1F);
    }
    // The menu only records the name and writes no file, so the directory stays empty.
    EXPECT_TRUE(directory_is_empty());
}

// One script brings three refusals: a name of spaces, a name with a dot and a name with a space.
// Each refusal is snapped once and sounds one alert, and the last name, "new", is taken as
// NEW.TXT.
TEST_F(DestinationMenuTest, BlankNamesAndPunctuationAreRefused) {
    collect_snaps();
    set_option(OPTION_SEND_TO, " DISK");
    ASSERT_EQ(choose("ENTER \"   \" ENTER SNAP \"a.b\" ENTER SNAP \"a b\" TAB SNAP \"new\" ENTER"),
              MakerOutcome::Continue);
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_NE(snaps[0].find(" Name is blank! "), std::string::npos);
    EXPECT_NE(snaps[1].find("No punctuation! "), std::string::npos);
    // The refused name stays in the box, in capitals, for correction.
    EXPECT_NE(snaps[1].find("A.B"), std::string::npos) << "the refused name stays for correction";
    EXPECT_NE(snaps[2].find("No punctuation! "), std::string::npos);
    EXPECT_EQ(alerts(), 3);
    EXPECT_EQ(maker.output_file_name, "NEW.TXT");
}

// ESC in the box returns to the menu; the first snapshot shows its title. ENTER on the same line
// reopens the box, still holding A.B. Two more ESCs then leave the box and the menu, with the
// destination and choice 3 unchanged.
TEST_F(DestinationMenuTest, EscInTheNameBoxReturnsToTheSameLineAndKeepsTheRefusedName) {
    collect_snaps();
    set_option(OPTION_SEND_TO, " DISK");
    ASSERT_EQ(choose("ENTER \"a.b\" ENTER ESC SNAP ENTER SNAP ESC ESC"), MakerOutcome::Quit);
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_NE(snaps[0].find(" Send to...  Copies"), std::string::npos);
    EXPECT_NE(snaps[1].find("A.B"), std::string::npos);
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], " DISK");
    EXPECT_EQ(maker.send_to_choice, 3);
}

// The printer begins on TAB with no name asked. It shows a blinking "NOW PRINTING" and logs a
// beep.
TEST_F(DestinationMenuTest, PrinterAndScreenNeedNoName) {
    set_option(OPTION_SEND_TO, "PRINT");
    ASSERT_EQ(choose("TAB"), MakerOutcome::Continue);
    EXPECT_EQ(text_at(17, 58, 16), "  NOW PRINTING  ");
    // Bit 0x80 of the attribute is the one checked for blinking.
    EXPECT_NE(attr_at(17, 58) & 0x80, 0) << "blinking";
    EXPECT_NE(std::find(front.log().begin(), front.log().end(), "beep"), front.log().end());
    EXPECT_EQ(maker.output_file_name, "");

    // The screen destination also begins at once on ENTER, with no name and html_kind left at 0.
    set_option(OPTION_SEND_TO, "VIDEO");
    ASSERT_EQ(choose("ENTER"), MakerOutcome::Continue);
    EXPECT_EQ(maker.output_file_name, "");
    EXPECT_EQ(maker.html_kind, 0);
}

TEST_F(DestinationMenuTest, UnknownDestinationStartsOnTheFirstLine) {
    set_option(OPTION_SEND_TO, "?????");
    ASSERT_EQ(choose("ESC"), MakerOutcome::Quit);
    EXPECT_EQ(state.puzzle_options[OPTION_SEND_TO], "PRINT");
    EXPECT_EQ(maker.send_to_choice, 1);
}

// F1 opens help on its own page, and the snapshot taken there shows "page 3". After ESC leaves
// help and then the menu, page 0 is visible again.
TEST_F(DestinationMenuTest, HelpOpensFromTheMenu) {
    collect_snaps();
    ASSERT_EQ(choose("F1 SNAP ESC ESC"), MakerOutcome::Quit);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_NE(snaps[0].find("page 3"), std::string::npos);
    EXPECT_EQ(machine.visible_page(), 0);
}

}  // namespace
}  // namespace lm
