// F4 of the grid-map editor: the map written into "USERMAPS.DAT" over an entry of the save list
// or as a new entry. A save never wipes the maps already in the file: the file is made only when
// none of that name exists (and goes again when the save fails before a map is in it), and any
// file step that fails stops the save and says so, with its cause. A link under the name is never
// written through: the save writes a file of its own in its place.
#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/hold.h"
#include "console/file/replace.h"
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

// A new file of 15 records of NUL bytes, in one write. Written only into a file that is still
// empty, so a file that appeared since the test keeps what it holds.
bool create_user_map_file(SharedState& state) {
    if (!open_user_map_file(state, MapFileUse::Saving)) return false;
    MapFileStep step(state);
    const std::string new_file(size_t{USER_MAP_NEW_RECORDS} * USER_MAP_RECORD_LEN, '\0');
    const bool written = file_lof(2) != 0 || (file_put_records(2, 1, new_file) && !step.failed());
    file_close(2);
    return written && !step.failed();
}

// A file this save made goes again when the save fails before a map is in it, so a full disk
// leaves no empty USERMAPS.DAT behind; but only while it holds no map, since another copy of the
// program may have saved one into it meanwhile.
void drop_made_file_without_maps(SharedState& state) {
    if (!open_user_map_file(state, MapFileUse::Saving)) return;
    MapFileStep step(state);
    const bool without_maps = file_get_record(2, USER_MAP_HEADER_RECORD) && !step.failed() &&
                              user_map_entry_count(file_field_at(2, 0, USER_MAP_RECORD_LEN).get()) <= 1;
    file_close(2);
    if (without_maps && !step.failed()) file_kill(USER_MAP_FILE_NAME);
}

GridMapSquare square_of(const MapEditor& editor) {
    GridMapSquare square(editor.size);
    for (int x = 1; x <= editor.size; ++x)
        for (int y = 1; y <= editor.size; ++y) square.set_off(x, y, !editor.cell_on(x, y));
    return square;
}

// Records 1 to `last` as the file holds them; false after a failed read.
bool read_records(const MapFileStep& step, int last, std::string& records) {
    const FileField record = file_field_at(2, 0, USER_MAP_RECORD_LEN);
    for (int r = 1; r <= last; ++r) {
        if (!file_get_record(2, r) || step.failed()) return false;
        records += record.get();
    }
    return true;
}

void show_saving_progress(MapEditor& editor) {
    set_screen_colors(editor.state);
    print_at(PROGRESS_ROW, editor.size + 36, "]");
    print_at(PROGRESS_ROW, 28, "Saving [");
    for (int x = 1; x <= editor.size; ++x) screen_print("*");
}

// The map goes in with one write of records 1 to its second bits record, as read with the map put
// in, so a program killed at any moment leaves every map as it was or as saved (a name, size or
// cells written alone would pair the new with the old). A map added after the last entry first
// gets its cells where no entry reaches them yet: the file then holds all the records of the one
// write, which a disk that fills cannot cut short after the count.
enum class MapWrite { Written, Failed, FileHeld, ListFull };

// Where the map goes as the file stands now, read under the hold: the entry picked, but a new
// entry after the maps that other copies of the program saved since the list was shown (a save
// never goes over a map that the user did not pick), and the count that keeps all of them.
struct EntryNow {
    int entry = 0;
    int count = 0;
};
EntryNow entry_now(const MapChoice& picked, int count_in_file) {
    const int entry = picked.new_entry ? std::max(picked.choice, count_in_file + 1) : picked.choice;
    return {entry, std::max({picked.count, count_in_file, entry})};
}

// The map written into the entry picked, while this copy holds the file against the other copies'
// saves, which read and write it the same way: what the file holds is read again under the hold.
MapWrite write_user_map(MapEditor& editor, const MapChoice& picked) {
    MapFileStep step(editor.state);
    if (file_hold_waiting(2) == FileHold::HeldElsewhere) return MapWrite::FileHeld;
    std::string header;
    if (!read_records(step, USER_MAP_HEADER_RECORD, header)) return MapWrite::Failed;
    const int count_in_file = user_map_entry_count(header);
    const EntryNow now = entry_now(picked, count_in_file);
    if (now.entry > MAP_LIST_MAX) return MapWrite::ListFull;
    std::string records;
    if (!read_records(step, user_map_last_record(now.entry), records)) return MapWrite::Failed;
    show_saving_progress(editor);
    const std::string saved = user_map_saved_records(records, now.entry, picked.name, square_of(editor), now.count);
    if (now.entry > count_in_file) {
        const auto cells_at = static_cast<size_t>(user_map_bits_record(now.entry) - 1) * USER_MAP_RECORD_LEN;
        if (!file_put_records(2, user_map_bits_record(now.entry), saved.substr(cells_at)) || step.failed())
            return MapWrite::Failed;
    }
    return file_put_records(2, USER_MAP_HEADER_RECORD, saved) && !step.failed() ? MapWrite::Written
                                                                                 : MapWrite::Failed;
}

// What went wrong ("made", "read" or "written") and, when the failing step told it, why. A file
// this save made (`made_now`) goes again when it holds no map.
void refuse_save(MapEditor& editor, const std::string& what_failed, bool made_now = false) {
    const int error = editor.state.disk_error_choice;
    file_close(2);
    if (made_now) drop_made_file_without_maps(editor.state);
    redraw(editor);
    std::vector<std::string> lines = {"Map not saved:", "USERMAPS.DAT could not", "be " + what_failed + (error != 0 ? ":" : ".")};
    if (error != 0) lines.push_back(error_text(error) + ".");
    report_in_key_panel(editor, lines);
}

// A save refused before anything was changed, for a reason the file system gave no words for.
void refuse_save_unchanged(MapEditor& editor, std::vector<std::string> why) {
    file_close(2);
    redraw(editor);
    why.insert(why.begin(), "Map not saved:");
    why.insert(why.end(), {"Nothing was changed;", "try again."});
    report_in_key_panel(editor, why);
}

}  // namespace

void save_grid_map(MapEditor& editor) {
    file_close(2);
    switch (own_user_map_file(editor.state)) {
        case LinkReplacement::Done: break;
        case LinkReplacement::TargetUnreadable: return refuse_save(editor, "read");
        case LinkReplacement::Failed: return refuse_save(editor, "made");
        case LinkReplacement::FolderBusy:
            return refuse_save_unchanged(editor, {"USERMAPS.DAT is a link", "that leads nowhere, and",
                                                  "another copy of the", "program held the folder", "too long."});
    }
    const bool made_now = !file_exists(USER_MAP_FILE_NAME);
    if (made_now) {
        if (!create_user_map_file(editor.state)) return refuse_save(editor, "made", made_now);
    } else if (!user_map_file_readable(editor.state)) {
        return refuse_save(editor, "read");
    }
    const MapChoice picked = choose_grid_map(editor.state, editor.header_names, ChooserMode::Save);
    if (picked.file_failed) return refuse_save(editor, "read", made_now);
    if (picked.choice == 0) {
        file_close(2);
        redraw(editor);
        return;
    }
    switch (write_user_map(editor, picked)) {
        case MapWrite::Written: break;
        case MapWrite::Failed: return refuse_save(editor, "written", made_now);
        case MapWrite::FileHeld:
            return refuse_save_unchanged(editor, {"another copy of the", "program held", "USERMAPS.DAT too long."});
        case MapWrite::ListFull:
            return refuse_save_unchanged(editor, {"other copies of the", "program filled the list", "meanwhile."});
    }
    file_close(2);
    redraw(editor);
}

}  // namespace lm
