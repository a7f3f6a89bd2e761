// The word-list editor, the program's hub: one page of 15 lines of the 60-line word list on screen,
// one field (a line's hidden word or clue) edited at a time through the field editor, and the key
// that ended editing dispatched to a move, a command or the legend switch.
#pragma once

#include <functional>

#include "puzzle/program_state.h"

namespace lm {

// The steps of the editor loop at which editing goes on after a key or a command.
enum class EditorStep {
    FirstEntry,   // line 1, hidden word, then SetUpField
    SetUpField,   // the field-editor slots and key table set up again, then LoadField
    LoadField,    // the field taken afresh from word_list, then ResumeField
    ResumeField,  // the field editor called again: an inactive field is activated, an active one goes on
};

// Called each time the editor is about to hand the field to the field editor (tests watch the
// editor's position through it).
using EditorObserver = std::function<void(const ProgramState&)>;

// Runs the editor from `first` on. It never returns by itself: the exit menu restarts or ends the
// program.
[[noreturn]] void run_word_list_editor(ProgramState& state, EditorStep first = EditorStep::FirstEntry,
                                       const EditorObserver& observer = {});

// ---- subroutines shared with the commands ----

// Finishes the active field (shown again in the colours under it) and stores its text, padded to
// the field's width, into the word list.
void store_field(ProgramState& state);
// Switches between the function-key legend and the editing-key legend.
void toggle_legend(ProgramState& state);
// Clears the message area and draws the legend that is meant to be shown.
void redraw_legend(ProgramState& state);
// Keeps and puts back the field-editor slots 1 to 30, edit_col and edit_row around another screen.
void save_edit_state(ProgramState& state);
void restore_edit_state(ProgramState& state);

// The field width of a word-list column and the screen column of its field.
int word_field_width(int word_column);
int word_field_col(int word_column);

}  // namespace lm
