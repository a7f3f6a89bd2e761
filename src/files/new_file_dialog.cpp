#include "files/new_file_dialog.h"

#include <optional>

#include "console/console.h"
#include "console/file/create.h"
#include "files/name_text.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/field_editor.h"
#include "puzzle/puzzle_file.h"
#include "puzzle/puzzle_file_guard.h"
#include "puzzle/puzzle_file_io.h"

namespace lm {
namespace {

constexpr int FIELD_COLUMN = 18;
constexpr int FILE_NAME_ROW = 3;
constexpr int COURSE_NAME_ROW = 4;

struct DialogField {
    int entry;  // HEADER_FILE_NAME or HEADER_COURSE_NAME
    int row;
    int width;
    bool upper_case;
};
constexpr DialogField FILE_NAME_FIELD{HEADER_FILE_NAME, FILE_NAME_ROW, FILE_NAME_MAX, true};
constexpr DialogField COURSE_NAME_FIELD{HEADER_COURSE_NAME, COURSE_NAME_ROW, PUZZLE_NAME_WIDTH, false};

void draw_dialog(const ProgramState& state, const HeaderNames& header_names) {
    use_colors(state, 15, 5);
    for (int row = 1; row <= 5; ++row) {
        screen_locate(row, 5);
        screen_print(files::blanks(71));
    }
    screen_locate(1, 32);
    screen_print("OPENING NEW FILE.  ", true);
    screen_locate(2, 16);
    screen_print("You may NOT use any of the file names listed below.", true);
    screen_locate(3, 8);
    screen_print("File name          Use no spaces or punctuation marks.", true);
    screen_locate(4, 6);
    screen_print("Course name                     (Course name is optional)", true);
    screen_locate(5, 18);
    screen_print("Press [TAB] when finished or [ESC] to cancel.", true);
    if (in_color(state)) screen_color(10, 1);
    screen_locate(FILE_NAME_ROW, FIELD_COLUMN);
    screen_print(header_names[HEADER_FILE_NAME]);
    screen_locate(COURSE_NAME_ROW, FIELD_COLUMN);
    screen_print(header_names[HEADER_COURSE_NAME]);
}

// Edits one field until a vertical move, ESC or TAB ends it (function keys and the like go on
// editing), finishes it and stores its blank-padded text in its entry. Returns the ending key.
int16_t edit_dialog_field(ProgramState& state, HeaderNames& header_names, const DialogField& field) {
    set_up_field(state, FieldSetup{.length = field.width, .foreground = 15, .background = 2, .typing = true,
                                   .upper_case = field.upper_case, .lines = 1, .line_width = field.width});
    load_key_table(state, KeyTable::Line);
    std::string& text = header_names[static_cast<size_t>(field.entry)];
    int16_t key = 0;
    for (;;) {
        std::string command = "S";
        edit_field(state, command, key, FIELD_COLUMN, field.row, text, "");
        if (state.fep(FEP_MOVE_VERTICAL) != 0 || key == KEY_ESC || key == KEY_TAB) break;
    }
    finish_field(state, FIELD_COLUMN, field.row, text);
    text = files::pad_blanks(text, static_cast<size_t>(field.width));
    return key;
}

bool has_bad_character(const std::string& name) {
    return name.find_first_not_of(FILE_NAME_CHARS) != std::string::npos;
}

bool is_listed(const std::string& name, const std::vector<std::string>& names, int count) {
    for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i)
        if (names[static_cast<size_t>(i)] == name) return true;
    return false;
}

std::string bad_character_message(const std::string& name) {
    return "The filename, " + name + ", contains a puntuation mark or space.";
}

std::string name_in_use_message(const std::string& name) {
    return "The filename, " + name + ", is already being used.";
}

std::string device_name_message(const std::string& name) {
    return "The filename, " + name + ", is the name of a device.";
}

void show_refusal(const ProgramState& state, const std::string& message) {
    use_colors(state, 0, 7);
    screen_view_print(1, 6);
    screen_cls();
    screen_view_print();
    sound_alert();
    draw_framed_panel(state, 5, 2, 70, 3, 2);
    screen_locate(3, to_int16(40 - static_cast<double>(message.size()) / 2));
    screen_print(message, true);
    key_wait();
}

// Why a name cannot be used, or nothing when it can.
std::optional<std::string> refusal_for(const std::string& name, const std::vector<std::string>& names, int count) {
    if (has_bad_character(name)) return bad_character_message(name);
    if (is_listed(name, names, count)) return name_in_use_message(name);
    if (!file_name_usable(name + std::string(PUZZLE_FILE_EXTENSION))) return device_name_message(name);
    return std::nullopt;
}

}  // namespace

