// The field editor: every screen types text and moves highlights through it.
//
// All settings and all state between calls live in state.field_editor_params (the FEP_ slots of
// shared_state.h); the editor keeps nothing else from one call to the next. The calling protocol:
//   1. set the field's slots (set_up_field does it for the usual cases) and load a key table
//      (load_key_table, or edit_field with "J", "I" or "JU"); a screen that loads none keeps the
//      table loaded last;
//   2. call edit_field with an empty command again and again; each call returns the key that ended
//      editing, and FEP_MOVE_VERTICAL / FEP_MOVE_HORIZONTAL tell an arrow move;
//   3. when the screen leaves the field, call with "END" (finish_field): the field is shown in the
//      colours that were under it, and a number field takes its formatted value.
#pragma once

#include <cstdint>
#include <string>

#include "kit/key_codes.h"
#include "kit/shared_state.h"

namespace lm {

inline const std::string EDIT_CMD_FINISH = "END";
inline const std::string EDIT_CMD_JUMP_KEYS = "J";
inline const std::string EDIT_CMD_TEXT_KEYS = "I";
inline const std::string EDIT_CMD_LINE_KEYS = "JU";
// Edits: any text but the four above does, the empty text or the key string of the last call.
inline const std::string EDIT_CMD_CONTINUE;

// Edits one field at (row, column) under the slots of state.field_editor_params.
// command: "END", "J", "I", "JU", or anything else (the empty text) to edit; an editing call
// leaves in it the key string of the key that ended editing, so calling again with it goes on
// editing the same field. key: the code of that key (written by editing calls only).
// picture: empty for a text field; otherwise the field is a number field printed with it.
void edit_field(SharedState& state, std::string& command, int16_t& key, int column, int row,
                std::string& text, const std::string& picture);

// ---- helpers for the calling protocol ---------------------------------------------------------

enum class KeyTable {
    Jump,  // "J": all four arrows end editing with a move; F11/F12 move between lines
    Text,  // "I": all four arrows move inside the field; none ends editing
    Line,  // "JU": Left and Right move inside the field; Up and Down end editing
};

// What a screen sets before a field.
struct FieldSetup {
    int length = 0;           // FEP_MAX_LENGTH
    int foreground = 0;       // FEP_FOREGROUND (black on grey is forced in black and white)
    int background = 3;       // FEP_BACKGROUND
    bool typing = true;       // FEP_TYPING: false for a navigation-only list
    bool upper_case = false;  // FEP_UPPER_CASE
    int lines = 1;            // FEP_LINES
    int line_width = 0;       // FEP_LINE_WIDTH; 0 means the whole length on one line
};

// Sets the slots a screen sets before a field. It does not touch FEP_ACTIVE: a field that is
// still active goes on where it was until it is finished.
void set_up_field(SharedState& state, const FieldSetup& setup);
// Loads one of the three key tables (same as calling edit_field with "J", "I" or "JU").
void load_key_table(SharedState& state, KeyTable table);
// Finishes the field (same as calling edit_field with "END").
void finish_field(SharedState& state, int column, int row, std::string& text,
                  const std::string& picture = {});

}  // namespace lm
