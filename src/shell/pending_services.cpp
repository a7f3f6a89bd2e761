#include "shell/pending_services.h"

namespace lm {

// A temporary body: the spell-check menu belongs to the dictionary subsystem, not written yet.
EditorStep open_spell_check_menu(ProgramState&) { return EditorStep::ResumeField; }

}  // namespace lm
