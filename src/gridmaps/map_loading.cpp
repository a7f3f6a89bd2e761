// F3 of the grid-map editor: a map picked in the chooser replaces the one being edited.
#include <string>
#include <variant>
#include <vector>

#include "console/console.h"
#include "gridmaps/map_chooser.h"
#include "gridmaps/map_file_step.h"
#include "gridmaps/map_storage.h"
#include "gridmaps/user_map_file.h"
#include "kit/colours.h"
#include "kit/grid_map_bits.h"
#include "kit/screen_text.h"

namespace lm {
namespace {

// Screen row of the loading bar; one "+" is printed for every 8 bytes read.
constexpr int PROGRESS_ROW = 18;
constexpr int BYTES_PER_MARK = 8;

// standard_map_section depends on the 57 sections being numbered one after another.
static_assert(TEXT_STANDARD_MAP_57 - TEXT_STANDARD_MAP_01 == STANDARD_MAP_COUNT - 1,
              "the standard maps' sections follow one another");

// k = 1 gives TEXT_STANDARD_MAP_01 and k = 57 gives TEXT_STANDARD_MAP_57.
TextSection standard_map_section(int k) { return static_cast<TextSection>(TEXT_STANDARD_MAP_01 + (k - 1)); }

// The square's off cells switched off; its on cells are left as they are.
void switch_off_cells(MapEditor& editor, const GridMapSquare& square) {
    // Callers switch every cell on first, so afterwards the map matches the square exactly.
    for (int x = 1; x <= square.size(); ++x)
        for (int y = 1; y <= square.size(); ++y)
            if (square.is_off(x, y)) editor.set_cell(x, y, false);
}

// One "*" for every second column, printed at the cursor after the byte marks.
void print_column_marks(int n) {
    for (int x = 1; x <= n; ++x)
        if (x % 2 == 0) screen_print("*");
}

void redraw(MapEditor& editor) {
    draw_map_screen(editor);
    draw_map_keys(editor);
}

}  // namespace

// k or a size outside the allowed range returns false before the map or its size is touched. The
// size changes only after the bits unpack.
bool load_standard_map(MapEditor& editor, int k) {
    if (k < 1 || k > STANDARD_MAP_COUNT) return false;
    TextTableReader& reader = editor.state.text_table;
    reader.restore(standard_map_section(k));
    const int n = reader.read_number();
    if (n < GRID_MIN_SIZE || n > GRID_MAX_SIZE) return false;
    const int whole_bytes = n * n / 8;
    set_screen_colors(editor.state);
    print_at(PROGRESS_ROW, n / 2 + whole_bytes / 8 + 36, "]");
    print_at(PROGRESS_ROW, 27, "Loading [");
    std::vector<uint8_t> bytes;
    // One byte more than n * n / 8 takes the leftover bits: for n = 5, 25 / 8 = 3, so 4 bytes (32
    // bits) cover the 25 cells.
    for (int i = 1; i <= whole_bytes + 1; ++i) {
        if (i % BYTES_PER_MARK == 0) screen_print("+");
        bytes.push_back(static_cast<uint8_t>(reader.read_number()));
    }
    const std::optional<GridMapSquare> square = unpack_grid_map_bits(bytes, n);
    if (!square) return false;
    editor.size = static_cast<int16_t>(n);
    set_all_map_cells(editor.map, true);
    print_column_marks(n);
    switch_off_cells(editor, *square);
    return true;
}

// The size record and the entry's two bit records are read inside one guarded step. File 2 is
// closed before any decoding, on success and on failure alike.
bool load_user_map(MapEditor& editor, int entry, std::string& why) {
    std::string size_record;
    std::string bits;
    {
        MapFileStep step(editor.state);
        const FileField record = file_field_at(2, 0, USER_MAP_RECORD_LEN);
        bool read = !step.failed() && file_get_record(2, USER_MAP_SIZE_RECORD) && !step.failed();
        size_record = record.get();
        for (int r = 0; read && r < 2; ++r) {
            read = file_get_record(2, user_map_bits_record(entry) + r) && !step.failed();
            bits += record.get();
        }
        file_close(2);
        // When a read failed, the text collected from the buffer is dropped here and never
        // decoded.
        if (!read || step.failed()) {
            why = "USERMAPS.DAT unreadable";
            return false;
        }
    }
    const auto decoded = decode_user_map(size_record, bits, entry);
    // A refusal from decode_user_map gives the reason the key panel shows.
    if (const auto* refusal = std::get_if<UserMapRefusal>(&decoded)) {
        why = refusal->reason;
        return false;
    }
    const UserMap& map = std::get<UserMap>(decoded);
    const int n = map.size;
    set_screen_colors(editor.state);
    print_at(PROGRESS_ROW, n / 2 + 60, "]");
    print_at(PROGRESS_ROW, 26, "Loading [");
    for (int i = 1; i <= USER_MAP_BITS_LEN; ++i)
        if (i % BYTES_PER_MARK == 0) screen_print("+");
    editor.size = static_cast<int16_t>(n);
    // The cells are switched on column by column as the "*" marks are printed, and the square's
    // off cells are switched off afterwards.
    for (int x = 1; x <= n; ++x) {
        if (x % 2 == 0) screen_print("*");
        for (int y = 1; y <= n; ++y) editor.set_cell(x, y, true);
    }
    switch_off_cells(editor, map.square);
    return true;
}

void load_grid_map(MapEditor& editor) {
    const MapChoice picked = choose_grid_map(editor.state, editor.header_names, ChooserMode::Standard);
    // A user map is read while file 2 is still open from the user list.
    if (picked.choice != 0 && picked.mode == ChooserMode::User) {
        std::string why;
        const bool loaded = load_user_map(editor, picked.choice, why);
        redraw(editor);
        if (!loaded) report_in_key_panel(editor, {"Map not loaded:", why});
        return;
    }
    // Every other outcome, including a cancel, closes file 2, which the user list may have left
    // open.
    file_close(2);
    if (picked.choice == ENTRY_ALL_ON || picked.choice == ENTRY_ALL_OFF)
        set_all_map_cells(editor.map, picked.choice == ENTRY_ALL_ON);
    else if (picked.choice >= FIRST_STANDARD_MAP_ENTRY)
        load_standard_map(editor, picked.choice - FIRST_STANDARD_MAP_ENTRY + 1);
    // The redraw is needed even after a cancel, because the chooser drew over the map screen at 25
    // rows.
    redraw(editor);
}

}  // namespace lm
