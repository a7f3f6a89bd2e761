// The word-list editor on an open puzzle file: moves over the 60 lines and 4 pages, the commands
// that stay inside the editor, the swap, clearing the puzzle and the exit menu's saves.
#include "shell/word_list_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "kit/field_editor.h"
#include "shell/editor_commands.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "shell/swap_words.h"
#include "puzzle/word_list_screen.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

std::string padded(const std::string& text, size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

WordLine entry(const std::string& hidden, const std::string& clue) {
    return {padded(hidden, HIDDEN_WORD_WIDTH), padded(clue, CLUE_WIDTH)};
}

// The editor as the start-up leaves it: file CLASS with its first puzzle, "Animals", just started,
// the word-list screen with the function-key legend and page 1.
class EditorTest : public test::ConsoleTest {
protected:
    EditorTest() {
        state.color_display = 1;
        state.header_names = {"", "CLASS", "Biology", ""};
        write_file("CLASS.PZF", new_puzzle_file_image("Biology"));
        open_puzzle_file(state);
        state.current_puzzle = 1;
        state.puzzle_names[1] = padded("Animals", PUZZLE_NAME_WIDTH);
        load_puzzle_words(state);
        state.header_names[HEADER_PUZZLE_NAME] = state.puzzle_names[1];
        draw_word_list_screen(state, state.header_names);
        toggle_legend(state);
        show_word_page(state, 0, state.word_list);
        front.output = [this](const std::string& snapshot) { snapshots.push_back(snapshot); };
    }

    // Entries put straight into memory and shown, as if typed earlier.
    void set_entries(const std::map<int, WordLine>& entries) {
        for (const auto& [line, texts] : entries) state.word_list[line] = texts;
        show_word_page(state, 0, state.word_list);
    }

    // Runs the editor from its first line on the keys until they are used up (false) or the
    // program ends (true).
    bool edit(const std::string& script) {
        keys(script);
        // A run cut short by the end of its keys leaves its field active; the next run starts afresh.
        state.fep(FEP_ACTIVE) = 0;
        return run([&] { run_word_list_editor(state, EditorStep::FirstEntry, observer); });
    }

    // Record n of the puzzle file as it is on disk (file 1 is closed first, so all is written).
    std::string record(long n) {
        file_close(PUZZLE_FILE_NUMBER);
        return read_file("CLASS.PZF").substr(static_cast<size_t>((n - 1) * PUZZLE_RECORD_LENGTH), PUZZLE_RECORD_LENGTH);
    }

    // Row r of snapshot s (the snapshot's first line is its header).
    std::string snapshot_row(size_t s, int r) const {
        std::string text = snapshots.at(s);
        size_t start = 0;
        for (int i = 0; i < r; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    }

    void expect_position(int line, int column) const {
        EXPECT_EQ(state.word_line, line);
        EXPECT_EQ(state.word_column, column);
        EXPECT_EQ(state.word_page, (line - 1) / 15);
        EXPECT_EQ(state.edit_row, (line - 1) % 15 + 5);
        EXPECT_EQ(state.edit_col, column == 0 ? 5 : 26);
    }

    ProgramState state;
    EditorObserver observer;
    std::vector<std::string> snapshots;
};

TEST_F(EditorTest, TypedEntriesAreStoredOnEnterAndShownOnTheirLine) {
    EXPECT_FALSE(edit(R"("CAT" ENTER "a small pet" ENTER "DOG")"));
    EXPECT_EQ(state.word_list[1], entry("CAT", "a small pet"));
    expect_position(2, 0);
    EXPECT_EQ(row(5), "║ 1│CAT                 │a small pet                                           ║");
    // The field being edited is black on cyan and not yet stored.
    EXPECT_EQ(text_at(6, 5, 20), padded("DOG", 20));
    EXPECT_EQ(attr_at(6, 5), 0x30);
    EXPECT_EQ(attr_at(6, 26), 0x1F);
    EXPECT_EQ(state.word_list[2][WORD_COLUMN_HIDDEN], "");
}

TEST_F(EditorTest, EnterOnTheClueOfLineFifteenShowsPageTwoAndUpComesBack) {
    EXPECT_FALSE(edit("DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN "
                      "\"ZEBRA\" ENTER \"striped\" ENTER \"OWL\" SNAP UP"));
    expect_position(15, 0);
    EXPECT_EQ(state.word_list[16][WORD_COLUMN_HIDDEN], padded("OWL", 20));
    // On page 2 the cursor was on line 16 at row 5.
    EXPECT_NE(snapshots.at(0).find("cursor 5,8 on"), std::string::npos) << snapshots.at(0);
    EXPECT_EQ(snapshot_row(0, 1).substr(64), "Page 2 of 4");
    EXPECT_EQ(snapshot_row(0, 5), "║16│OWL                 │                                                      ║");
    // Up on line 16 showed page 1 again with the cursor on line 15.
    EXPECT_EQ(text_at(1, 65, 11), "Page 1 of 4");
    EXPECT_EQ(row(19), "║15│ZEBRA               │striped                                               ║");
    EXPECT_EQ(screen_cursor_row(), 19);
}

TEST_F(EditorTest, NoMoveBeforeLineOneOrPageOne) {
    EXPECT_FALSE(edit(R"("AB" LEFT UP PGUP "X")"));
    expect_position(1, 0);
    // The field went on with its text and cursor: X replaced the B.
    EXPECT_EQ(state.edit_text, padded("AX", 20));
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], "");
}

