// F2 of the word-list editor: the spell-check menu in the message area, the opening of the word
// files with the known words, and the walks over the entries.
#pragma once

#include "puzzle/program_state.h"
#include "shell/word_list_editor.h"

namespace lm {

EditorStep open_spell_check_menu(ProgramState& state);

// Opens "WORDS10.DAT" and "WORDS20.DAT" as files 4 and 5 and builds known_words from the common
// words and "USERWORD.DAT", unless they are open already. When either word file is missing it
// says so in the message area and waits for a key; dictionary_open then stays 0.
void open_word_files(ProgramState& state);

}  // namespace lm
