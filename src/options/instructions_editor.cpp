/*
 * Runs the instructions editor. edit_instructions draws the screen on page 1, loads the current
 * instructions into a five-line field, and loops on the key that ends each edit_text call. ESC
 * stores the text as the current set and shows page 0 again. F1 restores the text the editor
 * opened with, F2 blanks it, F3 and F4 open a chooser of the saved sets to load or save, and F5
 * shows the text wrapped. The chooser and the view close the field with finish_text, so
 * set_up_text_field reopens it after each of them.
 */
#include "options/instructions_editor.h"

#include <string>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/field_editor.h"
#include "kit/printer_setup_text.h"
#include "kit/screen_text.h"

namespace lm {
namespace {

constexpr int MAIN_PAGE = 0;
constexpr int EDITOR_PAGE = 1;
constexpr int FIELD_ROW = 4;
constexpr int FIELD_COLUMN = 5;
constexpr int FIELD_LINES = 5;
constexpr int FIELD_LINE_WIDTH = 70;
constexpr int PANEL_FIRST_ROW = 13;
constexpr int PANEL_LAST_ROW = 24;
constexpr int PANEL_COLUMN = 3;
constexpr int PANEL_WIDTH = 75;
constexpr int PROMPT_ROW = 11;
constexpr int CHOSEN_SET_COLUMN = 43;
// Each saved set is shown as two lines of 72: characters 1–72 and 73–144.
constexpr int SET_LINE_LENGTH = 72;
constexpr int WRAPPED_FIRST_ROW = 15;
constexpr int WRAPPED_COLUMN = 4;

const std::string TITLE = " Instructions printed at the top of the puzzle.";
const std::string LOAD_MODE = "Load";
const std::string SAVE_MODE = "Save";

struct LegendLine {
    int row;
    int col;
    std::string text;
};

// Rows 13–24 of the lower panel. The last two entries print arrow glyphs into the blank after
// "CTRL/" on rows 15 and 16, so they must come after those lines.
const LegendLine LEGEND[] = {
    {13, 9, std::string("Arrow keys move cursor.         ") + SINGLE_VERTICAL + "         FUNCTION KEYS"},
    {14, 3, std::string("ENTER/RETURN = Change field.          ") + SINGLE_VERTICAL + "ESC = Return."},
    {15, 9, std::string("CTRL/  = Next word.             ") + SINGLE_VERTICAL},
    {16, 9, std::string("CTRL/  = Previous word.         ") + SINGLE_VERTICAL},
    {17, 11, std::string("HOME = Beginning of text.     ") + SINGLE_VERTICAL},
    {18, 12, std::string("END = End of text.           ") + SINGLE_VERTICAL_RIGHT + std::string(36, SINGLE_HORIZONTAL)},
    {19, 6, std::string("BACKSPACE = Remove before cursor.  ") + SINGLE_VERTICAL + "F1 = Restore text."},
    {20, 9, std::string("DELETE = Remove letter at cursor") + SINGLE_VERTICAL + "F2 = Erase text."},
    {21, 9, std::string("INSERT = Enter new text at      ") + SINGLE_VERTICAL + "F3 = Load instructions from disk."},
    {22, 18, std::string("cursor. Cancel 'insert'") + SINGLE_VERTICAL + "F4 = Save instructions to disk."},
    {23, 18, std::string("by pressing INSERT     ") + SINGLE_VERTICAL + "F5 = Format / display instructions."},
    {24, 18, std::string("again or arrow keys.   ") + SINGLE_VERTICAL},
    {15, 14, std::string(1, RIGHT_ARROW)},
    {16, 14, std::string(1, LEFT_ARROW)},
};

// One run of the editor.
struct InstructionsEditor {
    // text is what is being edited; entry_text is the text at opening, for F1; chosen_set 0 means
    // no set; chooser_key is the last key the chooser read.
    ProgramState& state;
    InstructionSets& sets;
    std::string text;
    std::string entry_text;
    std::string chooser_mode;
    int chosen_set = 0;
    std::string chooser_key;
};

// substr from 0 returns a shorter text whole.
std::string first_characters(const std::string& text, int count) { return text.substr(0, static_cast<size_t>(count)); }

std::string characters(const std::string& text, int from, int count) {
    // from is 1-based. A start past the end, or from 0 (which wraps as size_t), gives an empty
    // string instead of letting substr throw.
    return static_cast<size_t>(from - 1) < text.size() ? text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count))
                                                       : std::string();
}

void use_panel_colours(const SharedState& state) { use_colors(state, 15, 5); }

void clear_instructions_panel(const SharedState& state) {
    use_panel_colours(state);
    for (int row = PANEL_FIRST_ROW; row <= PANEL_LAST_ROW; ++row) print_at(row, PANEL_COLUMN, std::string(PANEL_WIDTH, ' '));
}

void show_instruction_keys(const SharedState& state) {
    clear_instructions_panel(state);
    for (const LegendLine& line : LEGEND) print_at(line.row, line.col, line.text);
}