TEST_F(EditorTest, NoMovePastLineSixtyOrPageFour) {
    set_entries({{60, entry("END", "last clue")}});
    EXPECT_FALSE(edit("PGDN PGDN PGDN PGDN SNAP "
                      "DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN PGDN "
                      "ENTER ENTER \"Z\""));
    expect_position(60, 0);
    EXPECT_EQ(snapshot_row(0, 1).substr(64), "Page 4 of 4");
    EXPECT_EQ(text_at(1, 65, 11), "Page 4 of 4");
    // ENTER on the clue of line 60 went back to the hidden word of line 60.
    EXPECT_EQ(state.edit_text, padded("ZND", 20));
    EXPECT_EQ(row(19), "║60│ZND                 │last clue                                             ║");
}

TEST_F(EditorTest, PageDownAndUpKeepRowAndColumn) {
    // Line 40 is row 14 of page 3; its clue column.
    std::string to_line_40 = "PGDN PGDN";
    for (int i = 0; i < 9; ++i) to_line_40 += " DOWN";
    EXPECT_FALSE(edit(to_line_40 + " ENTER \"wet\" PGDN SNAP PGUP"));
    EXPECT_NE(snapshots.at(0).find("cursor 14,"), std::string::npos);
    EXPECT_EQ(snapshot_row(0, 1).substr(64), "Page 4 of 4");
    expect_position(40, 1);
    EXPECT_EQ(state.word_list[40][WORD_COLUMN_CLUE], padded("wet", 54));
}

TEST_F(EditorTest, TabSwitchesTheLegendAndTheFieldGoesOn) {
    EXPECT_FALSE(edit(R"("CA" TAB SNAP TAB "T")"));
    EXPECT_EQ(snapshot_row(0, 21), "║PG UP  Previous page     │ENTER      Change column │TAB  Display function keys║");
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
    EXPECT_EQ(state.legend_shown, 1);
    EXPECT_EQ(state.edit_text, padded("CAT", 20));
    EXPECT_EQ(attr_at(5, 7), 0x30);
}

