#include "files/file_listing.h"

#include <algorithm>

#include "console/console.h"
#include "console/file_hold.h"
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

// Creates and deletes an empty file, so that a directory that cannot be written is reported now
// and not in the middle of later work. Each try holds the folder against other copies of the
// program (the scratch files' names are the same in every copy); the disk-error screen lets it go.
void run_write_test(ProgramState& state) {
    do {
        state.disk_error_choice = 0;
        file_hold_folder();
        file_open_scratch(WRITE_TEST_FILE_NAME, TEMP_FILE_NUMBER);
    } while (retry_requested(state));
    file_close(TEMP_FILE_NUMBER);
    file_kill(state.drive_prefix + WRITE_TEST_FILE_NAME);
}

// Has the directory command write the listing file; repeats it while the user answers 1. The
// folder stays held from here until the listing file has been read and removed, so no other copy
// replaces it meanwhile.
void run_directory_command(ProgramState& state, const std::string& extension) {
    do {
        state.disk_error_choice = 0;
        file_hold_folder();
        shell_run("DIR *." + extension + "/B > " + FILE_LISTING_NAME);
    } while (retry_requested(state));
}

// Reads the listing file item by item. Returns false when a failure was answered with 1, so the
// caller lists again: a listing that cannot be opened or read would otherwise bring the
// disk-error screen back at every further step, for ever.
bool read_listing(ProgramState& state, std::vector<std::string>& names, int16_t& count,
                  const std::string& extension) {
    names.assign(MAX_FILE_NAMES, std::string());
    count = 0;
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

    {
        ErrorHandlerScope ask_the_user(ERROR_HANDLER_DISK_ACCESS);
        count = 0;
        run_write_test(state);
        do {
            run_directory_command(state, extension);
        } while (!read_listing(state, names, count, extension));
    }

    file_close(TEMP_FILE_NUMBER);
    file_kill(state.drive_prefix + FILE_LISTING_NAME);
    file_release_folder();
    sort_names(names, count);
}

}  // namespace lm
