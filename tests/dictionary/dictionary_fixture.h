// A headless console with small word files open as files 4 and 5, as the spell-check menu leaves
// them, for the dictionary box and the spell check of a field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "puzzle/program_state.h"
#include "support/console_fixture.h"
#include "word_fixtures.h"

namespace lm::test {

inline const std::string COMMON_WORDS =
    ".ALL.AND.ANY.ARE.AS.AT.BE.BEEN.BUT.BY.CAN.CAN'T.DO.EVEN.FOR.FROM.HAS.HAVE.IF.IN.INTO.IS.IT.MAKE.MR.NO.NOT.OF."
    "ON.ONLY.OR.SET.SO.TELL.THAT.THE.THEN.THEY.THIS.TO.WAS.WHAT.WHEN.WILL.WITH.YOU.YOUR.";

inline const std::vector<std::string> FIXTURE_WORDS10 = {"CASTLE", "CAT",  "CATCH", "DOG",    "HOUSE",  "JON",
                                                         "SAT",    "STREET", "STRING", "STRONG", "ZEBRA"};
inline const std::vector<std::string> FIXTURE_WORDS20 = {"CATASTROPHES", "STRENGTHENING"};

class DictionaryTest : public ConsoleTest {
protected:
    DictionaryTest() {
        state.color_display = 1;
        write_file("WORDS10.DAT", words10_bytes(FIXTURE_WORDS10));
        write_file("WORDS20.DAT", words20_bytes(FIXTURE_WORDS20));
        open_word_files();
        state.known_words = COMMON_WORDS;
    }

    void open_word_files() {
        file_close(4);
        file_close(5);
        file_open("WORDS10.DAT", FileMode::Random, 4, 10);
        state.words10_field = file_field_add(4, 10);
        file_open("WORDS20.DAT", FileMode::Random, 5, 20);
        state.words20_field = file_field_add(5, 20);
    }

    // A blue screen below the box, as the word-list screen leaves it.
    void blue_screen() {
        screen_color(15, 1);
        screen_cls();
    }

    // Row r from column `col` on, `count` characters.
    std::string cols(int r, int col, int count) const { return text_at(r, col, count); }

    ProgramState state;
};

}  // namespace lm::test
