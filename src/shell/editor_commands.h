// The commands of the word-list editor, one per key that ended the field editor. Each runs its
// steps, writes to the puzzle file where leaving or changing the puzzle calls for it, and returns
// the step of the editor loop at which editing goes on.
#pragma once

#include "puzzle/program_state.h"
#include "shell/word_list_editor.h"

namespace lm {

// ESC: the exit menu. 1 saves the entries and restarts the program, 3 saves them and quits; 2
// resumes the same field. Only 1, 2 and 3 are taken.
EditorStep exit_menu_command(ProgramState& state);
// F1: help over the screen; the field stays active.
EditorStep help_command(ProgramState& state);
// F4: another puzzle of the file, the entries of the one being left saved first.
EditorStep another_puzzle_command(ProgramState& state);
// F5: the options menu and, when asked for there, making the puzzle; the grid size, the settings
// and the instruction sets are written back.
EditorStep options_command(ProgramState& state);
// F6: printing the word and clue list.
EditorStep print_word_list_command(ProgramState& state);
// F7 and F8 (by state.editor_key): the course name and the puzzle name.
EditorStep name_command(ProgramState& state);
// F9: the field blank again; F10: the field as it was when the cursor entered it.
EditorStep erase_field_command(ProgramState& state);
EditorStep restore_field_command(ProgramState& state);
// ALT+F1: after a confirmation with the Delete key, every entry emptied in memory and in the file.
EditorStep clear_puzzle_command(ProgramState& state);
// CTRL+F5: entries loaded from a file of the older version.
EditorStep old_file_command(ProgramState& state);
// F11 and CTRL+F1 (upper_case false), F12 and CTRL+F2 (true): the picked dictionary word and one
// blank inserted at the cursor, the entry cut to the field's width.
EditorStep insert_picked_word_command(ProgramState& state, bool upper_case);

// The entry after inserting word and one blank before character `position` (1-based) of entry,
// cut to width characters.
std::string entry_with_inserted_word(const std::string& entry, const std::string& word, int position, int width);

}  // namespace lm