TEST_F(EditorTest, EraseAndRestoreTheField) {
    // Back on line 1 the field holds CAT when the cursor enters it.
    EXPECT_FALSE(edit(R"("CAT" ENTER ENTER UP F9 SNAP "X" F10 SNAP F9 ENTER)"));
    EXPECT_EQ(snapshot_row(0, 5), "║ 1│                    │                                                      ║");
    EXPECT_EQ(snapshot_row(1, 5), "║ 1│CAT                 │                                                      ║");
    // F9 then ENTER stores the blank entry.
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));
    expect_position(1, 1);
}

TEST_F(EditorTest, EraseThenExitMenuStoresTheBlankEntry) {
    set_entries({{1, entry("CAT", "")}});
    EXPECT_FALSE(edit(R"(F9 ESC "2")"));
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], std::string(20, ' '));
}

TEST_F(EditorTest, InsertingThePickedWordAtTheCursor) {
    struct Case {
        std::string picked, keys, expected;
    };
    const std::vector<Case> cases = {
        {"", R"("CAT" HOME F11)", " CAT"},
        {"dog", R"("CAT" HOME F11)", "dog CAT"},
        {"dog", R"("CAT" HOME CTRL+F1)", "dog CAT"},
        {"dog", R"("CAT" HOME F12)", "DOG CAT"},
        {"dog", R"("CAT" HOME CTRL+F2)", "DOG CAT"},
        {"dog", R"("BIG CAT" HOME RIGHT RIGHT RIGHT RIGHT F11)", "BIG dog CAT"},
        {"dog", R"("ABCDEFGHIJKLMNOPQRST" HOME F11)", "dog ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        state.picked_word = c.picked;
        state.word_list[1] = {"", ""};
        EXPECT_FALSE(edit(c.keys)) << c.keys;
        EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], padded(c.expected, 20)) << c.keys;
        // The field is loaded again with the cursor where it was, on the inserted word.
        EXPECT_EQ(state.edit_text, padded(c.expected, 20)) << c.keys;
        EXPECT_EQ(state.field_before_edit, padded(c.expected, 20)) << c.keys;
        EXPECT_EQ(screen_cursor_col(), 5 + static_cast<int>(c.keys.find("RIGHT") != std::string::npos ? 4 : 0))
            << c.keys;
    }
}

TEST(InsertedWord, CutToTheFieldWidth) {
    EXPECT_EQ(entry_with_inserted_word("CAT", "dog", 1, 20), "dog CAT");
    EXPECT_EQ(entry_with_inserted_word(padded("CAT", 20), "", 4, 20), padded("CAT", 20));
    EXPECT_EQ(entry_with_inserted_word(padded("ABCDEFGHIJKLMNOPQRS", 20), "xy", 20, 20), "ABCDEFGHIJKLMNOPQRSx");
}

TEST_F(EditorTest, SwapExchangesLinesThatHaveBoth) {
    set_entries({{1, entry("CAT", "A small pet")},
                 {2, entry("DOG", "")},
                 {3, entry("", "clue only")},
                 {4, entry("  LEAD", "  blanks lead")},
                 {5, entry("EMPTY", "   ")}});
    EXPECT_FALSE(edit(R"(F3 SNAP "x" "y")"));
    EXPECT_EQ(snapshot_row(0, 21), "║                     SWAP THE HIDDEN WORDS WITH THE CLUES.                    ║");
    EXPECT_EQ(snapshot_row(0, 22), "║                ANY clue longer than 20 characters = NO swapping.             ║");
    EXPECT_EQ(snapshot_row(0, 23), "║              Blank hidden word or clue = NO swap on that line only.          ║");
    EXPECT_EQ(snapshot_row(0, 24), "║                              CONTINUE?   Y - N                               ║");
    EXPECT_EQ(state.word_list[1], (WordLine{padded("A small pet", 20), padded("CAT", 20)}));
    EXPECT_EQ(state.word_list[2], entry("DOG", ""));
    EXPECT_EQ(state.word_list[3], entry("", "clue only"));
    EXPECT_EQ(state.word_list[4], (WordLine{padded("  blanks lead", 20), padded("  LEAD", 20)}));
    EXPECT_EQ(state.word_list[5], entry("EMPTY", "   "));
    EXPECT_EQ(row(5), "║ 1│A small pet         │CAT                                                   ║");
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
    // The field the editor was on shows its exchanged text.
    EXPECT_EQ(state.edit_text, padded("A small pet", 20));
    // The entries reached the file before the exchange, and only then.
    EXPECT_EQ(record(FIRST_WORD_RECORD), word_line_record(entry("CAT", "A small pet")));
}

