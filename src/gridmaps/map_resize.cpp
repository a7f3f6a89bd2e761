// F2 of the grid-map editor: a new size typed into the key panel. The map itself is kept whole:
// cells outside the new square keep their state until the square grows over them again.
#include "console/console.h"
#include "gridmaps/map_dialog_field.h"
#include "gridmaps/map_editor_state.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {
namespace {

constexpr int FIELD_ROW = 10;
constexpr int FIELD_COLUMN = 65;

}  // namespace

void resize_map(MapEditor& editor) {
    clear_key_panel(editor);
    print_at(8, 55, "Enter new size 5 - 39");
    print_at(13, 59, "[ESC] = Cancel");
    const int size_before = editor.size;
    std::string text = right_aligned(std::to_string(size_before), 2);
    set_up_map_number_field(editor);
    for (;;) {
        int key = 0;
        while (key != KEY_ESC && key != KEY_ENTER) key = edit_map_number_field(editor, FIELD_ROW, FIELD_COLUMN, text);
        finish_field(editor.state, FIELD_COLUMN, FIELD_ROW, text, MAP_NUMBER_PICTURE);
        const int typed = to_int16(text_val(text));
        if (key == KEY_ESC || typed == size_before) {
            draw_map_keys(editor);
            return;
        }
        if (typed >= GRID_MIN_SIZE && typed <= GRID_MAX_SIZE) {
            editor.size = static_cast<int16_t>(typed);
            draw_map_screen(editor);
            draw_map_keys(editor);
            return;
        }
        sound_alert();
        sound_alert();
    }
}

}  // namespace lm
