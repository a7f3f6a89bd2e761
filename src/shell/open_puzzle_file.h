// From the welcome screen to the word-list editor: the puzzle files of the working directory
// listed, one chosen or a new one created, opened as file 1 for the rest of the run, a puzzle of
// it chosen or started, and the editor started on its first line.
#pragma once

#include <string>

#include "puzzle/program_state.h"
#include "shell/word_list_editor.h"

namespace lm {

// Lists the puzzle files and lets the user choose one or create one (with none, the new-file
// dialog opens at once and cancelling it ends the program); then opens it and reads what its
// puzzles share.
void choose_and_open_puzzle_file(ProgramState& state);
// Loads the puzzle chosen in current_puzzle (or starts it). One that cannot be read whole leaves
// the entries in memory as they were, and the user may read it again; false when the user gave
// up on it (the question names that way out as `otherwise`).
bool load_chosen_puzzle(ProgramState& state, const std::string& otherwise);
// Draws the word-list screen, lets the user choose a puzzle of the open file or start a new one,
// loads its entries and shows the function-key legend and the first page.
void choose_first_puzzle(ProgramState& state);
// Both, then the word-list editor from its first line. Never returns: the exit menu restarts or
// ends the program.
[[noreturn]] void choose_puzzle_file_and_edit(ProgramState& state, const EditorObserver& observer = {});

}  // namespace lm