TEST_F(EditorTest, SwapTwiceGivesTheEntriesBack) {
    set_entries({{1, entry("CAT", "A small pet")}, {7, entry("OWL", "bird")}});
    EXPECT_FALSE(edit(R"(F3 "Y" F3 "Y")"));
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], padded("CAT", 20));
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_CLUE], padded("A small pet", 20));
    EXPECT_EQ(state.word_list[7][WORD_COLUMN_HIDDEN], padded("OWL", 20));
}

TEST_F(EditorTest, SwapCancelledWithNOrEscChangesNothing) {
    set_entries({{1, entry("CAT", "A small pet")}});
    EXPECT_FALSE(edit(R"(F3 "n" F3 ESC)"));
    EXPECT_EQ(state.word_list[1], entry("CAT", "A small pet"));
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
    // Cancelling still saved the entries first.
    EXPECT_EQ(record(FIRST_WORD_RECORD), word_line_record(entry("CAT", "A small pet")));
}

TEST_F(EditorTest, SwapRefusedNamesTheFirstLongClueAndGoesToIt) {
    set_entries({{1, entry("CAT", "exactly twenty chars")},
                 {17, entry("HORSE", "  nineteen letters...")},
                 {30, entry("COW", "another clue that is far too long")}});
    EXPECT_FALSE(edit(R"(F3 "Y" SNAP "k")"));
    EXPECT_EQ(snapshot_row(0, 22),
              "║                  Clue number 17 is longer than 20 characters!                ║");
    EXPECT_EQ(snapshot_row(0, 23), "║                                Press any key.                                ║");
    EXPECT_EQ(snapshot_row(0, 1).substr(64), "Page 2 of 4");
    EXPECT_EQ(snapshot_row(0, 6), "║17│HORSE               │  nineteen letters...                                 ║");
    // Nothing was exchanged, and the editor is on the clue of line 17, row 6.
    EXPECT_EQ(state.word_list[1], entry("CAT", "exactly twenty chars"));
    expect_position(17, 1);
    EXPECT_EQ(state.fep(FEP_LINE_WIDTH), 54);
    EXPECT_EQ(screen_cursor_row(), 6);
    EXPECT_EQ(screen_cursor_col(), 26);
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
}

TEST(SwapRules, LongClueAndExchange) {
    WordList words{};
    words[3] = {"A", padded(std::string(20, 'x'), 54)};
    EXPECT_EQ(first_line_with_long_clue(words), 0);
    words[9] = {"B", "  " + std::string(19, 'y')};
    words[12] = {"C", std::string(30, 'z')};
    EXPECT_EQ(first_line_with_long_clue(words), 9);
    exchange_hidden_words_and_clues(words);
    EXPECT_EQ(words[3][WORD_COLUMN_HIDDEN], std::string(20, 'x'));
    EXPECT_EQ(words[3][WORD_COLUMN_CLUE], "A");
}

