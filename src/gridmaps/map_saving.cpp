// F4 of the grid-map editor: the map written into "USERMAPS.DAT" over an entry of the save list
// or as a new entry. A save never wipes the maps already in the file: every step on the file
// (making it, putting a file of our own in a link's place, writing the map, and when the save
// fails giving the name back as it was: the file the save made removed, or the link it replaced
// put back) is made while this copy holds the file against the other copies,
// which save the same way, and only on the very file held (file/update.h); any file step that
// fails stops the save and says so, with its cause. A link under the name is never written
// through: the save writes a file of its own in its place.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/io.h"
#include "console/file/update.h"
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

// Another copy's save holds the file for the moment of its read and write: one that keeps it
// longer is stopped or hung, and this save is refused rather than kept waiting.
constexpr double MAP_SAVE_WAIT_SECONDS = 2;

void redraw(MapEditor& editor) {
    draw_map_screen(editor);
    draw_map_keys(editor);
}

// A change of USERMAPS.DAT under the hold. With `own_the_name`, a missing file is made first, with
// the 15 records of NUL bytes of a new map file (whole before it has the name, so no other copy
// ever finds it part filled), and a link is replaced by a file of our own holding the maps it leads
// to; a link that leads nowhere is replaced like a missing file. Failures are caught by the grid
// maps' quiet error handler, which keeps the first.
RecordFileUpdateResult update_user_map_file(SharedState& state, bool own_the_name,
                                            std::function<std::optional<RecordChange>(const HeldRecords&)> change) {
    MapFileStep step(state);
    RecordFileUpdate update;
    update.name = USER_MAP_FILE_NAME;
    update.read_max = USER_MAP_FILE_MAX_BYTES;
    if (own_the_name) update.new_file = std::string(size_t{USER_MAP_NEW_RECORDS} * USER_MAP_RECORD_LEN, '\0');
    update.change = std::move(change);
    update.wait_seconds = MAP_SAVE_WAIT_SECONDS;
    return file_update_records(update);
}

GridMapSquare square_of(const MapEditor& editor) {
    GridMapSquare square(editor.size);
    for (int x = 1; x <= editor.size; ++x)
        for (int y = 1; y <= editor.size; ++y) square.set_off(x, y, !editor.cell_on(x, y));
    return square;
}

void show_saving_progress(MapEditor& editor) {
    set_screen_colors(editor.state);
    print_at(PROGRESS_ROW, editor.size + 36, "]");
    print_at(PROGRESS_ROW, 28, "Saving [");
    for (int x = 1; x <= editor.size; ++x) screen_print("*");
}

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

// The map goes in with one write of records 1 to its second bits record, as read with the map put
// in, so a program killed at any moment leaves every map as it was or as saved (a name, size or
// cells written alone would pair the new with the old). A map added after the last entry first
// gets its cells where no entry reaches them yet: the file then holds all the records of the one
// write, which a disk that fills cannot cut short after the count.
enum class MapWrite { Written, Failed, FileHeld, FolderHeld, ListFull, EndAsked };

MapWrite write_user_map(MapEditor& editor, const MapChoice& picked, std::optional<struct stat>& made) {
    const GridMapSquare square = square_of(editor);
    bool list_full = false;
    const RecordFileUpdateResult result =
        update_user_map_file(editor.state, true, [&](const HeldRecords& held) -> std::optional<RecordChange> {
            const int count_in_file = user_map_entry_count(held.bytes);
            const EntryNow now = entry_now(picked, count_in_file);
            list_full = now.entry > MAP_LIST_MAX;
            if (list_full) return std::nullopt;
            show_saving_progress(editor);
            const std::string saved = user_map_saved_records(held.bytes, now.entry, picked.name, square, now.count);
            RecordChange change;
            if (now.entry > count_in_file) {
                const auto cells_at = static_cast<size_t>(user_map_bits_record(now.entry) - 1) * USER_MAP_RECORD_LEN;
                change.writes.push_back({static_cast<off_t>(cells_at), saved.substr(cells_at)});
            }
            change.writes.push_back({0, saved});
            return change;
        });
    if (result.made) made = result.made;
    switch (result.outcome) {
        case FileUpdateOutcome::Changed: return MapWrite::Written;
        case FileUpdateOutcome::LeftAlone: return list_full ? MapWrite::ListFull : MapWrite::Written;
        case FileUpdateOutcome::FileBusy: return MapWrite::FileHeld;
        case FileUpdateOutcome::FolderBusy: return MapWrite::FolderHeld;
        case FileUpdateOutcome::EndAsked: return MapWrite::EndAsked;
        default: return MapWrite::Failed;
    }
}

