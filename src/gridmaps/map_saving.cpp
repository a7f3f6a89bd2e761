// F4 of the grid-map editor: the map written into "USERMAPS.DAT" over an entry of the save list
// or as a new entry. A save never wipes the maps already in the file: the file is made only when
// none of that name exists, and any file step that fails stops the save and says so. A link under
// the name is never written through: the save writes a file of its own in its place.
#include <string>

#include "console/console.h"
#include "console/file_replace.h"
#include "gridmaps/map_chooser.h"
#include "gridmaps/map_file_step.h"
#include "gridmaps/map_storage.h"
#include "gridmaps/user_map_file.h"
#include "kit/colours.h"
#include "kit/grid_map_bits.h"
#include "kit/screen_text.h"

namespace lm {
namespace {

constexpr int PROGRESS_ROW = 16;

void redraw(MapEditor& editor) {
    draw_map_screen(editor);
    draw_map_keys(editor);
}

// A link under the name is never written through: the maps it leads to are copied into a file of
// our own in its place first, as the user word file and the output files replace a link. A link
// that leads nowhere is dropped, and the save makes a new file as for a missing one; a link to
// something we cannot read stays, and the save is refused, since the maps behind it would no
// longer be reachable under the name.
LinkReplacement own_user_map_file(SharedState& state) {
    MapFileStep step(state);
    const LinkReplacement outcome = file_replace_link(USER_MAP_FILE_NAME, USER_MAP_FILE_MAX_BYTES);
    return step.failed() && outcome == LinkReplacement::Done ? LinkReplacement::Failed : outcome;
}

// A new file of 15 records of NUL bytes. Written only into a file that is still empty, so a file
// that appeared since the test keeps what it holds.
bool create_user_map_file(SharedState& state) {
    if (!open_user_map_file(state, MapFileUse::Saving)) return false;
    MapFileStep step(state);
    bool written = true;
    if (file_lof(2) == 0) {
        file_field_at(2, 0, USER_MAP_RECORD_LEN).lset(std::string(USER_MAP_RECORD_LEN, '\0'));
        for (int r = 1; written && r <= USER_MAP_NEW_RECORDS; ++r) written = file_put_record(2, r) && !step.failed();
    }
    file_close(2);
    return written && !step.failed();
}

// Reads record r, lets `change` alter the record buffer, writes it back.
template <typename Change>
bool rewrite_record(const MapFileStep& step, int r, Change change) {
    if (!file_get_record(2, r) || step.failed()) return false;
    change();
    return file_put_record(2, r) && !step.failed();
}

GridMapSquare square_of(const MapEditor& editor) {
    GridMapSquare square(editor.size);
    for (int x = 1; x <= editor.size; ++x)
        for (int y = 1; y <= editor.size; ++y) square.set_off(x, y, !editor.cell_on(x, y));
    return square;
}

// Name record, size record, the two bits records, then the header with the new count: a failure
// part way leaves the count as it was, so the list never offers an entry without its map.
bool write_user_map(MapEditor& editor, const MapChoice& picked) {
    const int k = picked.choice;
    const int n = editor.size;
    MapFileStep step(editor.state);
    FileField record = file_field_at(2, 0, USER_MAP_RECORD_LEN);
    if (step.failed()) return false;
    if (!rewrite_record(step, user_map_name_record(k),
                        [&] { file_field_at(2, user_map_name_offset(k), USER_MAP_NAME_LEN).lset(picked.name); }))
        return false;
    if (!rewrite_record(step, USER_MAP_SIZE_RECORD,
                        [&] { file_field_at(2, k - 1, 1).lset(std::string(1, static_cast<char>(n))); }))
        return false;
    set_screen_colors(editor.state);
    print_at(PROGRESS_ROW, n + 36, "]");
    print_at(PROGRESS_ROW, 28, "Saving [");
    for (int x = 1; x <= n; ++x) screen_print("*");
    const std::string bits = user_map_bits_field(square_of(editor));
    for (int half = 0; half < 2; ++half) {
        record.lset(bits.substr(static_cast<size_t>(half * USER_MAP_RECORD_LEN), USER_MAP_RECORD_LEN));
        if (!file_put_record(2, user_map_bits_record(k) + half) || step.failed()) return false;
    }
    record.lset(user_map_header_record(picked.count));
    return file_put_record(2, USER_MAP_HEADER_RECORD) && !step.failed();
}

// What went wrong: "made", "read" or "written".
void refuse_save(MapEditor& editor, const std::string& what_failed) {
    file_close(2);
    redraw(editor);
    report_in_key_panel(editor, {"Map not saved:", "USERMAPS.DAT could not", "be " + what_failed + "."});
}

}  // namespace

void save_grid_map(MapEditor& editor) {
    file_close(2);
    switch (own_user_map_file(editor.state)) {
        case LinkReplacement::Done: break;
        case LinkReplacement::TargetUnreadable: return refuse_save(editor, "read");
        case LinkReplacement::Failed: return refuse_save(editor, "made");
    }
    if (!file_exists(USER_MAP_FILE_NAME)) {
        if (!create_user_map_file(editor.state)) return refuse_save(editor, "made");
    } else if (!user_map_file_readable(editor.state)) {
        return refuse_save(editor, "read");
    }
    const MapChoice picked = choose_grid_map(editor.state, editor.header_names, ChooserMode::Save);
    if (picked.file_failed) return refuse_save(editor, "read");
    if (picked.choice == 0) {
        file_close(2);
        redraw(editor);
        return;
    }
    const bool written = write_user_map(editor, picked);
    file_close(2);
    if (!written) return refuse_save(editor, "written");
    redraw(editor);
}

}  // namespace lm
