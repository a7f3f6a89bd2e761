// Services of other subsystems that the word-list editor calls and that are not written yet. Each
// is one small function here, so that wiring the real service is a change of one body.
#pragma once

#include "puzzle/program_state.h"
#include "shell/word_list_editor.h"

namespace lm {

// F2: the spell-check menu (the dictionary subsystem). Until it exists the key does nothing and
// the field goes on as it was.
EditorStep open_spell_check_menu(ProgramState& state);

}  // namespace lm
