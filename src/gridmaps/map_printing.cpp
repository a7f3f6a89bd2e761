// F12 (or CTRL+F2) of the grid-map editor: the print dialog in the key panel, where the page
// layout can be changed for this printing only, and the printout itself.
#include "gridmaps/map_printing.h"

#include <array>

#include "console/console.h"
#include "gridmaps/grid_map_cells.h"
#include "gridmaps/map_editor_state.h"
#include "gridmaps/map_file_step.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/field_editor.h"
#include "kit/key_codes.h"
#include "kit/printer_setup_text.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {
namespace {

// The print dialog's text-table lines, drawn one per row from row 5 down at the key panel's
// column.
constexpr int BOX_LINES = 13;
constexpr int BOX_FIRST_ROW = 5;
// Three layout fields, on rows 11 to 13 at column 55, each two characters wide through the "##"
// picture.
constexpr int SETUP_FIELDS = 3;
constexpr int FIRST_FIELD_ROW = 11;
constexpr int FIELD_COLUMN = 55;
constexpr int FIELD_LENGTH = 2;
const std::string FIELD_PICTURE = "##";
// On a TAB with an unacceptable layout, the alert sounds this many times.
constexpr int TIMES_ALERTED = 3;

// Indexes into SetupTexts; edit_setup_fields also cycles through them as field numbers 0 to 2.
enum SetupField : int { TOP_MARGIN = 0, PRINTED_LINES = 1, BOTTOM_MARGIN = 2 };
using SetupTexts = std::array<std::string, SETUP_FIELDS>;

void use_setup_value_colours(const MapEditor& editor) { use_colors(editor.state, 15, 0, 7, 0); }

int field_row(int field) { return FIRST_FIELD_ROW + field; }

// Parses the stored setup into three numbers and formats each through "##", so the fields open on
// the current layout; editor.printer_setup itself is never written back, so edits last for one
// printing.
SetupTexts setup_texts_of(const std::string& printer_setup) {
    int16_t top = 0;
    int16_t lines = 0;
    int16_t bottom = 0;
    parse_printer_setup(printer_setup, top, lines, bottom);
    return {text_format_using(FIELD_PICTURE, {static_cast<double>(top)}),
            text_format_using(FIELD_PICTURE, {static_cast<double>(lines)}),
            text_format_using(FIELD_PICTURE, {static_cast<double>(bottom)})};
}

void draw_print_dialog(MapEditor& editor, const SetupTexts& texts) {
    clear_key_panel(editor);
    TextTableReader& reader = editor.state.text_table;
    reader.restore(TEXT_MAP_PRINT_BOX);
    for (int i = 0; i < BOX_LINES; ++i) print_at(BOX_FIRST_ROW + i, KEY_PANEL_COLUMN, reader.read_text());
    use_setup_value_colours(editor);
    for (int f = 0; f < SETUP_FIELDS; ++f) print_at(field_row(f), FIELD_COLUMN, texts[static_cast<size_t>(f)]);
}

// Reads the three texts back as numbers: the margins are checked only against a maximum, the
// printed lines against both a minimum and a maximum.
bool setup_acceptable(const SetupTexts& texts) {
    const double top = text_val(texts[TOP_MARGIN]);
    const double lines = text_val(texts[PRINTED_LINES]);
    const double bottom = text_val(texts[BOTTOM_MARGIN]);
    return top <= TOP_MARGIN_MAX && bottom <= BOTTOM_MARGIN_MAX && lines >= PRINTED_LINES_MIN &&
           lines <= PRINTED_LINES_MAX;
}

enum class DialogEnd { Print, Cancel };

// Edits the three fields until TAB finds them acceptable or ESC cancels.
DialogEnd edit_setup_fields(MapEditor& editor, SetupTexts& texts) {
    // Two-character typing field drawn in colours 0 on 3, read with the line key table.
    set_up_field(editor.state, FieldSetup{.length = FIELD_LENGTH, .foreground = 0, .background = 3, .typing = true});
    load_key_table(editor.state, KeyTable::Line);
    int field = TOP_MARGIN;
    for (;;) {
        std::string& text = texts[static_cast<size_t>(field)];
        std::string command;
        int16_t key = 0;
        edit_field(editor.state, command, key, FIELD_COLUMN, field_row(field), text, FIELD_PICTURE);
        // The vertical move that ended the edit; when it is zero and the key is neither TAB nor
        // ESC, the same field is edited again without being finished.
        const int move = editor.state.fep(FEP_MOVE_VERTICAL);
        if (move == 0 && key != KEY_TAB && key != KEY_ESC) continue;
        finish_field(editor.state, FIELD_COLUMN, field_row(field), text, FIELD_PICTURE);
        if (key == KEY_ESC) return DialogEnd::Cancel;
        if (key == KEY_TAB) {
            if (setup_acceptable(texts)) return DialogEnd::Print;
            use_setup_value_colours(editor);
            print_at(10, 56, "TOO LARGE OR SMALL!");
            for (int i = 0; i < TIMES_ALERTED; ++i) sound_alert();
            continue;
        }
        // Wraps around the three fields: from the top margin (0) a move of -1 gives (0 - 1 + 3) %
        // 3 = 2, the bottom margin, and from 2 a move of +1 gives 0.
        field = (field + move + SETUP_FIELDS) % SETUP_FIELDS;
    }
}

// The lines, and the last sheet sent at once: a printer that does not take them is told here,
// once, in the key panel, not by the console's error box later over whatever screen is up then.
bool print_lines(MapEditor& editor, const std::vector<std::string>& lines) {
    // The step is held across the printing and the flush, so any failure in either is seen by
    // step.failed().
    MapFileStep step(editor.state);
    for (const std::string& line : lines) printer_print(line);
    printer_flush();
    return !step.failed();
}

}  // namespace