void draw_editor_screen(const SharedState& state) {
    // Draws on page 1 while page 0 stays visible, then shows page 1 once it is complete.
    screen_mode(EDITOR_PAGE, MAIN_PAGE);
    screen_view_print();
    use_colors(state, 15, 7);
    screen_cls();
    if (in_color(state)) {
        draw_shadow_panel(3, 2, 48, 1, 4);
        screen_color(15);
    }
    print_at(2, 3, TITLE);
    draw_framed_panel(state, 3, 3, 74, 7, 1);
    if (in_color(state))
        draw_shadow_panel(3, 12, 75, 13, 5);
    else
        draw_double_box(1, 12, 78, 14);
    show_instruction_keys(state);
    screen_mode(EDITOR_PAGE, EDITOR_PAGE);
}

// Step A: the text field's place and slots; it opens afresh at the next editing call.
void set_up_text_field(InstructionsEditor& editor) {
    // Five lines of 70 hold exactly INSTRUCTIONS_MAX_CHARS (350).
    editor.state.edit_row = FIELD_ROW;
    editor.state.edit_col = FIELD_COLUMN;
    set_up_field(editor.state, {.length = INSTRUCTIONS_MAX_CHARS,
                                .foreground = 15,
                                .background = 1,
                                .lines = FIELD_LINES,
                                .line_width = FIELD_LINE_WIDTH});
    editor.state.fep(FEP_ACTIVE) = 0;
}

// The field is run twice, first with the text-keys command and then with no command. The key left
// by the second call is the one edit_instructions acts on.
int edit_text(InstructionsEditor& editor) {
    std::string command = EDIT_CMD_TEXT_KEYS;
    int16_t key = 0;
    edit_field(editor.state, command, key, FIELD_COLUMN, FIELD_ROW, editor.text, {});
    command.clear();
    edit_field(editor.state, command, key, FIELD_COLUMN, FIELD_ROW, editor.text, {});
    return key;
}

void finish_text(InstructionsEditor& editor) { finish_field(editor.state, FIELD_COLUMN, FIELD_ROW, editor.text); }

// ---- the set chooser ----

void show_saved_sets(InstructionsEditor& editor) {
    for (int i = 1; i <= INSTRUCTION_SET_COUNT; ++i) {
        const std::string& set = editor.sets[static_cast<size_t>(i)];
        // Set i takes rows 2i+11 and 2i+12, so sets 1 to 6 fill rows 13 to 24.
        print_at(2 * i + 11, 3, std::to_string(i) + "." + DOUBLE_VERTICAL + first_characters(set, SET_LINE_LENGTH));
        print_at(2 * i + 12, 5, DOUBLE_VERTICAL + characters(set, SET_LINE_LENGTH + 1, SET_LINE_LENGTH));
    }
}

void show_chosen_set(const InstructionsEditor& editor) {
    screen_locate(std::nullopt, std::nullopt, false);
    // The cursor is hidden while the number is printed, then placed on it.
    print_at(PROMPT_ROW, CHOSEN_SET_COLUMN, std::to_string(editor.chosen_set));
    screen_locate(PROMPT_ROW, CHOSEN_SET_COLUMN, true);
}

// Saving over a set asks first; "N" withdraws the choice. Only Y or N answers: ESC here is no way
// out of the question.
void confirm_save(InstructionsEditor& editor) {
    screen_locate(std::nullopt, std::nullopt, false);
    print_at(PROMPT_ROW, 10,
             "This will erase the current instruction " + std::to_string(editor.chosen_set) +
                 ". Are you sure?  Y-N");
    sound_alert();
    // A No sets chosen_set to 0, so set_was_chosen fails and nothing is saved.
    if (!wait_for_yes_or_no(OnEscape::Ignore)) editor.chosen_set = 0;
}

void close_chooser(const InstructionsEditor& editor) {
    // Blanks the rows the chooser drew on, in the screen's own colours, then brings the key legend
    // back.
    if (in_color(editor.state)) {
        // The prompt panel, its shadow and the top row of the lower panel go with it.
        screen_color(15, 7);
        print_at(PROMPT_ROW, 1, std::string(80, ' '));
        print_at(PROMPT_ROW + 1, 1, std::string(80, ' '));
    } else {
        screen_color(7, 0);
        print_at(PROMPT_ROW, 1, std::string(80, ' '));
    }
    screen_locate(std::nullopt, std::nullopt, false);
    show_instruction_keys(editor.state);
}

