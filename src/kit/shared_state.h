// The cells that the screens of every subsystem read and write directly (the field editor's
// slots, the colour switch, the hand-over cells), and the text table's read position. The shell
// owns the one instance, as part of its ProgramState, and hands it down by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/text_table.h"

namespace lm {

// Slots of field_editor_params.
enum FieldEditorSlot : int {
    FEP_TYPING = 4,
    FEP_LINES = 5,
    FEP_MAX_LENGTH = 6,
    FEP_LINE_WIDTH = 7,
    FEP_MOVE_VERTICAL = 8,
    FEP_MOVE_HORIZONTAL = 9,
    FEP_KEEP_CURSOR = 10,
    FEP_BACKGROUND = 11,
    FEP_FOREGROUND = 12,
    FEP_SAVED_BACKGROUND = 13,
    FEP_SAVED_FOREGROUND = 14,
    FEP_KEY_LEFT = 15,
    FEP_KEY_RIGHT = 16,
    FEP_KEY_LINE_UP = 17,
    FEP_KEY_LINE_DOWN = 18,
    FEP_KEY_EXIT_UP = 19,
    FEP_KEY_EXIT_DOWN = 20,
    FEP_KEY_EXIT_LEFT = 21,
    FEP_KEY_EXIT_RIGHT = 22,
    FEP_ACTIVE = 23,
    FEP_CURSOR_ROW = 24,
    FEP_CURSOR_COL = 25,
    FEP_UPPER_CASE = 26,
    FEP_CURSOR_POS = 27,
};
constexpr int FIELD_EDITOR_SLOTS = 31;
using FieldEditorParams = std::array<int16_t, FIELD_EDITOR_SLOTS>;

struct SharedState {
    int16_t color_display = 0;
    FieldEditorParams field_editor_params{};
    int16_t edit_col = 0;
    int16_t edit_row = 0;
    int16_t menu_exit_key = 0;
    int16_t disk_error_choice = 0;
    std::string picked_word;
    std::string drive_prefix;
    int16_t full_screen = 0;
    int16_t mouse_hidden = 0;
    TextTableReader text_table;
    // Set while the known words hold only the beginning of a user word file longer than the
    // program holds: the spell check still knows those words, but the list may not be changed,
    // since saving it would drop the rest of the file.
    bool user_word_list_partial = false;

    int16_t& fep(int slot) { return field_editor_params[slot]; }
};

}  // namespace lm
