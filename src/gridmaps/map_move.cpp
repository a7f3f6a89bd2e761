// BACKSPACE of the grid-map editor: the whole square shifted left, right, up or down. The arrow
// keys pick the way while the distance is typed; TAB or ENTER moves.
#include "console/console.h"
#include "gridmaps/map_dialog_field.h"
#include "gridmaps/map_editor_state.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"

namespace lm {
namespace {

constexpr int DIALOG_LINES = 14;
constexpr int UPPER_LINES = 11;
constexpr int FIELD_ROW = 13;
constexpr int FIELD_COLUMN = 65;
constexpr int ARROW_ROW = 9;

void draw_move_dialog(MapEditor& editor) {
    clear_key_panel(editor);
    TextTableReader& reader = editor.state.text_table;
    reader.restore(TEXT_MAP_MOVE_DIALOG);
    for (int i = 1; i <= DIALOG_LINES; ++i) {
        const std::string line = reader.read_text();
        if (i <= UPPER_LINES)
            print_at(i + 5, 57, line);
        else
            print_at(i + 6, 55, line);
    }
    print_at(ARROW_ROW, 64, "[?]");
}

// The way an arrow that ended the field asks for; None for any other ending key (ENTER too,
// although it ends the field with a move down).
MoveDirection direction_of(const MapEditor& editor, int key) {
    if (key == KEY_ENTER) return MoveDirection::None;
    const FieldEditorParams& fep = editor.state.field_editor_params;
    if (fep[FEP_MOVE_VERTICAL] > 0) return MoveDirection::Down;
    if (fep[FEP_MOVE_VERTICAL] < 0) return MoveDirection::Up;
    if (fep[FEP_MOVE_HORIZONTAL] > 0) return MoveDirection::Right;
    if (fep[FEP_MOVE_HORIZONTAL] < 0) return MoveDirection::Left;
    return MoveDirection::None;
}

void warn(MapEditor& editor, int row, int column, const std::string& warning) {
    use_warning_colours(editor);
    print_at(row, column, warning);
    sound_alert();
}

}  // namespace

void move_image(MapEditor& editor) {
    draw_move_dialog(editor);
    MoveDirection direction = MoveDirection::None;
    std::string text = " 0";
    set_up_map_number_field(editor);
    for (;;) {
        int key = 0;
        while (key != KEY_ESC && key != KEY_TAB && key != KEY_ENTER) {
            key = edit_map_number_field(editor, FIELD_ROW, FIELD_COLUMN, text);
            if (const MoveDirection chosen = direction_of(editor, key); chosen != MoveDirection::None) {
                direction = chosen;
                const int colour = screen_char_at(FIELD_ROW, FIELD_COLUMN, true);
                use_map_colours(editor);
                print_at(ARROW_ROW, 65, static_cast<char>(direction));
                screen_color(colour % 16, colour / 16);
            }
        }
        finish_field(editor.state, FIELD_COLUMN, FIELD_ROW, text, MAP_NUMBER_PICTURE);
        if (key == KEY_ESC) {
            draw_map_keys(editor);
            return;
        }
        // A distance that is negative, no whole number or not inside the square does not fit.
        const std::optional<int> distance = whole_number_of(text);
        if (direction == MoveDirection::None) {
            warn(editor, 6, 59, "WHICH WAY!!!!");
        } else if (!distance || *distance < 0 || *distance >= editor.size) {
            warn(editor, 11, 60, "TOO FAR!!!!");
        } else {
            move_map_square(editor.map, editor.size, direction, *distance);
            draw_map_screen(editor);
            draw_map_keys(editor);
            return;
        }
    }
}

}  // namespace lm
