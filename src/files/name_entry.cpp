/*
 * Prints the name-entry prompts, edits the course or puzzle name in a one-line field at row 22,
 * and writes the result into the header names and onto the title row. state.menu_exit_key carries
 * the mode in and the ending key out. Mode 1 is turned into the puzzle-name entry, with F2
 * refused.
 */
#include "files/name_entry.h"

#include "console/console.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

constexpr int FIELD_ROW = 22;
constexpr int FIELD_COLUMN = 12;

struct PlacedText {
    int row;
    int col;
    const char* text;
    bool new_line;
};

void print_prompts(bool new_puzzle, int entry) {
    const PlacedText prompts[] = {
        {23, 10, entry == HEADER_COURSE_NAME ? "Enter new course name." : "Enter new puzzle name.", false},
        {21, 40, new_puzzle ? "F1 = Finished, use this name." : "F1 = Permanent change, write to disk.", true},
        {22, 40, new_puzzle ? "   (You must enter a name)" : "F2 = Use this time only.", true},
        {23, 40, "F3 = Clear current name.", true},
        {24, 39, new_puzzle ? "ESC = Do not start a new puzzle." : "ESC = Quit, make no change.", false},
    };
    for (const PlacedText& prompt : prompts) {
        screen_locate(prompt.row, prompt.col);
        screen_print(prompt.text, prompt.new_line);
    }
}

// The name, trimmed and centred, in its 18-column slot of row 1 (course name from column 22,
// puzzle name from column 42), in the colours of the row.
void show_in_title_slot(const ProgramState& state, int entry, const std::string& name) {
    set_field_colors(state);
    const int column = entry * 20 - 18;
    screen_locate(1, column);
    // The whole slot is blanked first, so a shorter new name leaves none of the old one showing.
    screen_print(files::blanks(PUZZLE_NAME_WIDTH), true);
    screen_locate(1, column);
    screen_print(centred_slot_name(name));
}

bool ends_entry(int16_t key, bool new_puzzle) {
    return key == KEY_F1 || key == KEY_ESC || (key == KEY_F2 && !new_puzzle);
}

}  // namespace

void enter_name(ProgramState& state, HeaderNames& names) {
    clear_message_area(state);
    const bool new_puzzle = state.menu_exit_key == NAME_ENTRY_NEW_PUZZLE;
    // Rewriting mode 1 to 3 at once makes the entry choice below treat a new puzzle as a
    // puzzle-name edit.
    if (new_puzzle) state.menu_exit_key = HEADER_PUZZLE_NAME;
    const int entry = state.menu_exit_key == HEADER_COURSE_NAME ? HEADER_COURSE_NAME : HEADER_PUZZLE_NAME;
    print_prompts(new_puzzle, entry);

    set_up_field(state, FieldSetup{.length = PUZZLE_NAME_WIDTH, .foreground = 0, .background = 3, .typing = true,
                                   .upper_case = false, .lines = 1, .line_width = PUZZLE_NAME_WIDTH});
    // Both callers work with the single-line keys: Left and Right move inside the field.
    load_key_table(state, KeyTable::Line);
    std::string& stored = names[static_cast<size_t>(entry)];
    // Editing works on a copy; the stored name changes only after the loop, and not at all on ESC.
    std::string field = stored;
    int16_t key = 0;
    for (;;) {
        std::string command;
        edit_field(state, command, key, FIELD_COLUMN, FIELD_ROW, field, "");
        if (ends_entry(key, new_puzzle)) break;
        // F3 finishes the field with its current text before emptying it, and the loop goes on so
        // the name is typed afresh.
        if (key == KEY_F3) {
            finish_field(state, FIELD_COLUMN, FIELD_ROW, field);
            field.clear();
        }
    }
    finish_field(state, FIELD_COLUMN, FIELD_ROW, field);
    if (key != KEY_ESC) stored = field;
    show_in_title_slot(state, entry, stored);
    state.menu_exit_key = key;
}

}  // namespace lm
