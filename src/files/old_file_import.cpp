/*
 * Lists the older-format puzzle files in pages of 15 and copies the chosen one's entries into the
 * word list. load_old_file saves the typed entries, fetches the names, then runs choose_old_file,
 * which moves an 8-column highlight with entry_after_key until ENTER or ESC. OldFileList holds the
 * state they share; its selected entry, counted from 1, fixes both the page and the row. After
 * ENTER, load_entries fills the word list through old_file_entry.
 */
#include "files/old_file_import.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/file/create.h"
#include "files/file_listing.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_io.h"

namespace lm {
namespace {

constexpr int NAMES_PER_PAGE = 15;
constexpr int FIRST_ROW = 5;
constexpr int LIST_COLUMN = 5;
constexpr int HIGHLIGHT_WIDTH = 8;
// Down stops at entry 60 even when more names were found; PgDn reaches at most 59 (44 + 15).
constexpr int REACHABLE_NAMES = 60;
constexpr int LAST_PAGE_START = 44;  // PgDn goes on only from entries 1 to 44
constexpr int BLUE_SCREEN = 1;
// Entry number in two digits, a vertical line, then an 11-character name field, printed from
// column 2.
const std::string LIST_PICTURE = "##" + std::string(1, SINGLE_VERTICAL) + "\\         \\";

// The state of one run of the import screen.
struct OldFileList {
    std::vector<std::string> names;
    int16_t count = 0;
    int selected = 1;  // entry k is names(k - 1)
    int page = 0;

