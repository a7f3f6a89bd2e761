// F2 of the word-list editor: the spell-check menu, the opening of the word files, the look-up
// that picks a word, and the checks of one entry and of all entries.
#include "shell/spell_check_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "kit/field_editor.h"
#include "puzzle/error_hook.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/word_list_screen.h"
#include "shell/word_list_editor.h"
#include "support/console_fixture.h"

namespace lm {
namespace {

// Returns the text filled with blanks to exactly width characters; resize also cuts a longer text
// down to width.
std::string padded(const std::string& text, size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

// Joins the words, each padded to length, into one block of fixed slots; for example {"6", "CAT"}
// with length 10 gives 20 bytes, "6" and nine blanks, then "CAT" and seven blanks.
std::string record(const std::vector<std::string>& words, size_t length) {
    std::string bytes;
    for (const std::string& word : words) bytes += padded(word, length);
    return bytes;
}

class SpellCheckMenuTest : public test::ConsoleTest {
protected:
    // hook is built from state, so state must be declared before hook, because members are
    // initialised in declaration order.
    SpellCheckMenuTest() : hook(state) {
        state.color_display = 1;
        state.header_names = {"", "CLASS", "Biology", ""};
        write_file("CLASS.PZF", new_puzzle_file_image("Biology"));
        open_puzzle_file(state);
        state.current_puzzle = 1;
        state.puzzle_names[1] = padded("Animals", PUZZLE_NAME_WIDTH);
        load_puzzle_words(state);
        draw_word_list_screen(state, state.header_names);
        toggle_legend(state);
        show_word_page(state, 0, state.word_list);
    }

    // Writes both word files the look-up needs, with words in 10-character and 20-character slots.
    void word_files() {
        write_file("WORDS10.DAT", record({"6", "CAT", "DOG", "HOUSE", "JON", "SAT"}, 10));
        write_file("WORDS20.DAT", record({"CATASTROPHES"}, 20));
    }

    // Puts an entry straight into memory, padded to the field widths, without drawing it; edit
    // redraws page 1 before each run.
    void entry(int line, const std::string& hidden, const std::string& clue) {
        state.word_list[line] = {padded(hidden, HIDDEN_WORD_WIDTH), padded(clue, CLUE_WIDTH)};
    }

    // Clearing FEP_ACTIVE makes the run start a fresh field, because a run cut short by running
    // out of keys leaves its field active. The false the tests expect means the keys ran out
    // before the program ended.
    bool edit(const std::string& script) {
        keys(script);
        state.fep(FEP_ACTIVE) = 0;
        show_word_page(state, 0, state.word_list);
        return run([&] { run_word_list_editor(state, EditorStep::FirstEntry); });
    }

    // Counts the log entries that start with "tone" and halves that count, so four such entries
    // give 2 alerts and an odd count rounds down.
    int alerts() const {
        int tones = 0;
        for (const std::string& e : front.log())
            if (e.rfind("tone", 0) == 0) ++tones;
        return tones / 2;
    }

    // Closing the puzzle file first makes every write reach the disk. Records are numbered from 1,
    // so record n starts at byte (n - 1) * PUZZLE_RECORD_LENGTH.
    std::string file_record(long n) {
        file_close(PUZZLE_FILE_NUMBER);
        return read_file("CLASS.PZF").substr(static_cast<size_t>((n - 1) * PUZZLE_RECORD_LENGTH), PUZZLE_RECORD_LENGTH);
    }

    ProgramState state;
    ErrorHookInstallation hook;
};

TEST_F(SpellCheckMenuTest, F2ShowsTheMenuAndEscGoesBackToTheFieldAsItWas) {
    // "5" and "x" are not menu choices, so the menu is still on screen when the keys run out.
    EXPECT_FALSE(edit(R"("CAT" F2 "5" "x" DOWN)"));
    EXPECT_EQ(text_at(21, 11, 28), "Spell check....   1. Current");
    EXPECT_EQ(text_at(22, 11, 57), "                  2. All hidden        [TAB] = Dictionary");
    EXPECT_EQ(text_at(23, 11, 53), "                  3. All clues         [ESC] = Cancel");
    EXPECT_EQ(text_at(24, 11, 31), "                  4. Everything");

    EXPECT_FALSE(edit(R"("CAT" F2 ESC "S")"));
    EXPECT_EQ(text_at(21, 2, 25), "[F1] = Help              ");
    EXPECT_EQ(text_at(5, 5, 5), "CATS ");  // what was typed is kept and the cursor went on after it
    EXPECT_EQ(state.word_list[1][0], "");  // not stored yet
}

TEST_F(SpellCheckMenuTest, MissingWordFilesAreReportedEachTime) {
    EXPECT_FALSE(edit("F2 TAB"));
    EXPECT_EQ(text_at(22, 4, 74), "WORDS10.DAT or WORDS20.DAT files missing or bad. Spell check not possible.");
    EXPECT_EQ(alerts(), 2);
    EXPECT_EQ(state.dictionary_open, 0);
    EXPECT_FALSE(file_exists("WORDS10.DAT"));  // the test of the files created nothing

    // With only WORDS10.DAT present the open still fails, so the message appears again and the
    // dictionary stays closed.
    write_file("WORDS10.DAT", record({"6", "CAT"}, 10));  // only one of the two
    EXPECT_FALSE(edit(R"(F2 "1")"));
    EXPECT_EQ(text_at(22, 4, 11), "WORDS10.DAT");
    EXPECT_EQ(state.dictionary_open, 0);
    EXPECT_FALSE(edit(R"(F2 "1" "x")"));
    EXPECT_EQ(text_at(21, 2, 11), "[F1] = Help");  // any key went back to the field
}

TEST_F(SpellCheckMenuTest, TheLookUpPicksAWordAndItsBoxAvoidsTheLine) {
    word_files();
    write_file("USERWORD.DAT", "ZEBU.\r\n");
    EXPECT_FALSE(edit(R"(DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN F2 TAB)"));  // line 9: box below
    EXPECT_EQ(text_at(14, 28, 26), "╡Dictionary / Spell Check╞");
    EXPECT_EQ(attr_at(13, 5), 0x30);  // the entry stays highlighted
    EXPECT_EQ(state.known_words.substr(state.known_words.size() - 5), "ZEBU.");
    EXPECT_EQ(state.dictionary_open, 1);

    EXPECT_FALSE(edit(R"(DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN F2 TAB)"));  // line 10: above
    EXPECT_EQ(text_at(1, 28, 26), "╡Dictionary / Spell Check╞");

    // This marker shows that ESC in the look-up leaves the picked word unchanged.
    state.picked_word = "old";
    EXPECT_FALSE(edit(R"(F2 TAB "DOG" TAB ESC)"));
    EXPECT_EQ(state.picked_word, "old");
    EXPECT_EQ(screen_visible_page(), 0);
    EXPECT_FALSE(edit(R"(F2 TAB "DOG" TAB F4)"));
    EXPECT_EQ(state.picked_word, "dog");
    EXPECT_EQ(text_at(25, 14, 13), "╡[F11] = dog╞");  // the legend shows it
}

TEST_F(SpellCheckMenuTest, F11InsertsThePickedWord) {
    word_files();
    EXPECT_FALSE(edit(R"(F2 TAB "HOUSE" F4 F11 ENTER)"));
    EXPECT_EQ(state.word_list[1][0], padded("house", HIDDEN_WORD_WIDTH));
}

TEST_F(SpellCheckMenuTest, CheckingTheCurrentEntryKeepsItsCapitals) {
    word_files();
    entry(1, "CAT", "The Dgo sat.");
    EXPECT_FALSE(edit(R"(ENTER F2 "1" "DOG" F4 "!")"));
    EXPECT_EQ(state.word_list[1][1], "The Dog sat. ");
    EXPECT_EQ(alerts(), 1);
    EXPECT_EQ(text_at(5, 26, 14), "!he Dog sat.  ");  // the field reloaded, the cursor at its start
}

TEST_F(SpellCheckMenuTest, CheckingEverythingWalksAllPagesAndComesBackToThePageItLeft) {
    word_files();
    entry(2, "KAT", "A dog.");
    entry(40, "DOG", "Jhon's house");
    // From line 16 (page 2): the hidden word of line 2, then the clue of line 40 on page 3.
    EXPECT_FALSE(edit(R"(PGDN F2 "4" "CAT" F4 "JON " F4 "x")"));
    EXPECT_EQ(state.word_list[2][0], "CAT ");
    EXPECT_EQ(state.word_list[40][1], "Jon's house ");
    // word_page counts from 0, so 1 is page 2, the page PGDN had shown before F2.
    EXPECT_EQ(state.word_page, 1);
    EXPECT_EQ(text_at(1, 65, 11), "Page 2 of 4");
    EXPECT_EQ(text_at(5, 2, 2), "16");
    EXPECT_EQ(file_record(60 + 2 - 14).substr(0, 20), padded("CAT", 20));  // saved
}

TEST_F(SpellCheckMenuTest, EscInTheBoxStopsTheWalkAndKeepsWhatWasChanged) {
    word_files();
    entry(1, "KAT", "");
    entry(2, "DGO", "");
    entry(3, "HOUZE", "");
    // Choice 2 checks every hidden word. ESC in the box after the first correction stops the walk
    // before DGO and HOUZE.
    EXPECT_FALSE(edit(R"(F2 "2" "CAT" F4 ESC "x")"));
    EXPECT_EQ(state.word_list[1][0], "CAT ");
    EXPECT_EQ(state.word_list[2][0], padded("DGO", HIDDEN_WORD_WIDTH));
    EXPECT_EQ(state.word_list[3][0], padded("HOUZE", HIDDEN_WORD_WIDTH));
    // The corrected word was saved to the file even though the walk was stopped.
    EXPECT_EQ(file_record(60 + 1 - 14).substr(0, 20), padded("CAT", 20));
}

}  // namespace
}  // namespace lm