// A file this save made goes again when the save fails before a map is in it, so a full disk
// leaves no empty USERMAPS.DAT behind; but only that very file, and only while it holds no map,
// since another copy of the program may have saved one into it meanwhile.
void drop_made_file_without_maps(SharedState& state, const struct stat& made) {
    update_user_map_file(state, false, [&](const HeldRecords& held) -> std::optional<RecordChange> {
        if (!same_file(held.file, made) || user_map_entry_count(held.bytes) > 1) return std::nullopt;
        return RecordChange{{}, true};
    });
}

// What went wrong ("made", "read" or "written") and, when the failing step told it, why. A file
// this save made (`made`) goes again when it holds no map.
void refuse_save(MapEditor& editor, const std::string& what_failed, const std::optional<struct stat>& made = {}) {
    const int error = editor.state.disk_error_choice;
    file_close(2);
    if (made) drop_made_file_without_maps(editor.state, *made);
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

// The program cannot tell another copy of itself from any other program that holds the file.
void refuse_save_file_held(MapEditor& editor) {
    refuse_save_unchanged(editor, {"another program held", "USERMAPS.DAT too long."});
}
void refuse_save_folder_held(MapEditor& editor) {
    refuse_save_unchanged(editor, {"USERMAPS.DAT is a link", "that leads nowhere, and", "another program held",
                                   "the folder too long."});
}

// An end asked for while the save waited: nothing was changed, and the run ends at the next key
// poll.
void leave_save(MapEditor& editor) {
    file_close(2);
    redraw(editor);
}

}  // namespace

void save_grid_map(MapEditor& editor) {
    file_close(2);
    // The name made the file's own before the list is read from it: the maps a link leads to are
    // copied into a file of our own in its place, and a missing file is made with no maps.
    const RecordFileUpdateResult owned =
        update_user_map_file(editor.state, true, [](const HeldRecords&) { return std::optional<RecordChange>(); });
    std::optional<struct stat> made = owned.made;
    switch (owned.outcome) {
        case FileUpdateOutcome::Changed:
        case FileUpdateOutcome::LeftAlone: break;
        case FileUpdateOutcome::FileBusy: return refuse_save_file_held(editor);
        case FileUpdateOutcome::FolderBusy: return refuse_save_folder_held(editor);
        case FileUpdateOutcome::EndAsked: return leave_save(editor);
        case FileUpdateOutcome::NotRead:
            return refuse_save(editor, file_exists(USER_MAP_FILE_NAME) ? "read" : "made", made);
        default: return refuse_save(editor, "made", made);
    }
    const MapChoice picked = choose_grid_map(editor.state, editor.header_names, ChooserMode::Save);
    file_close(2);  // the save reads the file again under its hold
    if (picked.file_failed) return refuse_save(editor, "read", made);
    if (picked.choice == 0) return leave_save(editor);
    switch (write_user_map(editor, picked, made)) {
        case MapWrite::Written: break;
        case MapWrite::Failed: return refuse_save(editor, "written", made);
        case MapWrite::FileHeld: return refuse_save_file_held(editor);
        case MapWrite::FolderHeld: return refuse_save_folder_held(editor);
        case MapWrite::EndAsked: return leave_save(editor);
        case MapWrite::ListFull:
            return refuse_save_unchanged(editor, {"other copies of the", "program filled the list", "meanwhile."});
    }
    leave_save(editor);
}

}  // namespace lm
