/*
 * Draws the grid-map concept screen and waits for one key: a shadow panel only in colour mode, a
 * double box, then 22 lines read in turn from the text table after restoring it to
 * TEXT_MAP_CONCEPT.
 */
#include "gridmaps/concept_screen.h"

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"

namespace lm {
namespace {

constexpr int CONCEPT_LINES = 22;
constexpr int TEXT_COLUMN = 5;
constexpr int CONCEPT_PANEL_BACKGROUND = 6;

}  // namespace

bool show_map_concept(SharedState& state) {
    use_colors(state, 15, 7, 7, 0);
    screen_cls();
    if (in_color(state)) {
        draw_shadow_panel(2, 1, 77, 24, CONCEPT_PANEL_BACKGROUND);
        screen_color(15);
    }
    draw_double_box(3, 1, 75, 24);
    TextTableReader& reader = state.text_table;
    reader.restore(TEXT_MAP_CONCEPT);
    for (int i = 1; i <= CONCEPT_LINES; ++i) print_at(i + 1, TEXT_COLUMN, reader.read_text());
    return key_wait() != ESC_KEY;
}

}  // namespace lm