// Example: n = 3, top 2, printed 5, bottom 1 gives 2 blanks, ".", 3 map lines, 2 blanks (i = 4 and
// 5) and 1 blank, 9 lines in all; each map line is 2n characters, 6 here.
std::vector<std::string> grid_map_printout(const GridMapColumns& map, int n, int top_margin, int printed_lines,
                                           int bottom_margin) {
    std::vector<std::string> lines;
    for (int i = 0; i < top_margin; ++i) lines.emplace_back(" ");
    lines.emplace_back(".");
    for (int y = 1; y <= n; ++y) {
        std::string line;
        for (int x = 1; x <= n; ++x) {
            if (x > 1) line += ' ';
            line += map_cell_on(map, x, y) ? grid_cell_letter(x, y, n) : ' ';
        }
        lines.push_back(line + ' ');
    }
    // When printed_lines is below n, no padding is added, but every map row is still printed.
    for (int i = n + 1; i <= printed_lines; ++i) lines.emplace_back(" ");
    for (int i = 0; i < bottom_margin; ++i) lines.emplace_back(" ");
    return lines;
}

void print_grid_map(MapEditor& editor) {
    // The dialog edits copies of the stored layout; ESC leaves everything as it was and redraws
    // the key legend.
    SetupTexts texts = setup_texts_of(editor.printer_setup);
    draw_print_dialog(editor, texts);
    if (edit_setup_fields(editor, texts) == DialogEnd::Cancel) {
        draw_map_keys(editor);
        return;
    }
    // The notice stays up during the printing, and is then replaced by the key legend or by the
    // failure report.
    screen_color(31, 1);
    print_at(19, 58, "  NOW PRINTING  ");
    sound_beep();
    // The accepted texts are turned back into numbers for the layout.
    const bool printed = print_lines(editor, grid_map_printout(editor.map, editor.size, to_int16(text_val(texts[TOP_MARGIN])),
                                                               to_int16(text_val(texts[PRINTED_LINES])),
                                                               to_int16(text_val(texts[BOTTOM_MARGIN]))));
    if (printed)
        draw_map_keys(editor);
    else
        report_in_key_panel(editor, {"The printer did not", "take the map."});
}

}  // namespace lm