namespace {

// Makes the file's 46 records and checks what reached the disk, byte for byte.
bool write_and_check_new_file(const std::string& name, const std::string& course) {
    const bool written = file_open(name, FileMode::Random, PUZZLE_FILE_NUMBER, PUZZLE_RECORD_LENGTH) &&
                         write_new_puzzle_file(PUZZLE_FILE_NUMBER, course);
    file_close(PUZZLE_FILE_NUMBER);
    const std::string expected = new_puzzle_file_image(course);
    std::string stored;
    // One byte more than the image: a longer file is not the one just made.
    return written && file_read_existing(name, stored, expected.size() + 1) && stored == expected;
}

// What a failed creation made goes again: a half-written file would open later as a damaged
// puzzle file.
void discard_new_file(const std::string& name) {
    file_close(PUZZLE_FILE_NUMBER);
    if (file_exists(name)) file_kill(name);
}

}  // namespace

CreateOutcome create_puzzle_file(const HeaderNames& header_names) {
    const std::string name = header_names[HEADER_FILE_NAME] + std::string(PUZZLE_FILE_EXTENSION);
    // Created exclusively: a file of that name that the listing did not show (another case, a
    // name it leaves out) is never overwritten.
    const CreateOutcome outcome = file_create_new(name);
    if (outcome != CreateOutcome::Created) return outcome;
    try {
        if (write_and_check_new_file(name, header_names[HEADER_COURSE_NAME])) return CreateOutcome::Created;
    } catch (...) {
        discard_new_file(name);  // the program is ending (N at an error box): leave nothing behind
        throw;
    }
    discard_new_file(name);
    return CreateOutcome::Failed;
}

void ask_new_file(ProgramState& state, HeaderNames& header_names, const std::vector<std::string>& names,
                  int16_t& key, const int16_t& count) {
    header_names[HEADER_FILE_NAME] = files::blanks(FILE_NAME_MAX);
    header_names[HEADER_COURSE_NAME] = files::blanks(PUZZLE_NAME_WIDTH);
    header_names[HEADER_PUZZLE_NAME] = files::blanks(PUZZLE_NAME_WIDTH);
    for (;;) {
        draw_dialog(state, header_names);
        const DialogField* field = &FILE_NAME_FIELD;
        for (;;) {
            const int16_t pressed = edit_dialog_field(state, header_names, *field);
            if (state.fep(FEP_MOVE_VERTICAL) != 0) field = field == &FILE_NAME_FIELD ? &COURSE_NAME_FIELD : &FILE_NAME_FIELD;
            if (pressed == KEY_ESC) {
                key = KEY_ESC;
                return;
            }
            if (pressed == KEY_TAB) break;
        }

        if (files::trim_trailing_blanks(header_names[HEADER_FILE_NAME]).empty()) {
            key = KEY_ESC;
            return;
        }
        const std::string name = files::trim_blanks(header_names[HEADER_FILE_NAME]);
        if (auto refusal = refusal_for(name, names, count)) {
            show_refusal(state, *refusal);
            continue;
        }

        const HeaderNames as_typed = header_names;
        header_names[HEADER_FILE_NAME] = name;
        header_names[HEADER_COURSE_NAME] = files::trim_blanks(header_names[HEADER_COURSE_NAME]);
        // One failure, one message: the first failing step ends the creation, which is reported
        // once with the file's name.
        state.puzzle_file_trouble_told = false;
        PuzzleFileOperation creation(state, "Could not create",
                                     {"Nothing was left behind: put the cause right, or try another name."});
        const CreateOutcome outcome = create_puzzle_file(header_names);
        creation.finish(outcome != CreateOutcome::Failed);
        if (outcome == CreateOutcome::Created) {
            key = KEY_TAB;
            return;
        }
        // Not created: the dialog asks again with the entries as typed.
        header_names = as_typed;
        if (outcome == CreateOutcome::NameTaken) show_refusal(state, name_in_use_message(name));
    }
}

}  // namespace lm
