// "/" of the grid-map editor: the square reflected on one of four axes, chosen by its digit.
#include "console/console.h"
#include "gridmaps/map_editor_state.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"

namespace lm {

void flip_map(MapEditor& editor) {
    clear_key_panel(editor);
    print_at(5, 56, "Choose axis to flip.");
    TextTableReader& reader = editor.state.text_table;
    reader.restore(TEXT_MAP_FLIP_AXES);
    for (int k = 1; k <= FLIP_AXIS_COUNT; ++k) print_at(5 + 2 * k, 63, std::to_string(k) + ". " + reader.read_text());
    print_at(18, 58, "[ESC] = Cancel");
    int axis = 0;
    while (axis == 0) {
        const std::string key = key_wait();
        if (key == ESC_KEY) {
            draw_map_keys(editor);
            return;
        }
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '0' + FLIP_AXIS_COUNT) axis = key[0] - '0';
    }
    flip_map_square(editor.map, editor.size, axis);
    draw_map_screen(editor);
    draw_map_keys(editor);
}

}  // namespace lm
