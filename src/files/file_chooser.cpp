/*
 * Draws the puzzle-file names in columns of sixteen and moves a highlight over them with the field
 * editor in its non-typing mode. The highlight's place lives only in state.edit_col and
 * state.edit_row. Each round highlighted_index turns that place back into a list index,
 * run_highlight edits the name found there, and move_highlight changes the place from the editor's
 * move flags. choose_file repeats this until ENTER, TAB or ESC.
 */
#include "files/file_chooser.h"

#include <algorithm>

#include "console/console.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "puzzle/quit_program.h"

namespace lm {
namespace {

constexpr size_t NAME_WIDTH = 8;
constexpr int NAMES_PER_COLUMN = 16;
constexpr int FIRST_ROW = 8;
constexpr int LAST_ROW = FIRST_ROW + NAMES_PER_COLUMN - 1;
constexpr int FIRST_COLUMN = 3;
constexpr int COLUMN_STEP = 9;
constexpr int GREY_SCREEN = 7;

int entry_row(int index) { return FIRST_ROW + index % NAMES_PER_COLUMN; }
// Index 17 lands at row 9, column 12: the second row of the second column.
int entry_column(int index) { return FIRST_COLUMN + COLUMN_STEP * (index / NAMES_PER_COLUMN); }

int highlighted_index(const ProgramState& state) {
    // Undoes entry_row and entry_column: column 12, row 9 gives (12 - 3) / 9 * 16 + 9 - 8 = 17.
    double index = static_cast<double>(state.edit_col - FIRST_COLUMN) / COLUMN_STEP * NAMES_PER_COLUMN +
                   state.edit_row - FIRST_ROW;
    return to_int16(index);
}

void draw_chooser_screen(const ProgramState& state, std::vector<std::string>& names, int shown) {
    use_colors(state, 0, 7);
    screen_cls();
    draw_framed_panel(state, 5, 1, 71, 5, 5);
    screen_locate(2, 15);
    screen_print("Use arrow keys to choose file, then press [ENTER].");
    screen_locate(3, 25);
    screen_print("Press [TAB] to start new file");
    screen_locate(4, 18);
    screen_print("Press [F1] for help.    Press [ESC] to quit.");
    draw_framed_panel(state, 1, 7, 79, 18, 1);
    for (int i = 0; i < shown; ++i) {
        std::string& name = names[static_cast<size_t>(i)];
        // The cut is made in the caller's vector, so the list keeps the shortened names after the
        // call.
        if (name.size() > NAME_WIDTH) name.resize(NAME_WIDTH);
        screen_locate(entry_row(i), entry_column(i));
        screen_print(name);
    }
}

void set_up_highlight(ProgramState& state) {
    // With typing off the keys cannot change the name; the field only shows the highlighted entry
    // in colours 15 on 3.
    set_up_field(state, FieldSetup{.length = static_cast<int>(NAME_WIDTH), .foreground = 15, .background = 3,
                                   .typing = false, .upper_case = false, .lines = 1,
                                   .line_width = static_cast<int>(NAME_WIDTH)});
    load_key_table(state, KeyTable::Jump);
}

// Edits the highlighted entry until an arrow (or ENTER) asks for a move, or ESC or TAB. The field
// is handed a copy of the name, so no key can change the name that is then opened.
int16_t run_highlight(ProgramState& state, const std::string& name) {
    int16_t key = 0;
    std::string field;
    for (;;) {
        std::string command = "S";
        field = name;
        edit_field(state, command, key, state.edit_col, state.edit_row, field, "");
        // F1 neither moves nor ends, so after the help screen the same entry is edited again.
        if (key == KEY_F1) show_help(state, GREY_SCREEN);
        const bool move_requested = state.fep(FEP_MOVE_VERTICAL) != 0 || state.fep(FEP_MOVE_HORIZONTAL) != 0;
        if (move_requested || key == KEY_ESC || key == KEY_TAB) break;
    }
    // finish_field is handed the unchanged name, so whatever the editor did to its copy never
    // shows.
    field = name;
    finish_field(state, state.edit_col, state.edit_row, field);
    return key;
}

void move_highlight(ProgramState& state, int index, int last_index) {
    const int vertical = state.fep(FEP_MOVE_VERTICAL);
    const int horizontal = state.fep(FEP_MOVE_HORIZONTAL);
    // Up from row 8 wraps to row 23 of the column to the left; index > 0 keeps the highlight on
    // the first entry.
    if (vertical < 0 && index > 0) {
        if (--state.edit_row < FIRST_ROW) {
            state.edit_row = LAST_ROW;
            state.edit_col -= COLUMN_STEP;
        }
    } else if (vertical > 0 && index < last_index) {
        if (++state.edit_row > LAST_ROW) {
            state.edit_row = FIRST_ROW;
            state.edit_col += COLUMN_STEP;
        }
    } else if (horizontal < 0 && index >= NAMES_PER_COLUMN) {
        state.edit_col -= COLUMN_STEP;
    } else if (horizontal > 0 && index + NAMES_PER_COLUMN <= last_index) {
        state.edit_col += COLUMN_STEP;
    }
}

}  // namespace

void choose_file(ProgramState& state, std::string& chosen, std::vector<std::string>& names,
                 int16_t& key, const int16_t& count, int16_t& last_index) {
    last_index = static_cast<int16_t>(count - 1);
    // A count beyond the list never takes the chooser past it.
    const int shown = std::clamp<int>(count, 0, static_cast<int>(names.size()));
    draw_chooser_screen(state, names, shown);
    if (shown == 0) {
        key = KEY_TAB;
        return;
    }
    const int last = shown - 1;

    set_up_highlight(state);
    state.edit_row = FIRST_ROW;
    state.edit_col = FIRST_COLUMN;
    for (;;) {
        // The clamp keeps a place outside the list from indexing past it.
        const int index = std::clamp(highlighted_index(state), 0, last);
        chosen = files::pad_blanks(names[static_cast<size_t>(index)], NAME_WIDTH);
        const int16_t pressed = run_highlight(state, chosen);
        // The move is made before the key is checked, so after ENTER the highlight may already
        // stand elsewhere while chosen still holds the name it left.
        move_highlight(state, index, last);
        if (pressed == KEY_ESC) quit_program(state);
        if (pressed == KEY_ENTER || pressed == KEY_TAB) {
            // ENTER has moved the highlight on; the entry there is shown as it stands.
            std::string there = names[static_cast<size_t>(std::clamp(highlighted_index(state), 0, last))];
            finish_field(state, state.edit_col, state.edit_row, there);
            key = pressed;
            return;
        }
    }
}

}  // namespace lm