// A digit 1 to 6 chooses that set, "0" withdraws the choice; ENTER or ESC ends the chooser.
void choose_instruction_set(InstructionsEditor& editor) {
    clear_instructions_panel(editor.state);
    show_saved_sets(editor);
    if (in_color(editor.state)) {
        draw_shadow_panel(9, PROMPT_ROW, 63, 1, 4);
        screen_color(15);
    }
    print_at(PROMPT_ROW, 22, editor.chooser_mode + " instruction set    ESC = Quit.");
    editor.chosen_set = 0;
    // In save mode, three alerts warn before a set can be overwritten.
    if (editor.chooser_mode == SAVE_MODE)
        for (int i = 0; i < 3; ++i) sound_alert();
    show_chosen_set(editor);
    for (;;) {
        editor.chooser_key = key_wait();
        // Only a single character from '0' to '6' changes the choice; any other key leaves it.
        // ENTER with chosen_set 0 ends the chooser with nothing chosen.
        const bool digit = editor.chooser_key.size() == 1 && editor.chooser_key[0] >= '0' && editor.chooser_key[0] <= '6';
        if (digit) editor.chosen_set = editor.chooser_key[0] - '0';
        show_chosen_set(editor);
        // The question comes only on ENTER with a set chosen. The key is still ENTER afterwards,
        // so the chooser ends either way.
        if (editor.chosen_set > 0 && editor.chooser_key == ENTER_KEY && editor.chooser_mode == SAVE_MODE)
            confirm_save(editor);
        if (editor.chooser_key == ENTER_KEY || editor.chooser_key == ESC_KEY) break;
    }
    close_chooser(editor);
}

// ESC ends the chooser with no choice, even after a digit was typed.
bool set_was_chosen(const InstructionsEditor& editor) { return editor.chosen_set > 0 && editor.chooser_key != ESC_KEY; }

void load_set(InstructionsEditor& editor) {
    editor.chooser_mode = LOAD_MODE;
    choose_instruction_set(editor);
    finish_text(editor);
    if (!set_was_chosen(editor)) return;
    // The field was finished above, so the loaded set replaces the text as a whole.
    editor.text = first_characters(editor.sets[static_cast<size_t>(editor.chosen_set)], INSTRUCTIONS_MAX_CHARS);
    editor.sets[CURRENT_INSTRUCTION_SET] = editor.text;
}

void save_set(InstructionsEditor& editor) {
    editor.chooser_mode = SAVE_MODE;
    choose_instruction_set(editor);
    finish_text(editor);
    // The whole text is stored, trailing blanks included.
    if (set_was_chosen(editor)) editor.sets[static_cast<size_t>(editor.chosen_set)] = editor.text;
}

// ---- the formatted view ----

// The text as the puzzle maker will print it: "INSTRUCTIONS: " and the text, broken at blanks into
// at most seven lines.
void show_formatted_view(InstructionsEditor& editor) {
    // Closing the field first makes text hold the latest typing before the five raw lines are
    // shown again in other colours.
    finish_text(editor);
    if (in_color(editor.state)) screen_color(7, 1);
    for (int i = 0; i < FIELD_LINES; ++i)
        print_at(FIELD_ROW + i, FIELD_COLUMN, characters(editor.text, i * FIELD_LINE_WIDTH + 1, FIELD_LINE_WIDTH));
    InstructionLines lines{};
    int16_t count = 0;
    wrap_instructions(editor.text, lines, count);
    clear_instructions_panel(editor.state);
    // Lines are numbered from 1. The bound on lines.size() keeps the loop inside the array even if
    // count is larger.
    for (int i = 1; i <= count && i < static_cast<int>(lines.size()); ++i)
        print_at(WRAPPED_FIRST_ROW + i - 1, WRAPPED_COLUMN, lines[static_cast<size_t>(i)]);
    print_at(24, 35, "Press any key.");
    key_wait();
    show_instruction_keys(editor.state);
}

}  // namespace

void edit_instructions(ProgramState& state, InstructionSets& instruction_sets) {
    InstructionsEditor editor{state, instruction_sets, {}, {}, {}, 0, {}};
    draw_editor_screen(state);
    // The text is cut to 350 characters, and this copy is what F1 brings back.
    editor.text = first_characters(instruction_sets[CURRENT_INSTRUCTION_SET], INSTRUCTIONS_MAX_CHARS);
    editor.entry_text = editor.text;
    set_up_text_field(editor);
    for (;;) {
        switch (edit_text(editor)) {
            case KEY_ESC:
                finish_text(editor);
                instruction_sets[CURRENT_INSTRUCTION_SET] = editor.text;
                screen_mode(MAIN_PAGE, MAIN_PAGE);
                return;
            case KEY_F1:
                finish_text(editor);
                editor.text = editor.entry_text;
                break;
            case KEY_F2:
                finish_text(editor);
                // Blanked to the full 350 characters rather than emptied.
                editor.text = std::string(INSTRUCTIONS_MAX_CHARS, ' ');
                break;
            case KEY_F3:
                load_set(editor);
                // The chooser finished the field; it opens afresh on the next edit_text.
                set_up_text_field(editor);
                break;
            case KEY_F4:
                save_set(editor);
                set_up_text_field(editor);
                break;
            case KEY_F5:
                show_formatted_view(editor);
                set_up_text_field(editor);
                break;
            default: break;  // editing goes on where the cursor is
        }
    }
}

}  // namespace lm