TEST_F(EditorTest, ClearingThePuzzleWaitsForDeleteOrEsc) {
    set_entries({{1, entry("CAT", "pet")}, {33, entry("OWL", "bird")}});
    save_puzzle_words(state);
    EXPECT_FALSE(edit(R"(ALT+F1 SNAP "q" ENTER ESC SNAP)"));
    EXPECT_EQ(snapshot_row(0, 21), "║                  You are about to DELETE this entire puzzle!                 ║");
    EXPECT_EQ(snapshot_row(0, 22), "║             It will be DELETED from both memory and the disk!!!              ║");
    EXPECT_EQ(snapshot_row(0, 24), "║      Press [DELETE] to erase the puzzle.        Press [ESC] to cancel.       ║");
    EXPECT_EQ(snapshot_row(1, 21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
    EXPECT_EQ(state.word_list[1], entry("CAT", "pet"));
    EXPECT_EQ(state.word_list[33], entry("OWL", "bird"));
    EXPECT_EQ(std::count(front.log().begin(), front.log().end(), "tone 1500 1"), 3);
}

TEST_F(EditorTest, ClearingThePuzzleEmptiesMemoryAndFile) {
    set_entries({{1, entry("CAT", "pet")}, {33, entry("OWL", "bird")}});
    save_puzzle_words(state);
    EXPECT_FALSE(edit(R"(PGDN ALT+F1 DEL)"));
    for (int line = 1; line <= MAX_WORDS; ++line) EXPECT_EQ(state.word_list[line], (WordLine{"", ""})) << line;
    expect_position(1, 0);
    EXPECT_EQ(row(5), "║ 1│                    │                                                      ║");
    EXPECT_EQ(text_at(1, 65, 11), "Page 1 of 4");
    const std::string blank = word_line_record({"", ""});
    EXPECT_EQ(record(FIRST_WORD_RECORD), blank);
    EXPECT_EQ(record(FIRST_WORD_RECORD + 32), blank);
    // The puzzle keeps its place and its name.
    EXPECT_EQ(puzzle_name_in(record(FIRST_NAME_RECORD), 0), padded("Animals", 18));
}

TEST_F(EditorTest, ExitMenuTakesOnlyOneToThreeAndResumesTheSameField) {
    EXPECT_FALSE(edit(R"("CAT" ENTER "pet" ESC SNAP "x" "7" F1 "2" "H")"));
    EXPECT_NE(snapshot_row(0, 5).find("1. Load new file."), std::string::npos) << snapshots.at(0);
    EXPECT_EQ(screen_visible_page(), 0);
    EXPECT_EQ(screen_active_page(), 0);
    // The same clue, its stored text, the cursor back on its first character.
    expect_position(1, 1);
    EXPECT_EQ(state.edit_text, padded("Het", 54));
}

TEST_F(EditorTest, ExitMenuQuitSavesTheEntries) {
    EXPECT_TRUE(edit(R"("CAT" ENTER "a small pet" ENTER PGDN "OWL" ENTER "bird" ESC "3")"));
    EXPECT_EQ(exit_status(), 0);
    std::string expected = "CAT" + std::string(17, ' ') + "a small pet" + std::string(43, ' ') + "  ";
    EXPECT_EQ(record(47), expected);
    expected = "OWL" + std::string(17, ' ') + "bird" + std::string(50, ' ') + "  ";
    EXPECT_EQ(record(47 + 16), expected);
    EXPECT_EQ(read_file("CLASS.PZF").size(), static_cast<size_t>((60 + 46) * 76));
}

TEST_F(EditorTest, OptionsMenuLeftWithEscWritesSizeAndSettingsAndRestoresTheScreen) {
    state.puzzle_options[OPTION_DIFFICULTY] = "MODE3";
    state.puzzle_options[OPTION_GRID_SIZE] = "   17";
    EXPECT_FALSE(edit(R"(DOWN "CAT" ENTER "pet" SNAP F5 ESC SNAP "S")"));
    EXPECT_EQ(setting_slot(record(HEADER_RECORD), 2), "MODE3");
    EXPECT_EQ(grid_size_byte_in(record(FIRST_NAME_RECORD), 0), 17);
    EXPECT_EQ(state.word_list[2], entry("CAT", "pet"));
    // The screen is as it was before F5, and the same field goes on with the cursor on its start.
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].substr(snapshots[1].find('\n')), snapshots[0].substr(snapshots[0].find('\n')));
    expect_position(2, 1);
    EXPECT_EQ(state.edit_text, padded("Set", 54));
}

