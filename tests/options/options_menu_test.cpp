// The options menu: its screen, moving between options, the grid-size and copies fields, the TAB
// rules of the value options, and how the menu ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "options_test_support.h"

namespace lm {
namespace {

using test::rep;
using test::sp;

// All state, key scripts and screen reading come from the shared options-screen fixture; this
// class adds nothing to it.
class OptionsMenuTest : public test::OptionsScreenTest {};

// ---- the screen ----

TEST_F(OptionsMenuTest, FirstScreenShowsFrameHelpSampleLegendAndValues) {
    // An empty script stops the menu at its first key wait, with the grid-size option current and
    // the default values shown.
    ASSERT_FALSE(run_menu(""));

    EXPECT_EQ(row(3), "║" + sp(6) + "INSTRUCTIONS     │              SAMPLE PUZZLE" + sp(27) + "║");
    EXPECT_EQ(row(4), "╟" + rep("─", 23) + "┼" + rep("─", 40) + "┬" + rep("─", 13) + "╢");
    EXPECT_EQ(row(5), "║   Enter the size of   │" + sp(40) + "│ F1 = HELP   ║");
    EXPECT_EQ(row(6), "║the puzzle grid. The   │" + sp(40) + "│" + sp(13) + "║");
    EXPECT_EQ(row(7), "║grid is square so the  │" + sp(40) + "│ F2 = ENTER  ║");
    // Beside the sample grid an arrow marker frames a number, which is the stored grid size; later
    // tests read it as five characters at row 11, column 53.
    EXPECT_EQ(row(9), "║across is also the     │" + sp(14) + "A  D  F  T  B" + sp(4) + "↑" + sp(8) + "│ INSTRUCTIONS║");
    EXPECT_EQ(row(10), "║number up and down.    │" + sp(14) + "G  W  X  R  R" + sp(4) + "|" + sp(8) + "│" + sp(13) + "║");
    EXPECT_EQ(row(11), "║    If you choose a    │" + sp(14) + "T  W  G  H  J   10" + sp(8) + "│ F3 = MAKE   ║");
    EXPECT_EQ(row(13), "║small for all the words│" + sp(14) + "R  B  U  O  P" + sp(4) + "↓" + sp(8) + "│" + sp(13) + "║");
    EXPECT_EQ(row(14), "║in your puzzle you will│" + sp(40) + "│ F4 = CHANGE ║");
    EXPECT_EQ(row(15), "║have to resize it.     │" + sp(4) + "  1. Effigy" + sp(6) + "  6. Diameter" + sp(6) + "│      GRID   ║");
    EXPECT_EQ(row(16), "║    The smallest size  │" + sp(4) + "  2. Imprint" + sp(5) + "  7. Bible hero" + sp(4) + "│      MAPPING║");
    EXPECT_EQ(row(17), "║is 5 X 5, the largest  │" + sp(4) + "  3. Anomaly" + sp(5) + "  8. Fallow" + sp(8) + "│    (NOW OFF)║");
    EXPECT_EQ(row(18), "║size is 39 X 39.       │" + sp(4) + "  4. Helix" + sp(7) + "  9. Chalk" + sp(9) + "│" + sp(13) + "║");
    EXPECT_EQ(row(19), "║" + sp(23) + "│" + sp(4) + "  5. Joined" + sp(6) + " 10. Gem" + sp(11) + "│ ESC = QUIT  ║");
    EXPECT_EQ(row(20), "╠" + rep("═", 23) + "╧═══╤" + rep("═", 25) + "╤" + rep("═", 10) + "╧" + rep("═", 13) + "╣");
    // Rows 21 to 24 list the twelve options in three columns of four, each value in a
    // five-character field in front of its name.
    EXPECT_EQ(row(21), "║   10 Grid size.   5 to 39 │3 60 3 Printer setup.    │ FAST Speed." + sp(12) + "║");
    EXPECT_EQ(row(22), "║MODE1 Difficulty.          │   NO Print instructions.│   NO Alphabetize clues.║");
    EXPECT_EQ(row(23), "║   NO Grade.               │PRINT Send puzzle to...  │   NO Hidden words only.║");
    EXPECT_EQ(row(24), "║   NO Student answer sheet.│    1 Number of copies.  │UPPER Puzzle case." + sp(6) + "║");
    EXPECT_EQ(row(25), "╚" + rep("═", 27) + "╧" + rep("═", 25) + "╧" + rep("═", 24) + "╝");

    // White on blue everywhere below the name line; the open grid-size field white on cyan.
    for (int r = 2; r <= 25; ++r) {
        // Row 21 holds the open grid-size field and is checked on its own below.
        if (r == 21) continue;
        EXPECT_EQ(attrs(r), rep("1F", 80)) << "row " << r;
    }
    // Column 1 is the frame, and columns 2 to 6 are the five-character field.
    EXPECT_EQ(attrs(21), "1F" + rep("3F", 5) + rep("1F", 74));
}

TEST_F(OptionsMenuTest, BlackAndWhiteUsesGreyOnBlackAndBlackOnGreyForTheCurrentOption) {
    state.color_display = 0;
    // After DOWN the difficulty option is current, so only its five cells on row 22 take the
    // reversed attribute, and its help panel starts with the TAB hint.
    ASSERT_FALSE(run_menu("DOWN"));

    EXPECT_EQ(row(22), "║MODE1 Difficulty.          │   NO Print instructions.│   NO Alphabetize clues.║");
    EXPECT_EQ(row(5), "║Press [TAB] to toggle. │" + sp(40) + "│ F1 = HELP   ║");
    for (int r = 2; r <= 25; ++r) {
        if (r == 22) continue;
        EXPECT_EQ(attrs(r), rep("07", 80)) << "row " << r;
    }
    EXPECT_EQ(attrs(22), "07" + rep("70", 5) + rep("07", 74));
}

TEST_F(OptionsMenuTest, HelpPanelFollowsTheCurrentOptionAndPadsShortHelp) {
    // Option 10's help ends at row 13; rows 14 to 19 must be cleared to 23 blanks rather than keep
    // the longer grid-size help that was shown before.
    ASSERT_FALSE(run_menu("RIGHT RIGHT DOWN"));  // option 10, alphabetize clues

    EXPECT_TRUE(highlighted(OPTION_ALPHABETIZE_CLUES));
    EXPECT_EQ(text_at(5, 2, 23), "Press [TAB] to toggle. ");
    EXPECT_EQ(text_at(7, 2, 23), "YES will print your    ");
    EXPECT_EQ(text_at(13, 2, 23), "entered.               ");
    for (int r = 14; r <= 19; ++r) EXPECT_EQ(text_at(r, 2, 23), sp(23)) << "row " << r;
}

// ---- moving between options ----

TEST_F(OptionsMenuTest, MovesFollowTheColumnsAndWrapAtTheEnds) {
    struct Case {
        int from;
        int down, up, right, left;
    };
    // option_after_move needs no screen. Down and up run through 1 to 12 and wrap at both ends,
    // right and left jump by four between the three columns, and 0 means there is no column to
    // move to.
    const Case cases[] = {
        {1, 2, 12, 5, 0},  {2, 3, 1, 6, 0},  {3, 4, 2, 7, 0},   {4, 5, 3, 8, 0},
        {5, 6, 4, 9, 1},   {6, 7, 5, 10, 2}, {7, 8, 6, 11, 3},  {8, 9, 7, 12, 4},
        {9, 10, 8, 0, 5},  {10, 11, 9, 0, 6}, {11, 12, 10, 0, 7}, {12, 1, 11, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(option_after_move(c.from, OptionMove::Down), c.down);
        EXPECT_EQ(option_after_move(c.from, OptionMove::Up), c.up);
        EXPECT_EQ(option_after_move(c.from, OptionMove::Right), c.right);
        EXPECT_EQ(option_after_move(c.from, OptionMove::Left), c.left);
    }
}

// Each script runs a fresh menu that starts on grid size, and afterwards exactly one option may be
// highlighted.
TEST_F(OptionsMenuTest, KeysMoveTheHighlightAndShowTheLeftOptionPlain) {
    struct Case {
        const char* script;
        int current;
    };
    const Case cases[] = {
        {"UP", OPTION_PUZZLE_CASE},
        {"UP DOWN", OPTION_GRID_SIZE},
        {"DOWN DOWN DOWN DOWN", OPTION_PRINTER_SETUP},
        {"RIGHT RIGHT UP", OPTION_COPIES},
        {"DOWN LEFT", OPTION_DIFFICULTY},                 // Left is no move in the first column
        {"RIGHT RIGHT RIGHT", OPTION_SPEED},              // nor Right in the last
        {"DOWN \"H\"", OPTION_GRID_SIZE},                 // "H" shares its code with Up
        {"DOWN \"P\" \"M\"", OPTION_SEND_TO},             // "P" with Down, "M" with Right
        {"DOWN ENTER", OPTION_GRADE},
        {"RIGHT DOWN DOWN DOWN ENTER", OPTION_SPEED},     // Enter in the copies field moves down
        {"RIGHT DOWN DOWN DOWN LEFT", OPTION_ANSWER_SHEET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_FALSE(run_menu(c.script));
        // Every option is checked, so a highlight left behind by a move also fails.
        for (int option = 1; option <= OPTION_COUNT; ++option)
            EXPECT_EQ(highlighted(option), option == c.current) << "option " << option;
    }
}

// ---- the grid-size field ----

TEST_F(OptionsMenuTest, GridSizeOutsideFiveToThirtyNineIsRefusedOnEveryKeyThatStoresIt) {
    struct Case {
        const char* typed;
        const char* key;
    };
    // Each case types a size that is outside 5 to 39 or rounds outside it (4.4 to 4, 39.6 to 40)
    // and then a key that would store it. Each must give one alert, keep "   10" stored and leave
    // the field open.
    const Case cases[] = {
        {"4", "ENTER"},   {"40", "DOWN"}, {"0", "UP"},    {"-5", "RIGHT"}, {"4.4", "ENTER"},
        {"39.6", "ENTER"}, {"40", "ESC"},  {"40", "F3"},  {"3", "F2"},     {"99", "F4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.key);
        // The alert count is taken from here, so each case counts only its own alerts.
        size_t seen = front.log().size();
        ASSERT_FALSE(run_menu(std::string("\"") + c.typed + "\" " + c.key));
        EXPECT_EQ(alerts_since(seen), 1);
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   10");
        EXPECT_TRUE(highlighted(OPTION_GRID_SIZE));
        std::string shown = c.typed;
        shown.resize(5, ' ');
        EXPECT_EQ(text_at(21, 2, 5), shown);            // the field is still open with the typed text
        EXPECT_EQ(text_at(11, 53, 5), "   10");         // and the size marker is unchanged
    }
}

TEST_F(OptionsMenuTest, GridSizeInRangeIsStoredRightAlignedAndShownBesideTheSample) {
    struct Case {
        const char* typed;
        const char* key;
        int current;
        const char* stored;
    };
    // The key decides where the highlight goes once the size is stored: ENTER and DOWN move to
    // difficulty, UP wraps round to puzzle case and RIGHT goes to printer setup. "4.6" rounds to 5
    // and is stored as "    5".
    const Case cases[] = {
        {"39", "ENTER", OPTION_DIFFICULTY, "   39"},
        {"5", "DOWN", OPTION_DIFFICULTY, "    5"},
        {"15", "UP", OPTION_PUZZLE_CASE, "   15"},
        {"20", "RIGHT", OPTION_PRINTER_SETUP, "   20"},
        {"4.6", "ENTER", OPTION_DIFFICULTY, "    5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.key);
        state.puzzle_options[OPTION_GRID_SIZE] = "   10";
        size_t seen = front.log().size();
        ASSERT_FALSE(run_menu(std::string("\"") + c.typed + "\" " + c.key));
        EXPECT_EQ(alerts_since(seen), 0);
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], c.stored);
        EXPECT_TRUE(highlighted(c.current));
        EXPECT_EQ(text_at(21, 2, 5), c.stored);
        // The field is closed, so its first cell is back to the plain 1F instead of the open
        // field's 3F.
        EXPECT_EQ(attr_at(21, 2), 0x1F);
        EXPECT_EQ(text_at(11, 53, 5), c.stored);
    }
}

// ESC and F3 store a valid typed size before the menu ends; 27 is the ESC key code, and F3 leaves
// MAKE_PUZZLE_REQUEST.
TEST_F(OptionsMenuTest, EscAndF3StoreTheTypedSizeAndEndTheMenu) {
    ASSERT_TRUE(run_menu("\"25\" ESC"));
    EXPECT_EQ(state.menu_exit_key, 27);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   25");
    EXPECT_EQ(text_at(11, 53, 5), "   25");
    EXPECT_EQ(attr_at(21, 2), 0x1F);

    ASSERT_TRUE(run_menu("\"12\" F3"));
    EXPECT_EQ(state.menu_exit_key, MAKE_PUZZLE_REQUEST);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   12");
}

// The field stays open through TAB and LEFT, the next digit goes in after the 2 to give "27", and
// nothing is stored.
TEST_F(OptionsMenuTest, TabAndLeftLeaveTheGridSizeFieldOpen) {
    ASSERT_FALSE(run_menu("\"2\" TAB LEFT \"7\""));
    EXPECT_TRUE(highlighted(OPTION_GRID_SIZE));
    EXPECT_EQ(text_at(21, 2, 5), "27   ");
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   10");
}

// F2 stores the typed 30 before the editor opens, yet the marker beside the sample still shows 10;
// ESC from the editor returns to page 0 with grid size still current.
TEST_F(OptionsMenuTest, F2StoresTheSizeWithoutMovingTheMarker) {
    ASSERT_FALSE(run_menu("\"30\" F2 ESC"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   30");
    EXPECT_EQ(text_at(11, 53, 5), "   10");
    EXPECT_TRUE(highlighted(OPTION_GRID_SIZE));
    EXPECT_EQ(machine.visible_page(), 0);
}

// F4 opens the grid-map screen, and ESC leaves it without switching the map on, both from grid
// size and from difficulty. Each time the console is back at 25 rows and the option that was
// current stays current.
TEST_F(OptionsMenuTest, F4AndEscOnTheGridMapConceptScreenLeaveEverythingAsItWas) {
    ASSERT_FALSE(run_menu("\"30\" F4 ESC DOWN F4 ESC"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   30");
    EXPECT_TRUE(highlighted(OPTION_DIFFICULTY));
    EXPECT_EQ(state.grid_map_in_use, 0);
    EXPECT_EQ(machine.rows(), 25);
}

// grid_size_in_range clamps a stored size to 5 to 39 (200 gives 39, 0 gives 5), and grid_size_text
// right-aligns a number in five characters.
TEST_F(OptionsMenuTest, ADamagedStoredSizeIsBroughtIntoRangeForTheGridMapEditor) {
    EXPECT_EQ(grid_size_in_range("  200"), 39);
    EXPECT_EQ(grid_size_in_range("    0"), 5);
    EXPECT_EQ(grid_size_in_range("   17"), 17);
    EXPECT_EQ(grid_size_text(7), "    7");
    // A damaged size must be mended before the menu can be left from the grid-size field.
    state.puzzle_options[OPTION_GRID_SIZE] = "  200";
    size_t seen = front.log().size();
    // ESC from the grid-size field checks the stored "  200" and refuses it with one alert, so the
    // menu stays open until a valid size is typed.
    ASSERT_FALSE(run_menu("ESC"));
    EXPECT_EQ(alerts_since(seen), 1);
    ASSERT_TRUE(run_menu("\"20\" ESC"));
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   20");
}

TEST_F(OptionsMenuTest, TheGridMapEditorIsNeverOpenedWithASizeItsMapCannotHold) {
    // open_grid_map_editor is called directly with each out-of-range stored size. It must alert
    // once and return, leaving the stored text unclamped.
    for (const char* stored : {"  200", "    0", "   40", "    4"}) {
        state.puzzle_options[OPTION_GRID_SIZE] = stored;
        OptionsMenu menu(state, state.puzzle_options, state.instruction_sets, state.header_names,
                         state.grid_map_columns, state.grid_map_in_use);
        size_t seen = front.log().size();
        ASSERT_TRUE(run([&] { open_grid_map_editor(menu); })) << stored;
        EXPECT_EQ(alerts_since(seen), 1) << stored;
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], stored);
    }
}

TEST_F(OptionsMenuTest, TabOnTheGridMapScreenUsesTheMapAndTheMenuShowsTheSizeOnTwentyFiveRows) {
    // After TAB on the map screen the map is in use, the size typed there becomes the stored grid
    // size, the label reads (NOW ON) and the console is back at 25 rows.
    ASSERT_FALSE(run_menu("\"30\" F4 ENTER F2 \"12\" ENTER TAB"));
    EXPECT_EQ(machine.rows(), 25);
    EXPECT_EQ(state.grid_map_in_use, 1);
    EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], "   12");
    EXPECT_EQ(row(17), "║is 5 X 5, the largest  │" + sp(4) + "  3. Anomaly" + sp(5) + "  8. Fallow" + sp(8) + "│     (NOW ON)║");
    EXPECT_EQ(text_at(11, 53, 5), "   12");
    EXPECT_TRUE(highlighted(OPTION_GRID_SIZE));
}

// A menu is built by hand with option 10 current and its help already shown, and the whole screen
// is then redrawn on a cleared page.
TEST_F(OptionsMenuTest, FullRedrawAfterTheGridMapEditorShowsTheMapStateAndTheCurrentHelp) {
    ASSERT_FALSE(run_menu("RIGHT RIGHT DOWN"));  // option 10 current
    state.grid_map_in_use = 1;
    state.puzzle_options[OPTION_GRID_SIZE] = "   24";
    OptionsMenu menu(state, state.puzzle_options, state.instruction_sets, state.header_names, state.grid_map_columns,
                     state.grid_map_in_use);
    menu.current_option = OPTION_ALPHABETIZE_CLUES;
    menu.help_option_shown = OPTION_ALPHABETIZE_CLUES;
    ASSERT_TRUE(run([&] {
        // The page is cleared first, so everything checked below comes from redraw_options_screen
        // alone.
        screen_color(7, 0);
        screen_cls();
        redraw_options_screen(menu);
    }));
    EXPECT_EQ(row(2), "╔" + rep("═", 23) + "╤" + rep("═", 54) + "╗");
    EXPECT_EQ(row(5), "║Press [TAB] to toggle. │" + sp(40) + "│ F1 = HELP   ║");
    EXPECT_EQ(row(9), "║in alphabetical order. │" + sp(14) + "      F      " + sp(4) + "↑" + sp(8) + "│ INSTRUCTIONS║");
    EXPECT_EQ(row(11), "║NO will print the clues│" + sp(14) + "T  W  G  H  J   24" + sp(8) + "│ F3 = MAKE   ║");
    EXPECT_EQ(row(17), "║                       │" + sp(4) + "  3. Anomaly" + sp(5) + "  8. Fallow" + sp(8) + "│     (NOW ON)║");
    EXPECT_EQ(row(21), "║   24 Grid size.   5 to 39 │3 60 3 Printer setup.    │ FAST Speed." + sp(12) + "║");
    EXPECT_EQ(row(24), "║   NO Student answer sheet.│    1 Number of copies.  │UPPER Puzzle case." + sp(6) + "║");
    // No field is open after a full redraw, so every row is 1F, row 21 included.
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(attrs(r), rep("1F", 80)) << "row " << r;
}

// ---- the copies field ----

TEST_F(OptionsMenuTest, CopiesAreEditedAsTwoCharactersAndStoredWithThreeBlanks) {
    // Copies are held in five characters, but while the field is open the option holds only the
    // two edited characters, so "   12" becomes "12".
    state.puzzle_options[OPTION_COPIES] = "   12";
    ASSERT_FALSE(run_menu("RIGHT RIGHT UP"));
    EXPECT_EQ(text_at(24, 33, 2), "12");
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "12");

    state.puzzle_options[OPTION_COPIES] = "   12";
    ASSERT_FALSE(run_menu("RIGHT RIGHT UP DOWN"));
    // Leaving with DOWN stores the value padded back to five characters and moves on to speed.
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "   12");
    EXPECT_TRUE(highlighted(OPTION_SPEED));

    state.puzzle_options[OPTION_COPIES] = "   12";
    ASSERT_TRUE(run_menu("RIGHT RIGHT UP \"3\" ESC"));
    // A typed "3" replaces both characters, and ESC stores it right-aligned as "    3".
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "    3");
    EXPECT_EQ(state.menu_exit_key, 27);
}

TEST_F(OptionsMenuTest, HelpDropsDigitsTypedIntoTheCopiesField) {
    state.puzzle_options[OPTION_COPIES] = "    2";
    // Help is left with ESC on its menu; the field then shows and holds the stored number again.
    ASSERT_FALSE(run_menu("RIGHT RIGHT UP \"7\" F1 ESC"));
    EXPECT_EQ(machine.visible_page(), 0);
    // The field shows the stored 2 with a leading blank and keeps the open-field attribute.
    EXPECT_EQ(text_at(24, 33, 2), " 2");
    EXPECT_EQ(attr_at(24, 33), 0x3F);
    state.puzzle_options[OPTION_COPIES] = "    2";
    ASSERT_FALSE(run_menu("RIGHT RIGHT UP \"7\" F1 ESC DOWN"));
    // Leaving the field afterwards stores the 2, not the 7 that was typed before help.
    EXPECT_EQ(state.puzzle_options[OPTION_COPIES], "    2");
}

// ---- the value options ----

TEST_F(OptionsMenuTest, TabStepsEachValueOptionThroughItsValues) {
    struct Case {
        int option;
        const char* to_option;
        const char* start;
        std::vector<std::string> after_tabs;
    };
    // Values cycle in the order listed and wrap round to the first. A value outside an option's
    // list goes to one fixed value of that option (MODE1, NO, PRINT, FAST, UPPER), so lower-case
    // "lower" is not taken as LOWER.
    const Case cases[] = {
        {OPTION_DIFFICULTY, "DOWN", "MODE1", {"MODE2", "MODE3", "MODE4", "MODE5", "MODE1"}},
        {OPTION_DIFFICULTY, "DOWN", "MODE9", {"MODE1", "MODE2"}},
        {OPTION_GRADE, "DOWN DOWN", "   NO", {" WORD", "POSIT", "   NO"}},
        {OPTION_GRADE, "DOWN DOWN", "?????", {"   NO"}},
        {OPTION_ANSWER_SHEET, "DOWN DOWN DOWN", "   NO", {"  YES", "   NO"}},
        {OPTION_PRINT_INSTRUCTIONS, "RIGHT DOWN", "  YES", {"   NO", "  YES"}},
        {OPTION_SEND_TO, "RIGHT DOWN DOWN", "HTML1", {"HTML2", "PRINT", "VIDEO", " DISK", "HTML1"}},
        {OPTION_SEND_TO, "RIGHT DOWN DOWN", "print", {"PRINT"}},
        {OPTION_SPEED, "UP UP UP UP", " FAST", {" SLOW", " FAST"}},
        {OPTION_SPEED, "UP UP UP UP", "     ", {" FAST"}},
        {OPTION_ALPHABETIZE_CLUES, "UP UP UP", "   NO", {"  YES", "   NO"}},
        {OPTION_HIDDEN_WORDS_ONLY, "UP UP", "   NO", {"  YES", "   NO"}},
        {OPTION_PUZZLE_CASE, "UP", "UPPER", {"LOWER", "UPPER"}},
        {OPTION_PUZZLE_CASE, "UP", "lower", {"UPPER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " from " + c.start);
        // Each script restarts from the starting value, and the stored value is reset after every
        // check, so the k-th script shows the value after k presses.
        state.puzzle_options[static_cast<size_t>(c.option)] = c.start;
        std::string script = c.to_option;
        for (const std::string& expected : c.after_tabs) {
            script += " TAB";
            ASSERT_FALSE(run_menu(script));
            EXPECT_EQ(state.puzzle_options[static_cast<size_t>(c.option)], expected);
            // The shown value, read at the option's own row and column, must match the stored one.
            EXPECT_EQ(text_at(option_row(c.option), option_column(c.option), 5), expected);
            EXPECT_TRUE(highlighted(c.option));
            state.puzzle_options[static_cast<size_t>(c.option)] = c.start;
        }
    }
}

TEST_F(OptionsMenuTest, TabOnAToggleLeavesTheHelpPanelAsItWas) {
    // Two UPs from grid size wrap round to option 11, hidden words only.
    ASSERT_FALSE(run_menu("UP UP"));  // option 11
    const std::string help_before = text_at(7, 2, 23);
    ASSERT_FALSE(run_menu("UP UP TAB"));
    // TAB changes the value but leaves the help text on rows 5 and 7 as it was.
    EXPECT_EQ(text_at(7, 2, 23), help_before);
    EXPECT_EQ(text_at(5, 2, 23), "Press [TAB] to toggle. ");
}

TEST_F(OptionsMenuTest, EscAndF3EndTheMenuFromAValueOptionAndEqualsSignMakesThePuzzle) {
    struct Case {
        const char* script;
        int exit_key;
    };
    const Case cases[] = {
        {"DOWN ESC", 27},
        {"DOWN F3", MAKE_PUZZLE_REQUEST},
        {"DOWN \"=\"", MAKE_PUZZLE_REQUEST},
        {"UP ESC", 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The exit key is reset, so each case proves that its own script set it.
        state.menu_exit_key = 0;
        ASSERT_TRUE(run_menu(c.script));
        EXPECT_EQ(state.menu_exit_key, c.exit_key);
    }
}

TEST_F(OptionsMenuTest, PrinterSetupOptionOpensTheBoxAndKeepsAnAcceptedSetup) {
    ASSERT_FALSE(run_menu("RIGHT TAB"));
    // TAB on printer setup opens its box on page 3.
    EXPECT_EQ(machine.visible_page(), 3);
    EXPECT_EQ(text_at(23, 14 + 43, 10), "to accept.");

    // Three numbers are typed with DOWN between them, and TAB accepts them; they are stored as "2
    // 55 1" and shown in the option's field.
    ASSERT_FALSE(run_menu("RIGHT TAB \"2\" DOWN \"55\" DOWN \"1\" TAB"));
    EXPECT_EQ(machine.visible_page(), 0);
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "2 55 1");
    EXPECT_EQ(text_at(21, 30, 6), "2 55 1");
    EXPECT_TRUE(highlighted(OPTION_PRINTER_SETUP));

    state.puzzle_options[OPTION_PRINTER_SETUP] = "3 60 3";
    // ESC closes the box and keeps the stored setup, even after a digit was typed.
    ASSERT_FALSE(run_menu("RIGHT TAB \"2\" ESC"));
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "3 60 3");
    EXPECT_EQ(machine.visible_page(), 0);
}

TEST_F(OptionsMenuTest, EveryRunStartsOnTheGridSize) {
    // A run left from puzzle case with ESC does not carry its current option into the next run,
    // which starts on grid size with its help shown.
    ASSERT_TRUE(run_menu("UP ESC"));
    ASSERT_FALSE(run_menu(""));
    EXPECT_TRUE(highlighted(OPTION_GRID_SIZE));
    EXPECT_EQ(text_at(5, 2, 23), "   Enter the size of   ");
}

}  // namespace
}  // namespace lm
