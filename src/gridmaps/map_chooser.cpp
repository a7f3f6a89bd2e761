/*
 * Lets the user pick a grid map from lists shown 15 entries a page over the word-list screen.
 * Loading starts on the standard list read from the text table, and entry 1 switches between it
 * and the user list, which is read from the name records of "USERMAPS.DAT" opened as file 2.
 * Saving reads the same file into the save list, adds a new-map entry when there is room and,
 * after ENTER, asks for the name to save under. A single Chooser holds the list, the entry count,
 * the highlighted entry and the flags; the list builders refill it and the page and highlight
 * routines read from it. File failures are caught by MapFileStep and leave file 2 closed and the
 * list empty.
 */
#include "gridmaps/map_chooser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "console/console.h"
#include "gridmaps/map_file_step.h"
#include "gridmaps/user_map_file.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/error_hook.h"
#include "puzzle/word_list_screen.h"

namespace lm {
namespace {

// Entry e stands on page (e - 1) / 15 at row (e - 1) % 15 + 5: entry 17 is on page 1 (shown as
// "Page 2"), row 6.
constexpr int MAPS_PER_PAGE = 15;
constexpr int FIRST_LIST_ROW = 5;
constexpr int HIGHLIGHT_COLUMN = 5;
constexpr int LAST_PAGE_JUMP = 44;  // PgDn jumps on only from entries 1 to 44
constexpr int BLUE_SCREEN = 1;
constexpr int NAME_ROW = 22;
constexpr int NAME_COLUMN = 25;
const std::string NEW_MAP_ENTRY = "****Save new map****";

// "##│" + a 20-character entry + "│" + a 54-character field that stays empty.
const std::string MAP_LIST_ROW_PICTURE = "##" + std::string(1, SINGLE_VERTICAL) + "\\" + std::string(18, ' ') + "\\" +
                                         SINGLE_VERTICAL + "\\" + std::string(52, ' ') + "\\";

using MapList = std::array<std::string, MAP_LIST_MAX + 1>;

// The list is indexed by entry number, and choice is always an entry number from 1 to entry_count.
struct Chooser {
    SharedState& state;
    ChooserMode mode;
    MapList list{};
    int entry_count = 0;
    int choice = 1;
    int file_count = 1;         // the count read from the file (at least 1)
    bool has_new_entry = false;  // save list: the last entry is the new-map entry
    // Set only by run_save_list when the save list could not be built; cancelled passes it on.
    bool file_failed = false;
};

int page_of(int entry) { return (entry - 1) / MAPS_PER_PAGE; }
int row_of(int entry) { return (entry - 1) % MAPS_PER_PAGE + FIRST_LIST_ROW; }

void draw_headings(const Chooser& chooser) {
    set_screen_colors(chooser.state);
    print_at(3, 4, chooser.mode == ChooserMode::Standard ? "STANDARD GRID MAPS" : " USER'S GRID MAPS ");
    print_at(3, 27, blanks(19) + "GRID MAP LOADER" + blanks(18));
    if (chooser.mode == ChooserMode::Save) print_at(3, 55, "SAVER ");
    print_at(22, 28, "--> CHOOSE GRID MAP <--");
    print_at(23, 13, "  Use arrow keys and PAGE UP/PAGE DOWN, then press ENTER.");
}

// All 15 rows of the page holding choice are printed, so entries past entry_count print blank from
// the cleared list. The row picture's last field always gets an empty text.
void show_page(const Chooser& chooser) {
    set_screen_colors(chooser.state);
    const int page = page_of(chooser.choice);
    for (int i = 1; i <= MAPS_PER_PAGE; ++i) {
        const int entry = i + MAPS_PER_PAGE * page;
        print_at(i + FIRST_LIST_ROW - 1, 2,
                 text_format_using(MAP_LIST_ROW_PICTURE, {static_cast<double>(entry), chooser.list[static_cast<size_t>(entry)],
                                                          std::string()}));
    }
    print_at(10, 49, "[F1] = Help");
    print_at(11, 48, "[ESC] = Cancel");
    if (chooser.mode == ChooserMode::Save) {
        print_at(5, 29, "You can save your map by writing over a current map");
        print_at(6, 26, "file or you can save your map to a new map file.");
        print_at(18, 42, "Note; you cannot go past");
        print_at(19, 44, "***Save new map***");
    }
    set_field_colors(chooser.state);
    print_at(1, 65, "Page " + std::to_string(page + 1));
    set_screen_colors(chooser.state);
}

// All MAP_LIST_MAX texts are read whatever the count says; entry_count only bounds the highlight.
// The count is kept between 1 and MAP_LIST_MAX.
void build_standard_list(Chooser& chooser) {
    chooser.mode = ChooserMode::Standard;
    chooser.list.fill("");
    TextTableReader& reader = chooser.state.text_table;
    reader.restore(TEXT_STANDARD_MAP_MENU);
    chooser.entry_count = std::clamp<int>(reader.read_number(), 1, MAP_LIST_MAX);
    for (int e = 1; e <= MAP_LIST_MAX; ++e) chooser.list[static_cast<size_t>(e)] = reader.read_text();
}

// Reads records 1 to 13 of the open file 2 into the list; false after a failed read.
bool read_user_map_names(Chooser& chooser) {
    MapFileStep step(chooser.state);
    // One field over the record buffer of file 2; each get() returns the record read last.
    const FileField record = file_field_at(2, 0, USER_MAP_RECORD_LEN);
    // Both the return value and step.failed() are tested, because a caught error lets the call
    // come back and the code goes on.
    if (!file_get_record(2, USER_MAP_HEADER_RECORD) || step.failed()) return false;
    chooser.file_count = user_map_entry_count(record.get());
    std::vector<std::string> name_records;
    for (int r = USER_MAP_FIRST_NAME_RECORD; r <= USER_MAP_LAST_NAME_RECORD; ++r) {
        if (!file_get_record(2, r) || step.failed()) return false;
        name_records.push_back(record.get());
    }
    const auto names = user_map_names(name_records);
    std::copy(names.begin(), names.end(), chooser.list.begin());
    return true;
}

// Opens and reads the file; on any failure file 2 is closed and the list holds no maps.
bool read_user_map_file(Chooser& chooser) {
    chooser.file_count = 1;
    file_close(2);
    const MapFileUse use = chooser.mode == ChooserMode::Save ? MapFileUse::Saving : MapFileUse::Reading;
    if (open_user_map_file(chooser.state, use) && read_user_map_names(chooser)) return true;
    file_close(2);
    chooser.list.fill("");
    chooser.file_count = 1;
    return false;
}

void tell_file_unreadable(const Chooser& chooser) {
    set_screen_colors(chooser.state);
    print_at(21, 24, "USERMAPS.DAT could not be read.");
    sound_alert();
}

// When the file is missing or unreadable, entry_count stays 1, so only the switch entry can be
// reached.
void build_user_list(Chooser& chooser) {
    chooser.mode = ChooserMode::User;
    file_close(2);
    chooser.list.fill("");
    chooser.choice = 1;
    chooser.entry_count = 1;
    if (user_map_file_readable(chooser.state)) {
        if (read_user_map_file(chooser))
            chooser.entry_count = chooser.file_count;
        else
            tell_file_unreadable(chooser);
    }
    // Entry 1 becomes the switch entry after reading, whatever text the file put there.
    chooser.list[1] = "GOTO STANDARD MAPS";
}

// False when the file could not be read: nothing can be saved then.
bool build_save_list(Chooser& chooser) {
    chooser.mode = ChooserMode::Save;
    chooser.list.fill("");
    chooser.choice = 1;
    if (!read_user_map_file(chooser)) return false;
    chooser.entry_count = chooser.file_count;
    // When there is room, the entry after those in use is the new-map entry: with 5 maps in the
    // file, entry 6 is "****Save new map****". At MAP_LIST_MAX entries there is none, and only
    // overwriting is possible.
    chooser.has_new_entry = chooser.entry_count < MAP_LIST_MAX;
    if (chooser.has_new_entry) {
        ++chooser.entry_count;
        chooser.list[static_cast<size_t>(chooser.entry_count)] = NEW_MAP_ENTRY;
    }
    // Choosing entry 1 cancels the save in run_save_list.
    chooser.list[1] = "CANCEL";
    return true;
}

void set_up_highlight(SharedState& state) {
    // Without typing, the field only moves the highlight; its keys come back through edit_field.
    set_up_field(state, FieldSetup{.length = USER_MAP_NAME_LEN, .foreground = 0, .background = 3, .typing = false});
    load_key_table(state, KeyTable::Line);
}

// Redraws the entry without the highlight before choice changes or the loop ends.
void finish_highlight(Chooser& chooser) {
    std::string field = chooser.list[static_cast<size_t>(chooser.choice)];
    finish_field(chooser.state, HIGHLIGHT_COLUMN, row_of(chooser.choice), field);
}

// The entry the key moves the highlight to; nothing when the key does not move it from here.
std::optional<int> entry_after_key(const Chooser& chooser, int key) {
    const int c = chooser.choice;
    if (key == KEY_PGUP && c > MAPS_PER_PAGE) return c - MAPS_PER_PAGE;
    // From entry 45 on, PgDn does nothing; below that it stops at entry_count. For example, 40
    // with 50 entries goes to 50.
    if (key == KEY_PGDN && c <= LAST_PAGE_JUMP) return std::min(c + MAPS_PER_PAGE, chooser.entry_count);
    if (key == KEY_UP && c > 1) return c - 1;
    if (key == KEY_DOWN && c < MAP_LIST_MAX && c < chooser.entry_count) return c + 1;
    return std::nullopt;
}

// Moves the highlight until ENTER (true) or ESC (false).
bool run_highlight(Chooser& chooser) {
    set_up_highlight(chooser.state);
    for (;;) {
        std::string field = chooser.list[static_cast<size_t>(chooser.choice)];
        std::string command;
        int16_t key = 0;
        edit_field(chooser.state, command, key, HIGHLIGHT_COLUMN, row_of(chooser.choice), field, "");
        if (key == KEY_ESC || key == KEY_ENTER) {
            finish_highlight(chooser);
            return key == KEY_ENTER;
        }
        if (key == KEY_F1) {
            show_help(chooser.state, BLUE_SCREEN);
            continue;
        }
        const std::optional<int> after = entry_after_key(chooser, key);
        if (!after) continue;
        finish_highlight(chooser);
        const int page_before = page_of(chooser.choice);
        chooser.choice = *after;
        if (key == KEY_PGUP || key == KEY_PGDN || page_of(*after) != page_before) show_page(chooser);
    }
}

// The name field of the save list; true with the name once ENTER took it, false after ESC.
bool enter_map_name(Chooser& chooser, std::string& name) {
    const bool new_entry = chooser.has_new_entry && chooser.choice == chooser.entry_count;
    // The new entry starts with an empty name; an existing entry starts with its name so it can be
    // written over.
    std::string text = new_entry ? std::string() : chooser.list[static_cast<size_t>(chooser.choice)];
    clear_message_area(chooser.state);
    print_at(22, 50, "[ENTER] = Save map");
    print_at(23, 31, "Map name");
    print_at(23, 52, "[ESC] = Cancel");
    set_up_field(chooser.state, FieldSetup{.length = USER_MAP_NAME_LEN, .foreground = 0, .background = 3,
                                           .typing = true, .upper_case = true});
    load_key_table(chooser.state, KeyTable::Line);
    int16_t key = 0;
    // Looped because edit_field also returns on keys other than ENTER and ESC.
    while (key != KEY_ENTER && key != KEY_ESC) {
        std::string command;
        edit_field(chooser.state, command, key, NAME_COLUMN, NAME_ROW, text, "");
    }
    finish_field(chooser.state, NAME_COLUMN, NAME_ROW, text);
    if (key == KEY_ESC) {
        clear_message_area(chooser.state);
        // Restores the headings that were cleared from the message area, so the highlight can
        // carry on.
        draw_headings(chooser);
        return false;
    }
    // The typed text is fitted to the name length and printed over the chosen entry.
    name = fitted(text, USER_MAP_NAME_LEN);
    print_at(row_of(chooser.choice), HIGHLIGHT_COLUMN, name);
    return true;
}

void rebuild(Chooser& chooser, ChooserMode mode) {
    if (mode == ChooserMode::Standard) {
        // The user list leaves file 2 open, so it is closed before going to the standard list.
        file_close(2);
        build_standard_list(chooser);
    } else {
        build_user_list(chooser);
    }
    chooser.choice = 1;
    draw_headings(chooser);
    show_page(chooser);
}

// choice keeps its default 0, which is how the caller tells a cancel; mode tells which list was
// showing.
MapChoice cancelled(const Chooser& chooser) {
    MapChoice result;
    result.mode = chooser.mode;
    result.file_failed = chooser.file_failed;
    return result;
}

// Entry 1 flips between the two lists and starts again at entry 1. Any other entry is returned
// with the mode of the list it came from, and the user list leaves file 2 open.
MapChoice run_load_lists(Chooser& chooser) {
    rebuild(chooser, ChooserMode::Standard);
    for (;;) {
        if (!run_highlight(chooser)) return cancelled(chooser);
        if (chooser.choice == ENTRY_SWITCH_LIST) {
            rebuild(chooser, chooser.mode == ChooserMode::Standard ? ChooserMode::User : ChooserMode::Standard);
            continue;
        }
        MapChoice result;
        result.choice = chooser.choice;
        result.mode = chooser.mode;
        return result;
    }
}

MapChoice run_save_list(Chooser& chooser) {
    if (!build_save_list(chooser)) {
        chooser.file_failed = true;
        return cancelled(chooser);
    }
    draw_headings(chooser);
    show_page(chooser);
    for (;;) {
        // ESC and entry 1 ("CANCEL") both cancel, but ESC in the name field goes back to the
        // highlight.
        if (!run_highlight(chooser) || chooser.choice == ENTRY_SWITCH_LIST) return cancelled(chooser);
        MapChoice result;
        if (!enter_map_name(chooser, result.name)) continue;
        result.choice = chooser.choice;
        result.mode = ChooserMode::Save;
        result.new_entry = chooser.has_new_entry && chooser.choice == chooser.entry_count;
        // The count grows by one only for the new entry: with 5 maps and the new entry 6 picked,
        // count is 6.
        result.count = chooser.file_count + (result.new_entry ? 1 : 0);
        return result;
    }
}

}  // namespace

bool open_user_map_file(SharedState& state, MapFileUse use) {
    MapFileStep step(state);
    const bool opened = use == MapFileUse::Saving
                            ? file_open_own(USER_MAP_FILE_NAME, FileMode::Random, 2, USER_MAP_RECORD_LEN)
                            : file_open(USER_MAP_FILE_NAME, FileMode::Random, 2, USER_MAP_RECORD_LEN);
    // Both tests are needed, because a caught error may still let the open report success; any
    // failure leaves file 2 closed.
    if (opened && !step.failed()) return true;
    file_close(2);
    return false;
}

MapChoice choose_grid_map(SharedState& state, const HeaderNames& header_names, ChooserMode mode) {
    // The chooser always draws at 25 rows, whatever layout the caller had.
    screen_width(25);
    draw_word_list_screen(state, header_names);
    set_screen_colors(state);
    Chooser chooser{state, mode};
    return mode == ChooserMode::Save ? run_save_list(chooser) : run_load_lists(chooser);
}

}  // namespace lm
