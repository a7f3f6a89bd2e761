#include "shell/word_list_editor.h"

#include <algorithm>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/key_codes.h"
#include "shell/editor_commands.h"
#include "shell/spell_check_menu.h"
#include "shell/swap_words.h"
#include "puzzle/word_list_screen.h"

namespace lm {

namespace {

constexpr int LAST_PAGE = WORD_PAGES - 1;
constexpr int LAST_ROW = FIRST_WORD_ROW + WORDS_PER_PAGE - 1;

int page_of_line(int line) { return (line - 1) / WORDS_PER_PAGE; }

// ---- the steps of the loop ----

void first_entry(ProgramState& state) {
    state.edit_row = FIRST_WORD_ROW;
    state.edit_col = HIDDEN_WORD_COLUMN;
    state.word_column = WORD_COLUMN_HIDDEN;
    state.word_line = 1;
}

// Every word-list field is a one-line text field, black on cyan, with Left and Right inside it and
// Up and Down ending it.
void set_up_field(ProgramState& state) {
    state.edit_format.clear();
    state.fep(FEP_TYPING) = 1;
    state.fep(FEP_LINES) = 1;
    state.edit_command = EDIT_CMD_LINE_KEYS;
    state.fep(FEP_BACKGROUND) = 3;
    state.fep(FEP_FOREGROUND) = 0;
    state.fep(FEP_LINE_WIDTH) =
        static_cast<int16_t>(state.edit_col == HIDDEN_WORD_COLUMN ? HIDDEN_WORD_WIDTH : CLUE_WIDTH);
    edit_field(state, state.edit_command, state.editor_key, state.edit_col, state.edit_row, state.edit_text,
               state.edit_format);
}

void load_field(ProgramState& state) {
    state.fep(FEP_MAX_LENGTH) = state.fep(FEP_LINE_WIDTH);
    state.edit_command.clear();
    state.edit_text = state.word_list[state.word_line][state.word_column];
    state.field_before_edit = state.edit_text;
}

// From here until store_field the text typed lives in edit_text only: while the field editor runs,
// and while a screen opened over the active field (help, the spell-check menu) waits for a key. A
// way out taken meanwhile (a request to end from outside) stores it first.
void resume_field(ProgramState& state) {
    screen_view_print(1, 25);
    state.word_field_active = true;
    edit_field(state, state.edit_command, state.editor_key, state.edit_col, state.edit_row, state.edit_text,
               state.edit_format);
}

// ---- moves: each stores the field first and ends at LoadField ----

void go_to_column(ProgramState& state, int word_column) {
    state.word_column = static_cast<int16_t>(word_column);
    state.edit_col = static_cast<int16_t>(word_field_col(word_column));
    state.fep(FEP_LINE_WIDTH) = static_cast<int16_t>(word_field_width(word_column));
}

void show_page(ProgramState& state, int page) {
    state.word_page = static_cast<int16_t>(page);
    show_word_page(state, page, state.word_list);
}

// One line down; a line on the next page shows that page with the cursor on its first row.
void line_down(ProgramState& state) {
    ++state.word_line;
    if (page_of_line(state.word_line) == state.word_page) {
        ++state.edit_row;
    } else {
        show_page(state, state.word_page + 1);
        state.edit_row = FIRST_WORD_ROW;
    }
}

void line_up(ProgramState& state) {
    --state.word_line;
    if (page_of_line(state.word_line) == state.word_page) {
        --state.edit_row;
    } else {
        show_page(state, state.word_page - 1);
        state.edit_row = LAST_ROW;
    }
}

// ENTER goes from the hidden word to its clue, and from a clue to the next line's hidden word;
// the last line's clue goes back to its own hidden word.
void enter_move(ProgramState& state) {
    if (state.word_column == WORD_COLUMN_HIDDEN) {
        go_to_column(state, WORD_COLUMN_CLUE);
        state.fep(FEP_UPPER_CASE) = 0;
        return;
    }
    go_to_column(state, WORD_COLUMN_HIDDEN);
    if (state.word_line < MAX_WORDS) line_down(state);
}

void page_move(ProgramState& state, int pages) {
    show_page(state, state.word_page + pages);
    state.word_line = static_cast<int16_t>(state.word_line + pages * WORDS_PER_PAGE);
}

EditorStep stored_then(ProgramState& state, void (*move)(ProgramState&)) {
    store_field(state);
    move(state);
    return EditorStep::LoadField;
}

// TAB switches the legend while the field stays active; the field editor goes on in its colours.
EditorStep switch_legend(ProgramState& state) {
    toggle_legend(state);
    set_field_colors(state);
    return EditorStep::ResumeField;
}

// The key that ended the field editor, to the move or command it stands for. A key that stands
// for nothing, or a move that cannot be made, resumes the field as it was.
EditorStep dispatch_key(ProgramState& state) {
    switch (state.editor_key) {
        case KEY_TAB: return switch_legend(state);
        case KEY_ENTER: return stored_then(state, enter_move);
        case KEY_ESC: return exit_menu_command(state);
        case KEY_F1: return help_command(state);
        case KEY_F2: return open_spell_check_menu(state);
        case KEY_F3: return swap_hidden_words_and_clues(state);
        case KEY_F4: return another_puzzle_command(state);
        case KEY_F5: return options_command(state);
        case KEY_F6: return print_word_list_command(state);
        case KEY_F7:
        case KEY_F8: return name_command(state);
        case KEY_F9: return erase_field_command(state);
        case KEY_F10: return restore_field_command(state);
        case KEY_UP:
            if (state.word_line > 1) return stored_then(state, line_up);
            break;
        case KEY_PGUP:
            if (state.word_page > 0) return stored_then(state, [](ProgramState& s) { page_move(s, -1); });
            break;
        case KEY_DOWN:
            if (state.word_line <= MAX_WORDS - 1) return stored_then(state, line_down);
            break;
        case KEY_PGDN:
            if (state.word_page <= LAST_PAGE - 1) return stored_then(state, [](ProgramState& s) { page_move(s, 1); });
            break;
        case KEY_ALT_F1: return clear_puzzle_command(state);
        case KEY_CTRL_F5: return old_file_command(state);
        case KEY_F11:
        case KEY_CTRL_F1: return insert_picked_word_command(state, false);
        case KEY_F12:
        case KEY_CTRL_F2: return insert_picked_word_command(state, true);
        default: break;
    }
    return EditorStep::ResumeField;
}

}  // namespace

int word_field_width(int word_column) { return word_column == WORD_COLUMN_HIDDEN ? HIDDEN_WORD_WIDTH : CLUE_WIDTH; }

int word_field_col(int word_column) { return word_column == WORD_COLUMN_HIDDEN ? HIDDEN_WORD_COLUMN : CLUE_COLUMN; }

void store_field(ProgramState& state) {
    state.edit_command = EDIT_CMD_FINISH;
    edit_field(state, state.edit_command, state.editor_key, state.edit_col, state.edit_row, state.edit_text,
               state.edit_format);
    state.word_list[state.word_line][state.word_column] = state.edit_text;
    state.word_field_active = false;
}

void toggle_legend(ProgramState& state) {
    clear_message_area(state);
    if (state.legend_shown == 1) {
        show_wp_keys(state);
        state.legend_shown = 0;
    } else {
        show_editor_keys(state);
        state.legend_shown = 1;
    }
}

void redraw_legend(ProgramState& state) {
    clear_message_area(state);
    if (state.legend_shown == 0)
        show_wp_keys(state);
    else
        show_editor_keys(state);
}

void save_edit_state(ProgramState& state) {
    std::copy(state.field_editor_params.begin() + 1, state.field_editor_params.end(),
              state.saved_field_editor_params.begin() + 1);
    state.saved_edit_col = state.edit_col;
    state.saved_edit_row = state.edit_row;
}

void restore_edit_state(ProgramState& state) {
    std::copy(state.saved_field_editor_params.begin() + 1, state.saved_field_editor_params.end(),
              state.field_editor_params.begin() + 1);
    state.edit_col = state.saved_edit_col;
    state.edit_row = state.saved_edit_row;
}

void run_word_list_editor(ProgramState& state, EditorStep first, const EditorObserver& observer) {
    EditorStep step = first;
    for (;;) {
        switch (step) {
            case EditorStep::FirstEntry:
                first_entry(state);
                [[fallthrough]];
            case EditorStep::SetUpField:
                set_up_field(state);
                [[fallthrough]];
            case EditorStep::LoadField:
                load_field(state);
                [[fallthrough]];
            case EditorStep::ResumeField:
                if (observer) observer(state);
                resume_field(state);
        }
        state.puzzle_file_trouble_told = false;  // each command tells of a failing puzzle file once
        step = dispatch_key(state);
    }
}

}  // namespace lm