TEST_F(EditorTest, MakingThePuzzleRedrawsTheScreenAndGoesOnEditing) {
    set_entries({{1, entry("CAT", "pet")}, {2, entry("DOG", "barks")}});
    // ESC in the maker's destination menu returns at once.
    EXPECT_FALSE(edit(R"(DOWN SNAP F5 F3 ESC SNAP "H")"));
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].substr(snapshots[1].find('\n')), snapshots[0].substr(snapshots[0].find('\n')));
    EXPECT_EQ(screen_rows(), 25);
    expect_position(2, 0);
    EXPECT_EQ(state.edit_text, padded("HOG", 20));
    EXPECT_EQ(grid_size_byte_in(record(FIRST_NAME_RECORD), 0), 32);
}

TEST_F(EditorTest, PrintingTheWordListLeftWithEscPrintsNothingAndGoesOn) {
    state.puzzle_options[OPTION_PRINTER_SETUP] = "3 60 3";
    EXPECT_FALSE(edit(R"("CAT" ENTER SNAP F6 ESC SNAP "p")"));
    EXPECT_TRUE(front.pages().empty());
    EXPECT_EQ(state.puzzle_options[OPTION_PRINTER_SETUP], "3 60 3");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].substr(snapshots[1].find('\n')), snapshots[0].substr(snapshots[0].find('\n')));
    expect_position(1, 1);
    EXPECT_EQ(state.edit_text, padded("p", 54));
}

TEST_F(EditorTest, AnotherPuzzleSavesTheOneLeftAndLoadsTheChosenOne) {
    // F4, Down to the new-puzzle entry, ENTER, and F1 takes the proposed name.
    EXPECT_FALSE(edit(R"("CAT" F4 DOWN ENTER F1 "DOG" F4 UP ENTER "X")"));
    EXPECT_EQ(state.puzzle_count, 2);
    EXPECT_EQ(state.current_puzzle, 1);
    EXPECT_EQ(state.word_list[1][WORD_COLUMN_HIDDEN], padded("CAT", 20));
    EXPECT_EQ(state.edit_text, padded("XAT", 20));
    EXPECT_EQ(text_at(1, 42, 18), "      Animals     ");
    expect_position(1, 0);
    file_close(PUZZLE_FILE_NUMBER);
    // Each puzzle's entries were saved when it was left.
    EXPECT_EQ(record(word_record(1, 1)), word_line_record(entry("CAT", "")));
    EXPECT_EQ(record(word_record(2, 1)), word_line_record(entry("DOG", "")));
    EXPECT_EQ(puzzle_name_in(record(FIRST_NAME_RECORD), 1), padded("Puzzle no. 2", 18));
}

TEST_F(EditorTest, AnotherPuzzleChoosingTheSameOneWritesNothing) {
    EXPECT_FALSE(edit(R"("CAT" F4 ENTER "B")"));
    EXPECT_EQ(state.edit_text, padded("BAT", 20));
    EXPECT_EQ(record(FIRST_WORD_RECORD), word_line_record({"", ""}));
    EXPECT_EQ(row(21), "║[F1] = Help               │[F5] = Make & print puzzle│ [F9] = Erase entry     ║");
}

TEST_F(EditorTest, PuzzleNameWithF1IsWrittenAndCourseNameWithF2IsNot) {
    EXPECT_FALSE(edit(R"(F8 F3 "Mammals" F1 F7 F3 "Zoology" F2 "Q")"));
    EXPECT_EQ(trimmed(state.puzzle_names[1]), "Mammals");
    EXPECT_EQ(trimmed(state.header_names[HEADER_COURSE_NAME]), "Zoology");
    EXPECT_EQ(puzzle_name_in(record(FIRST_NAME_RECORD), 0), padded("Mammals", 18));
    EXPECT_EQ(header_course_name(record(HEADER_RECORD)), "Biology");
    EXPECT_EQ(state.edit_text, padded("Q", 20));
    expect_position(1, 0);
}