    // Entries outside the list give an empty text, so a page past the last name prints blank
    // slots.
    std::string name(int entry) const {
        return entry >= 1 && entry <= static_cast<int>(names.size()) ? names[static_cast<size_t>(entry - 1)]
                                                                       : std::string();
    }
};

void draw_import_screen(ProgramState& state) {
    clear_message_area(state);
    const std::string blank_line = files::blanks(20) + SINGLE_VERTICAL + files::blanks(54);
    print_at(3, LIST_COLUMN, blank_line);
    for (int row = FIRST_ROW; row < FIRST_ROW + NAMES_PER_PAGE; ++row) print_at(row, LIST_COLUMN, blank_line);
    for (int i = 1; i <= NAMES_PER_PAGE; ++i)
        print_at(i + FIRST_ROW - 1, 2, text_format_using("##", {static_cast<double>(i)}));
    print_at(3, 10, "Old Files.");
    print_at(21, 5, "You are about to load a puzzle made with an old version of this program.");
    print_at(22, 13, "The old file must be in the current directory to be loaded.      ");
    print_at(23, 4, "Use the arrow and PG UP/PG DN keys to select old file and then press ENTER.");
    print_at(24, 30, "Press ESC to quit.");
    print_at(10, 40, "******* WARNING *******");
    print_at(11, 30, "    If you load an old file, the current");
    print_at(12, 30, "puzzle will be lost. You should only load");
    print_at(13, 30, "an old file into a blank or new puzzle!");
    print_at(16, 47, "F1 = Help");
}

void show_old_file_page(const OldFileList& list) {
    for (int i = 1; i <= NAMES_PER_PAGE; ++i) {
        // Entry numbers run on across pages: the third line of page 2 shows entry 33.
        const int entry = i + NAMES_PER_PAGE * list.page;
        print_at(i + FIRST_ROW - 1, 2, text_format_using(LIST_PICTURE, {static_cast<double>(entry), list.name(entry)}));
    }
}

void update_old_list_page(OldFileList& list) {
    // The page follows the selection (entry 16 gives page 1), and the list is redrawn only when
    // the page changes.
    const int page = (list.selected - 1) / NAMES_PER_PAGE;
    if (page == list.page) return;
    list.page = page;
    show_old_file_page(list);
}

int highlight_row(const OldFileList& list) { return (list.selected - 1) % NAMES_PER_PAGE + FIRST_ROW; }

// The highlight is handed a copy of the name, so no key can change it.
void close_old_file_field(ProgramState& state, const OldFileList& list) {
    std::string field = list.name(list.selected);
    finish_field(state, state.edit_col, state.edit_row, field);
}

// The entry the key moves to, or the same one when the key does not move here.
int entry_after_key(const OldFileList& list, int16_t key) {
    const int selected = list.selected;
    if (key == KEY_PGUP && selected > NAMES_PER_PAGE) return selected - NAMES_PER_PAGE;
    if (key == KEY_PGDN && selected <= LAST_PAGE_START)
        return std::max(selected, std::min<int>(selected + NAMES_PER_PAGE, list.count));
    if (key == KEY_UP && selected > 1) return selected - 1;
    if (key == KEY_DOWN && selected < REACHABLE_NAMES && selected < list.count) return selected + 1;
    return selected;
}

// Moves the highlight until ENTER (true) or ESC (false).
bool choose_old_file(ProgramState& state, OldFileList& list) {
    set_up_field(state, FieldSetup{.length = HIGHLIGHT_WIDTH, .foreground = 0, .background = 3, .typing = false,
                                   .upper_case = false, .lines = 1, .line_width = HIGHLIGHT_WIDTH});
    load_key_table(state, KeyTable::Line);
    state.edit_col = LIST_COLUMN;
    for (;;) {
        state.edit_row = static_cast<int16_t>(highlight_row(list));
        int16_t key = 0;
        std::string command;
        std::string field = list.name(list.selected);
        edit_field(state, command, key, state.edit_col, state.edit_row, field, "");
        if (key == KEY_F1) {
            show_help(state, BLUE_SCREEN);
            continue;
        }
        if (key == KEY_ENTER || key == KEY_ESC) {
            close_old_file_field(state, list);
            return key == KEY_ENTER;
        }
        const int next = entry_after_key(list, key);
        // A key that moves nothing, at an end of the list or unknown here, reopens the same field
        // without closing it.
        if (next == list.selected) continue;
        // The old row is restored before the selection changes, since close_old_file_field reads
        // the selected entry.
        close_old_file_field(state, list);
        list.selected = next;
        update_old_list_page(list);
        if (key == KEY_PGUP || key == KEY_PGDN) show_old_file_page(list);
    }
}

// Bytes offset .. offset + 16 as a 17-character text: NUL bytes, the other control bytes and
// bytes past the end are blanks, so a short or damaged file gives blank entries and never control
// characters.
std::string old_record(const std::string& bytes, size_t offset) {
    // Starts as 17 blanks; only in-range non-NUL bytes are copied over.
    std::string record(OLD_RECORD_LENGTH, ' ');
    for (size_t i = 0; i < record.size(); ++i) {
        if (offset + i < bytes.size() && bytes[offset + i] != '\0') record[i] = bytes[offset + i];
    }
    return blank_control_bytes(record);
}

// The typed entries reach the puzzle file before anything can restart or end the program.
void save_typed_entries(ProgramState& state) {
    if (file_is_open(PUZZLE_FILE_NUMBER) && state.current_puzzle >= 1 && state.current_puzzle <= state.puzzle_count)
        save_puzzle_words(state);
}

void load_entries(const std::string& bytes, WordList& word_list) {
    // Every line from 1 to MAX_WORDS is emptied first, so no line keeps the previous puzzle's
    // words; element 0 is not touched.
    for (int line = 1; line <= MAX_WORDS; ++line) word_list[static_cast<size_t>(line)] = {"", ""};
    for (int entry = 1; entry <= OLD_ENTRY_COUNT; ++entry)
        word_list[static_cast<size_t>(entry)] = old_file_entry(bytes, entry);
}

}  // namespace

WordLine old_file_entry(const std::string& file_bytes, int entry) {
    // Entry e starts at byte (2e - 2) x 17: entry 1 at 0, entry 2 at 34, entry 42 at 1394, with
    // its second record ending at 1428, which is OLD_FILE_BYTES.
    const size_t first = static_cast<size_t>(2 * entry - 2) * OLD_RECORD_LENGTH;
    std::string first_record = old_record(file_bytes, first);
    std::string second_record = old_record(file_bytes, first + OLD_RECORD_LENGTH);
    // A blank second record means the first is a hidden word with no clue; otherwise the second is
    // the word and the first is its clue.
    if (files::trim_trailing_blanks(second_record).empty()) return {first_record, ""};
    return {second_record, first_record};
}

void load_old_file(ProgramState& state, WordList& word_list) {
    set_screen_colors(state);
    draw_import_screen(state);

    save_typed_entries(state);
    OldFileList list;
    // count goes into read_file_names holding OLDER_FILE_MODE and is read afterwards as the number
    // of names.
    list.count = OLDER_FILE_MODE;
    read_file_names(state, list.names, list.count);
    // A negative count gives 0, and a count above the number of names fetched is cut to that
    // number.
    list.count = std::clamp<int16_t>(list.count, 0, static_cast<int16_t>(list.names.size()));
    set_screen_colors(state);  // the disk-error handling may have left other colours
    show_old_file_page(list);

    if (list.count == 0) {
        print_at(5, LIST_COLUMN, " No old files found.");
        print_at(7, LIST_COLUMN, "  Press any key.");
        key_wait();
        return;
    }
    if (!choose_old_file(state, list)) return;

    std::string bytes;
    // Listed names may carry trailing blanks, which are trimmed before the extension is added.
    const std::string file_name = files::trim_trailing_blanks(list.name(list.selected)) + OLD_FILE_EXTENSION;
    // A failed read only beeps, leaving word_list unchanged.
    if (!file_read_existing(file_name, bytes, OLD_FILE_BYTES)) {
        sound_alert();
        return;
    }
    load_entries(bytes, word_list);
}

}  // namespace lm
