// The dictionary box on the headless console: its layout and colours, the edit box's keys, the
// browse and suggestion lists, and the user word list with "USERWORD.DAT".
#include "dictionary/open_dictionary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/user_words.h"
#include "dictionary_fixture.h"
#include "puzzle/error_hook.h"
#include "support/other_users.h"

namespace lm {
namespace {

class DictionaryBoxTest : public test::DictionaryTest {
protected:
    // Runs the box on the keys; false when they ran out with the box still waiting.
    bool box(const std::string& script, std::string passed, int16_t mode, int row = 14) {
        keys(script);
        word = std::move(passed);
        result = mode;
        return run([&] {
            blue_screen();
            open_dictionary(state, word, row, state.known_words, state.words10_field, state.words20_field, result);
        });
    }
    // USERWORD.DAT holding `bytes`, read as the spell-check menu reads it.
    void user_words_read(const std::string& bytes) {
        write_file("USERWORD.DAT", bytes);
        state.known_words = test::COMMON_WORDS + user_word_text_of_file(bytes);
    }
    std::string word;
    int16_t result = 0;
};

TEST_F(DictionaryBoxTest, LookUpModeDrawsTheWholeBox) {
    EXPECT_FALSE(box("", "", 1));
    const char* rows[] = {
        "  ╔════════════════════════╡Dictionary / Spell Check╞════════════════════════╗",
        "  ║  ╔═══╡Look up word╞═══╗  ╔══╡Scan all words╞══╗  ╔════╡Suggested╞═════╗  ║",
        "  ║  ║                    ║  ║                    ║  ║                    ║  ║",
        "  ║  ╚════════════════════╝  ║                    ║  ║                    ║  ║",
        "  ║ [F1] Add to user list    ║                    ║  ║                    ║  ║",
        "  ║ [F2] Edit user list      ║                    ║  ║                    ║  ║",
        "  ║ [F3] Restore word        ║                    ║  ║                    ║  ║",
        "  ║ [F4] Use highlighted word║                    ║  ║                    ║  ║",
        "  ║ [F5] Skip / No change    ║                    ║  ║                    ║  ║",
        "  ║[ESC] Cancel spell check  ║                    ║  ║                    ║  ║",
        "  ║[↑] [↓] [UP] [DOWN] [TAB] ╚════════════════════╝  ╚════════════════════╝  ║",
        "  ╚══════════════════════════════════════╡Word list Version 6╞═══════════════╝",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(row(14 + i), rows[i]) << "row " << 14 + i;
    EXPECT_EQ(attr_at(14, 1), 0x1F);   // the screen beside the box
    EXPECT_EQ(attr_at(14, 2), 0x6F);   // white on brown
    EXPECT_EQ(attr_at(15, 6), 0x6E);   // the word box has the keys: yellow frame
    EXPECT_EQ(attr_at(15, 30), 0x6F);  // the lists have not
    EXPECT_EQ(attr_at(16, 7), 0x3F);   // the edit box: white on cyan
    EXPECT_EQ(attr_at(24, 24), 0xEF);  // [TAB] blinks the first time
    EXPECT_EQ(screen_cursor_row(), 16);
    EXPECT_EQ(screen_cursor_col(), 7);
}

TEST_F(DictionaryBoxTest, SpellCheckModeReturnsAtOnceForAKnownOrFoundWord) {
    for (const std::string known : {"THE", "X", "'", "CAT", "CATASTROPHES"}) {
        ASSERT_TRUE(box("", known, 0)) << known;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(word, known);
        EXPECT_EQ(row(14), "") << known;
    }
}

TEST_F(DictionaryBoxTest, AnUnknownWordOpensTheBoxAndTheEditKeysAnswer) {
    EXPECT_FALSE(box("", "HOUSX", 0));
    EXPECT_EQ(cols(15, 6, 22), "╔═══╡Did not find╞═══╗");
    EXPECT_EQ(cols(16, 7, 20), "HOUSX               ");

    ASSERT_TRUE(box(R"("HOUSE" F4)", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "house");
    ASSERT_TRUE(box(R"("ABC" F3 F4)", "HOUSX", 0));
    EXPECT_EQ(word, "housx");
    ASSERT_TRUE(box("F5", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_SKIP);
    ASSERT_TRUE(box("ESC", "HOUSX", 0));
    EXPECT_EQ(result, DICTIONARY_CANCEL);
    ASSERT_TRUE(box("UP DOWN F4", "HOUSX", 0));  // Up and Down change nothing
    EXPECT_EQ(word, "housx");
}

TEST_F(DictionaryBoxTest, ALongClueWordFitsTheBox) {
    const std::string long_word(30, 'Q');
    EXPECT_FALSE(box("", long_word, 0, 1));
    EXPECT_EQ(cols(3, 6, 22), "║" + std::string(20, 'Q') + "║");
    ASSERT_TRUE(box("TAB TAB F4", long_word, 0, 1));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "");  // no suggestion starts like it
}

TEST_F(DictionaryBoxTest, BrowsingOpensAtTheWordAndScrollsBothFiles) {
    EXPECT_FALSE(box(R"("CAT" TAB)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "CAT                 ");
    EXPECT_EQ(cols(17, 31, 20), "CATASTROPHES        ");
    EXPECT_EQ(cols(18, 31, 20), "CATCH               ");
    EXPECT_EQ(cols(23, 31, 20), "STREET              ");
    EXPECT_EQ(attr_at(16, 31), 0x3F);  // the top line is highlighted
    EXPECT_EQ(attr_at(17, 31), 0x6F);
    EXPECT_EQ(attr_at(15, 30), 0x6E);  // the browse frame has the keys
    EXPECT_EQ(attr_at(15, 6), 0x6F);   // the word box has not
    EXPECT_EQ(attr_at(24, 24), 0x6F);  // [TAB] steady after the first legend
    EXPECT_EQ(attr_at(18, 4), 0x67);   // F1 line dimmed while a list has the keys

    EXPECT_FALSE(box(R"("CAT" TAB UP)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "CASTLE              ");
    EXPECT_FALSE(box(R"("CAT" TAB UP UP)", "", 1));  // refused: CASTLE is the first word
    EXPECT_EQ(cols(16, 31, 20), "CASTLE              ");
    EXPECT_FALSE(box(R"("CAT" TAB DOWN DOWN DOWN)", "", 1));
    EXPECT_EQ(cols(16, 31, 20), "DOG                 ");
    EXPECT_EQ(cols(23, 31, 20), "STRONG              ");
    ASSERT_TRUE(box(R"("CAT" TAB DOWN F4)", "", 1));
    EXPECT_EQ(word, "catastrophes");
}

TEST_F(DictionaryBoxTest, SuggestionsAreShownSortedAndTakenWithF4) {
    EXPECT_FALSE(box(R"("STRENGTH" TAB TAB)", "", 1));
    EXPECT_EQ(cols(16, 55, 21), "STRENGTHENING       █");
    EXPECT_EQ(cols(17, 55, 21), "STRING              ░");
    EXPECT_EQ(cols(18, 55, 21), "STRONG              ░");
    EXPECT_EQ(cols(19, 55, 21), "                    ░");
    EXPECT_EQ(attr_at(16, 55), 0x3F);
    EXPECT_EQ(attr_at(15, 54), 0x6E);  // the suggestion frame has the keys
    EXPECT_EQ(attr_at(15, 30), 0x6F);
    EXPECT_EQ(attr_at(16, 31), 0x6F);  // the browse list lost its highlight

    ASSERT_TRUE(box(R"("STRENGTH" TAB TAB DOWN F4)", "", 1));
    EXPECT_EQ(word, "string");
    // Back to the edit box and round again: both lists as they were left.
    EXPECT_FALSE(box(R"("STRENGTH" TAB TAB DOWN TAB TAB TAB)", "", 1));
    EXPECT_EQ(cols(16, 55, 20), "STRING              ");
}

TEST_F(DictionaryBoxTest, F1AddsTheWordToTheUserListAndTheFile) {
    user_words_read("APPLE.ZEBRA.\r\n");
    EXPECT_FALSE(box(R"("HOUSE" F1)", "", 1));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.HOUSE.ZEBRA.\r\n");
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.HOUSE.ZEBRA.");
    EXPECT_EQ(cols(16, 7, 20), "HOUSE               ");  // the edit box goes on with its word

    // Refused without a word: known, common, with a dot, comma or quote, or empty.
    for (const char* refused : {R"("HOUSE" F1)", R"("THE" F1)", R"("ST." F1)", R"("A,B" F1)", "F1"}) {
        EXPECT_FALSE(box(refused, "", 1)) << refused;
        EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.HOUSE.ZEBRA.\r\n") << refused;
    }
}

TEST_F(DictionaryBoxTest, AFullListSaysSoUntilAKey) {
    for (int i = 0; i < 300; ++i) state.known_words += "W" + std::to_string(1000 + i) + ".";
    EXPECT_FALSE(box(R"("HOUSE" F1)", "", 1));
    EXPECT_EQ(cols(16, 7, 20), "***USER LIST FULL***");
    EXPECT_EQ(attr_at(16, 7), 0x1F);
    EXPECT_FALSE(file_exists("USERWORD.DAT"));
    EXPECT_FALSE(box(R"("HOUSE" F1 "x")", "", 1));
    EXPECT_NE(cols(16, 7, 20), "***USER LIST FULL***");
}

TEST_F(DictionaryBoxTest, TheUserListDeletesWithDelAndSavesWithEsc) {
    user_words_read("APPLE.HOUSE.ZEBRA.\r\n");
    EXPECT_FALSE(box(R"("HOUSE" F2)", "", 1));
    EXPECT_EQ(cols(15, 54, 22), "╔════╡User words╞════╗");
    // HOUSE, the second of three words, on the top line; the scroll mark on line 8 * 1 / 3.
    EXPECT_EQ(cols(16, 55, 21), "HOUSE               ░");
    EXPECT_EQ(cols(17, 55, 21), "ZEBRA               ░");
    EXPECT_EQ(cols(18, 55, 21), "                    █");
    EXPECT_EQ(cols(24, 54, 22), "╚═══╡[DEL]  [ESC]╞═══╝");
    EXPECT_EQ(attr_at(16, 55), 0x3F);
    EXPECT_EQ(attr_at(16, 75), 0x6F);

    ASSERT_TRUE(box(R"("HOUSE" F2 DEL ESC F5)", "", 1));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.ZEBRA.\r\n");
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.ZEBRA.");

    // F5 drops the deletion and saves nothing; F4 takes the top word.
    ASSERT_TRUE(box(R"("APPLE" F2 DEL F5)", "", 1));
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.ZEBRA.");
    ASSERT_TRUE(box(R"("ZOO" F2 DOWN F4)", "", 1));
    EXPECT_EQ(result, DICTIONARY_USE_WORD);
    EXPECT_EQ(word, "zebra");
}

// Another copy of the program, open on another puzzle file of the folder, changes USERWORD.DAT
// after this one read it: this copy's change is made to the file as it is then, and the list here
// becomes the file's, the other copy's words in it.
TEST_F(DictionaryBoxTest, AChangeKeepsWhatAnotherCopySavedMeanwhile) {
    const struct {
        const char* what;
        std::string read;         // what the file held when this copy read it
        std::string saved_since;  // what another copy saved in it since
        std::string keys;
        std::string words;        // the file's list afterwards, and known_words's
    } cases[] = {
        {"a word added", "APPLE.\r\n", "APPLE.ZEBUQ.\r\n", R"("BBQ" F1)", "APPLE.BBQ.ZEBUQ."},
        {"a word added after the other copy deleted one", "APPLE.GNU.\r\n", "GNU.ZEBUQ.\r\n", R"("BBQ" F1)",
         "BBQ.GNU.ZEBUQ."},
        {"words deleted", "APPLE.GNU.ZEBU.\r\n", "APPLE.GNU.KIWI.\r\n", R"("GNU" F2 DEL DEL ESC)", "APPLE.KIWI."},
        {"a word deleted that the other copy deleted too", "APPLE.GNU.\r\n", "APPLE.KIWI.\r\n",
         R"("GNU" F2 DEL ESC)", "APPLE.KIWI."},
    };
    for (const auto& c : cases) {
        user_words_read(c.read);
        write_file("USERWORD.DAT", c.saved_since);
        EXPECT_FALSE(box(c.keys, "", 1)) << c.what;
        EXPECT_EQ(user_word_text_of_file(read_file("USERWORD.DAT")), c.words) << c.what;
        EXPECT_EQ(state.known_words, test::COMMON_WORDS + c.words) << c.what;
    }
}

// A change that finds the file as it would make it writes nothing: the word is there already.
TEST_F(DictionaryBoxTest, AWordAnotherCopyAddedAlreadyIsNotWrittenAgain) {
    user_words_read("APPLE.\r\n");
    write_file("USERWORD.DAT", "APPLE.\r\nBBQ.\r\n");
    const auto before = std::filesystem::last_write_time(dir() / "USERWORD.DAT");
    std::filesystem::last_write_time(dir() / "USERWORD.DAT", before - std::chrono::hours(1));
    EXPECT_FALSE(box(R"("BBQ" F1)", "", 1));
    EXPECT_EQ(read_file("USERWORD.DAT"), "APPLE.\r\nBBQ.\r\n");
    EXPECT_EQ(std::filesystem::last_write_time(dir() / "USERWORD.DAT"), before - std::chrono::hours(1));
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + "APPLE.BBQ.");
}

TEST_F(DictionaryBoxTest, AListAnotherCopyFilledSaysSoAndStaysAsTheFileHoldsIt) {
    user_words_read("APPLE.\r\n");
    std::vector<std::string> full;
    for (int i = 0; i < USER_WORDS_MAX; ++i) full.push_back("W" + std::to_string(1000 + i));
    write_file("USERWORD.DAT", user_word_file_bytes(full));
    EXPECT_FALSE(box(R"("HOUSE" F1)", "", 1));
    EXPECT_EQ(cols(16, 7, 20), "***USER LIST FULL***");
    EXPECT_EQ(read_file("USERWORD.DAT"), user_word_file_bytes(full));
    EXPECT_EQ(state.known_words, test::COMMON_WORDS + user_word_line(full));
}

// What lies under the name USERWORD.DAT, and what F1 must leave of it: the entry itself (a link
// is not followed) and, for a file, its bytes.
struct UnderTheName {
    struct stat info {};
    std::string bytes;
    bool operator==(const UnderTheName& other) const {
        return info.st_ino == other.info.st_ino && info.st_mode == other.info.st_mode && bytes == other.bytes;
    }
};

class UserWordRefusalTest : public DictionaryBoxTest {
protected:
    ErrorHookInstallation hook{state};  // the failing step's error reaches the notice, as in the program
    UnderTheName under_the_name() const {
        UnderTheName under;
        const std::string path = (dir() / "USERWORD.DAT").string();
        EXPECT_EQ(::lstat(path.c_str(), &under.info), 0);
        if (S_ISREG(under.info.st_mode)) under.bytes = read_file("USERWORD.DAT");
        return under;
    }
    // F1 adds HOUSE: 0 when it was refused with the lines expected and the list here stays as it
    // was, 1 when the lines are not on the screen, 2 when the list changed.
    int refused_with(const std::vector<std::string>& lines) {
        const std::string known_before = state.known_words;
        box(R"("HOUSE" F1)", "", 1);
        for (const std::string& line : lines)
            if (screen().find(line) == std::string::npos) return 1;
        return state.known_words == known_before ? 0 : 2;
    }
};

const std::vector<std::string> NOT_READ = {"The user word list was not changed:", "USERWORD.DAT could not be read."};

// A folder under the name, or a link to one, is never taken for an empty list and replaced.
TEST_F(UserWordRefusalTest, AFolderUnderTheNameOrALinkToOneIsRefused) {
    state.known_words = test::COMMON_WORDS + "APPLE.";
    std::filesystem::create_directory(dir() / "FOLDER");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(dir() / "USERWORD.DAT"); }},
        {"a link to a folder", [&] { std::filesystem::create_directory_symlink("FOLDER", dir() / "USERWORD.DAT"); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir() / "USERWORD.DAT");
        c.make();
        const UnderTheName before = under_the_name();
        std::vector<std::string> lines = NOT_READ;
        lines.push_back("Path/File access error.");
        EXPECT_EQ(refused_with(lines), 0) << c.what << "\n" << screen();
        EXPECT_TRUE(under_the_name() == before) << c.what;
    }
}

// A file the user may write but not read (or a link to one the user may not read) would lose its
// words if taken for an empty list; one the user may read but not write cannot take the change.
// Both are refused with the cause, and stay as they are. Each case runs as the user nobody.
TEST_F(UserWordRefusalTest, AFileThatCannotBeReadOrWrittenIsRefused) {
    const auto users = test::other_users();
    if (!users) GTEST_SKIP() << test::NEEDS_OTHER_USERS;
    const test::SystemUser daemon = users->owner;
    const test::SystemUser nobody = users->writer;
    state.known_words = test::COMMON_WORDS + "APPLE.";
    const struct {
        const char* what;
        const char* file;  // the file made, USERWORD.DAT or the link's target
        uid_t owner;
        gid_t group;
        mode_t mode;
        std::vector<std::string> lines;
    } cases[] = {
        {"a file of the user's that may be written but not read", "USERWORD.DAT", nobody.uid, nobody.gid, 0200, NOT_READ},
        {"a file of the user's group that may be written but not read", "USERWORD.DAT", daemon.uid, nobody.gid, 0620,
         NOT_READ},
        {"a link to another user's file", "THEIRS.DAT", daemon.uid, daemon.gid, 0600, NOT_READ},
        {"a read-only file", "USERWORD.DAT", nobody.uid, nobody.gid, 0444,
         {"The user word list could not be saved to USERWORD.DAT:"}},
    };
    ::chmod(dir().c_str(), 0777);
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir() / "USERWORD.DAT");
        write_file(c.file, "APPLE.\r\n");
        const std::string path = (dir() / c.file).string();
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (std::string(c.file) != "USERWORD.DAT") std::filesystem::create_symlink(c.file, dir() / "USERWORD.DAT");
        const UnderTheName before = under_the_name();
        std::vector<std::string> lines = c.lines;
        lines.push_back("Permission denied.");
        EXPECT_EQ(test::exit_status_as(nobody, [&] { return refused_with(lines); }), 0) << c.what;
        EXPECT_TRUE(under_the_name() == before) << c.what;
        EXPECT_EQ(read_file(c.file), "APPLE.\r\n") << c.what;
        std::filesystem::remove(dir() / c.file);
    }
    ::chmod(dir().c_str(), 0755);
}

TEST_F(DictionaryBoxTest, EmptyWordFilesFindNothingAndShowNothing) {
    write_file("WORDS10.DAT", "");
    write_file("WORDS20.DAT", "");
    open_word_files();
    EXPECT_FALSE(box(R"("CAT" TAB TAB)", "", 1));
    for (int r = 16; r <= 23; ++r) {
        EXPECT_EQ(cols(r, 31, 20), std::string(20, ' '));
        EXPECT_EQ(cols(r, 55, 20), std::string(20, ' '));
    }
    EXPECT_EQ(cols(25, 42, 21), "╡Word list Version 0╞");
}

}  // namespace
}  // namespace lm