TEST_F(EditorTest, CourseNameWithF1WritesCountAndCourseButKeepsTheSettings) {
    const std::string settings_before = record_bytes(new_file_record(HEADER_RECORD, ""), HEADER_SETTINGS_OFFSET, 56);
    EXPECT_FALSE(edit(R"(F7 F3 "Zoology" F1 "Q")"));
    const std::string header = record(HEADER_RECORD);
    EXPECT_EQ(header_course_name(header), "Zoology");
    EXPECT_EQ(header_puzzle_count(header), 1);
    EXPECT_EQ(record_bytes(header, HEADER_SETTINGS_OFFSET, 56), settings_before);
    EXPECT_EQ(trimmed(state.puzzle_names[1]), "Animals");
}

TEST_F(EditorTest, PuzzleNameLeftWithEscChangesNothing) {
    EXPECT_FALSE(edit(R"(F8 F3 "Mammals" ESC "Q")"));
    EXPECT_EQ(trimmed(state.header_names[HEADER_PUZZLE_NAME]), "Animals");
    EXPECT_EQ(trimmed(state.puzzle_names[1]), "Animals");
    EXPECT_EQ(puzzle_name_in(record(FIRST_NAME_RECORD), 0), padded("Animals", 18));
    EXPECT_EQ(state.edit_text, padded("Q", 20));
}

TEST_F(EditorTest, MakingThePuzzleWritesSettingsAndInstructionSetsFirst) {
    state.puzzle_options[OPTION_DIFFICULTY] = "MODE4";
    state.instruction_sets[2] = "Circle every hidden word.";
    set_entries({{1, entry("CAT", "pet")}});
    // ESC in the maker's destination menu: the maker returns without output.
    EXPECT_FALSE(edit(R"(F5 F3 ESC "H")"));
    EXPECT_EQ(setting_slot(record(HEADER_RECORD), 2), "MODE4");
    EXPECT_EQ(instruction_line(record(instruction_record(2, 1))), padded("Circle every hidden word.", 74));
    EXPECT_EQ(header_course_name(record(HEADER_RECORD)), "Biology");
}

// While a grid map shapes the puzzles, another puzzle keeps the grid size in use; otherwise it
// brings its own stored size. Neither size is written by F4.
TEST_F(EditorTest, AnotherPuzzleKeepsTheGridSizeOnlyWhileAMapIsInUse) {
    for (int16_t map_in_use : {int16_t{1}, int16_t{0}}) {
        file_close(PUZZLE_FILE_NUMBER);
        write_file("CLASS.PZF", new_puzzle_file_image("Biology"));
        open_puzzle_file(state);
        state.current_puzzle = 1;
        load_puzzle_words(state);
        state.puzzle_options[OPTION_GRID_SIZE] = "   20";
        state.grid_map_in_use = map_in_use;
        // A new puzzle under the proposed name: its never-written size byte reads as 32.
        EXPECT_FALSE(edit(R"(F4 DOWN ENTER F1)"));
        EXPECT_EQ(state.current_puzzle, 2);
        EXPECT_EQ(state.puzzle_options[OPTION_GRID_SIZE], map_in_use != 0 ? "   20" : "   32") << map_in_use;
        EXPECT_EQ(grid_size_byte_in(record(FIRST_NAME_RECORD), 1), ' ') << map_in_use;
    }
}

