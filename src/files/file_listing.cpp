#include "files/file_listing.h"

#include <algorithm>

#include "console/console.h"
#include "console/file/hold.h"
#include "puzzle/disk_error_screen.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "puzzle/error_hook.h"
#include "puzzle/way_out.h"

namespace lm {
namespace {

constexpr int TEMP_FILE_NUMBER = 2;

void draw_please_wait_box(const ProgramState& state) {
    use_colors(state, 15, 7);
    screen_cls();
    draw_framed_panel(state, 17, 10, 47, 3, 1);
    screen_locate(std::nullopt, std::nullopt, false);
    screen_locate(11, 20);
    screen_print("Please wait while I read some file names.");
}

// Looks at the disk-error answer after a step whose failure leaves nothing to go on with: true
// when the user asked to try again (1); answer 2 ends the program here. Answers 3 and 4 never
// come back from the handler.
bool retry_requested(ProgramState& state) {
    if (state.disk_error_choice == DISK_ERROR_END_ACCESS) end_after_disk_error(state);
    return state.disk_error_choice == DISK_ERROR_RESUME;
}

// The folder's hold for the steps of one listing, which alone lets a step use the scratch names
// that every copy shares: another copy that holds the folder is waited for until a wait is in
// vain; the later steps then go on without the hold at once, so a stopped copy costs the user one
// wait, not one a step. A leftover under a shared name that this user may not clear (another
// user's, in a folder with the sticky bit) keeps the whole listing off those names.
class FolderTurns {
public:
    bool take() {
        if (!shared_names_usable_) return false;
        if (!file_hold_folder(wait_)) {
            wait_ = false;
            return false;
        }
        if (file_scratch_name_usable(WRITE_TEST_FILE_NAME) && file_scratch_name_usable(FILE_LISTING_NAME)) return true;
        shared_names_usable_ = false;
        file_release_folder();
        return false;
    }

private:
    bool wait_ = true;
    bool shared_names_usable_ = true;
};

// Creates and deletes an empty file, so that a directory that cannot be written is reported now
// and not in the middle of later work. Each try holds the folder against other copies of the
// program (the scratch files' names are the same in every copy); the disk-error screen lets it go.
// A try that cannot have the hold makes its file under a name of its own instead.
void run_write_test(ProgramState& state, FolderTurns& turns) {
    bool held;
    do {
        state.disk_error_choice = 0;
        held = turns.take();
        if (held)
            file_open_scratch(WRITE_TEST_FILE_NAME, TEMP_FILE_NUMBER);
        else
            file_test_folder_unheld(WRITE_TEST_FILE_NAME);
    } while (retry_requested(state));
    if (!held) return;
    file_close(TEMP_FILE_NUMBER);
    file_remove_scratch(state.drive_prefix + WRITE_TEST_FILE_NAME);
}

// Reads the listing file item by item. Returns false when a failure was answered with 1, so the
// caller lists again: a listing that cannot be opened or read would otherwise bring the
// disk-error screen back at every further step, for ever.
bool read_listing(ProgramState& state, std::vector<std::string>& names, int16_t& count,
                  const std::string& extension) {
    state.disk_error_choice = 0;
    file_open(state.drive_prefix + FILE_LISTING_NAME, FileMode::Input, TEMP_FILE_NUMBER);
    ListingDecoder decoder(state.drive_prefix, names, count, extension);
    while (state.disk_error_choice == 0 && !file_eof(TEMP_FILE_NUMBER)) {
        std::string item;
        if (state.disk_error_choice == 0 && file_input_text(TEMP_FILE_NUMBER, item)) decoder.take(item);
    }
    if (state.disk_error_choice == 0) return true;
    file_close(TEMP_FILE_NUMBER);
    if (retry_requested(state)) return false;
    return true;  // an answer that neither repeats nor ends: go on with what was read
}

// One listing while the folder is held: the directory command writes the listing file, read back
// here. The folder stays held until the listing file has been removed, so no other copy replaces
// it meanwhile. False when a failure was answered with 1.
bool list_through_listing_file(ProgramState& state, std::vector<std::string>& names, int16_t& count,
                               const std::string& extension) {
    state.disk_error_choice = 0;
    shell_run("DIR *." + extension + "/B > " + FILE_LISTING_NAME);
    if (state.disk_error_choice != 0) return !retry_requested(state);
    return read_listing(state, names, count, extension);
}

// One listing without the hold: the same names, taken straight from the folder, so the listing
// file of the copy that holds the folder is neither replaced nor removed. False when a failure was
// answered with 1.
bool list_straight(ProgramState& state, std::vector<std::string>& names, int16_t& count,
                   const std::string& extension) {
    state.disk_error_choice = 0;
    std::vector<std::string> items;
    shell_listed_names(extension, items);
    if (state.disk_error_choice != 0) return !retry_requested(state);
    ListingDecoder decoder(state.drive_prefix, names, count, extension);
    for (const std::string& item : items) decoder.take(item);
    return true;
}

// Lists until a listing goes through (or the user gives up on a failure); true when it went
// through the listing file, which is then still to be closed and removed.
bool list_names(ProgramState& state, std::vector<std::string>& names, int16_t& count,
                const std::string& extension, FolderTurns& turns) {
    for (;;) {
        names.assign(MAX_FILE_NAMES, std::string());
        count = 0;
        const bool held = turns.take();
        const bool done = held ? list_through_listing_file(state, names, count, extension)
                               : list_straight(state, names, count, extension);
        if (done) return held;
    }
}

void sort_names(std::vector<std::string>& names, int16_t count) {
    // std::string compares its bytes as unsigned values, and a prefix sorts first.
    if (count >= 2) std::sort(names.begin(), names.begin() + count);
}

}  // namespace

void ListingDecoder::take(const std::string& item) {
    size_t colon = item.find(':');
    if (colon != std::string::npos && marker_ == 0) {
        drive_prefix_ = (colon > 0 ? item.substr(colon - 1, 1) : std::string()) + ":";
        marker_ = 1;
    }
    if (item.find(extension_) == std::string::npos) return;
    size_t point = item.find('.');
    marker_ = point == std::string::npos ? 0 : point + 1;
    std::string name = point == std::string::npos ? std::string() : item.substr(0, point);
    // Further names than the list holds are left out; the lister hands them over sorted, so the
    // list keeps the first ones.
    if (count_ >= 0 && count_ < MAX_FILE_NAMES && static_cast<size_t>(count_) < names_.size())
        names_[static_cast<size_t>(count_++)] = files::upper_ascii(files::trim_blanks(name));
}

void read_file_names(ProgramState& state, std::vector<std::string>& names, int16_t& count) {
    names.assign(MAX_FILE_NAMES, std::string());
    const bool older_files = count == OLDER_FILE_MODE;
    const std::string extension = older_files ? "OPF" : "PZF";
    if (!older_files) draw_please_wait_box(state);

    bool listing_file_made;
    {
        ErrorHandlerScope ask_the_user(ERROR_HANDLER_DISK_ACCESS);
        count = 0;
        FolderTurns turns;
        run_write_test(state, turns);
        listing_file_made = list_names(state, names, count, extension, turns);
    }

    if (listing_file_made) {
        file_close(TEMP_FILE_NUMBER);
        file_remove_scratch(state.drive_prefix + FILE_LISTING_NAME);
    }
    file_release_folder();
    sort_names(names, count);
}

}  // namespace lm