// The screens of other subsystems set the field editor's slots and edit_col/edit_row for their own
// fields; the editor goes on with its own settings afterwards.
TEST_F(EditorTest, FieldEditorSettingsSurviveTheScreensOfOtherSubsystems) {
    const std::vector<std::string> commands = {"F4 ENTER", "F5 ESC", "F5 F3 ESC", "F6 ESC",
                                               "F7 ESC",   "F8 F2",  "CTRL+F5 \"k\""};
    const std::vector<int> setting_slots = {FEP_TYPING,      FEP_LINES,       FEP_MAX_LENGTH,  FEP_LINE_WIDTH,
                                            FEP_BACKGROUND,  FEP_FOREGROUND,  FEP_KEY_LEFT,    FEP_KEY_RIGHT,
                                            FEP_KEY_LINE_UP, FEP_KEY_LINE_DOWN, FEP_KEY_EXIT_UP, FEP_KEY_EXIT_DOWN,
                                            FEP_KEY_EXIT_LEFT, FEP_KEY_EXIT_RIGHT, FEP_UPPER_CASE};
    struct Seen {
        std::vector<int16_t> slots;
        int16_t col, row;
    };
    std::vector<Seen> seen;
    observer = [&](const ProgramState& s) {
        Seen now{{}, s.edit_col, s.edit_row};
        for (int slot : setting_slots) now.slots.push_back(s.field_editor_params[slot]);
        seen.push_back(now);
    };
    for (const std::string& command : commands) {
        seen.clear();
        // The clue of line 2, then the command, then typing into the field it comes back to.
        EXPECT_FALSE(edit("DOWN ENTER \"cat\" " + command + " \"x\"")) << command;
        ASSERT_GE(seen.size(), 2u) << command;
        const Seen& before = seen[seen.size() - 2];
        const Seen& after = seen.back();
        EXPECT_EQ(after.slots, before.slots) << command;
        EXPECT_EQ(after.col, CLUE_COLUMN) << command;
        EXPECT_EQ(after.row, 6) << command;
        EXPECT_EQ(state.edit_text, padded("xat", 54)) << command;
        EXPECT_EQ(attr_at(6, 26), 0x30) << command;
    }
}

// Every dispatched key leaves the editor's page, row, column and field width in step with its line.
TEST_F(EditorTest, PositionInvariantsHoldThroughARandomKeySequence) {
    const std::vector<std::string> actions = {
        "\"a\"", "\"Zq\"", "\"7\"", "ENTER", "ENTER", "UP", "DOWN", "DOWN", "PGUP", "PGDN", "PGDN", "LEFT",
        "RIGHT", "HOME", "END", "TAB", "BKSP", "DEL", "INS", "F9", "F10", "F11", "F12", "CTRL+F1", "CTRL+F2",
        "F2", "F6 ESC", "F5 ESC", "F3 \"N\"", "F3 \"Y\" \"k\"", "ALT+F1 ESC", "ALT+F1 \"z\" DEL", "ESC \"2\"",
        "F1 ESC", "F7 ESC", "F8 F2", "F4 ENTER", "CTRL+F5 \"k\"", "SCAN:200", "CODE:1",
    };
    std::mt19937 random(20161005);
    std::uniform_int_distribution<size_t> pick(0, actions.size() - 1);
    std::string script;
    for (int i = 0; i < 3000; ++i) script += actions[pick(random)] + " ";
    state.picked_word = "dog";

    int checks = 0;
    observer = [&](const ProgramState& s) {
        ++checks;
        ASSERT_GE(s.word_line, 1);
        ASSERT_LE(s.word_line, 60);
        ASSERT_EQ(s.word_page, (s.word_line - 1) / 15) << "after check " << checks;
        ASSERT_EQ(s.edit_row, (s.word_line - 1) % 15 + 5) << "after check " << checks;
        ASSERT_EQ(s.edit_col, s.word_column == 0 ? 5 : 26) << "after check " << checks;
        ASSERT_EQ(s.field_editor_params[FEP_LINE_WIDTH], s.word_column == 0 ? 20 : 54) << "after check " << checks;
    };
    EXPECT_FALSE(edit(script));
    EXPECT_GT(checks, 1500);
    EXPECT_EQ(text_at(1, 65, 6), "Page " + std::to_string(state.word_page + 1));
}

}  // namespace
}  // namespace lm
