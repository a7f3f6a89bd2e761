/*
 * Runs the destination menu on the right of the maker screen and, for a file, the name box that
 * follows it. The five menu lines are read from the text table once, and characters 4 to 8 of each
 * line are compared with option 7, which the menu holds by reference. Arrow and digit keys move
 * the highlight and rewrite option 7 at once. TAB or ENTER fixes html_kind and the extension;
 * printer and screen finish there, any other destination asks for a name. ESC in the name box
 * returns to the menu, which is drawn again.
 */
#include "maker/destination_menu.h"

#include <vector>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/field_editor.h"
#include "kit/help_viewer.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "maker/maker_screen.h"

namespace lm {
namespace {

constexpr int HELP_BACKGROUND = 7;

constexpr int MENU_LINES = 5;
constexpr int BOX_LINES = 8;
constexpr int BOX_FIRST_ROW = 16;
constexpr int BOX_TEXT_COLUMN = 56;
constexpr int BOX_TEXT_WIDTH = 20;
constexpr int MENU_COLUMN = 59;
// Characters 4 to 8 of a menu line are its send_to value.
constexpr size_t SEND_TO_OFFSET = 3;
constexpr size_t SEND_TO_WIDTH = 5;

constexpr int NAME_COLUMN = 59;
constexpr int NAME_ROW = 19;
constexpr int NAME_LENGTH = 8;
constexpr int EXTENSION_COLUMN = 67;
constexpr int MESSAGE_ROW = 20;
constexpr int MESSAGE_COLUMN = 58;

// restore positions the table at the section, so the texts come back in order; count must match
// the section's lines.
std::vector<std::string> read_section(SharedState& state, TextSection section, int count) {
    state.text_table.restore(section);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(state.text_table.read_text());
    return lines;
}

// Each line left-justified in 20 characters, so it also blanks the box's inside behind it.
void write_box_lines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i)
        print_at(BOX_FIRST_ROW + static_cast<int>(i), BOX_TEXT_COLUMN, fitted(lines[i], BOX_TEXT_WIDTH));
}

// For example, a menu line whose characters 4 to 8 are "HTML2" stands for the second web kind.
std::string send_to_of(const std::string& menu_line) { return menu_line.substr(SEND_TO_OFFSET, SEND_TO_WIDTH); }

class DestinationMenu {
public:
    // send_to_ is bound to the option text itself, so each selection changes the puzzle's settings
    // at once, even if the menu is later left with ESC.
    DestinationMenu(ProgramState& state, MakerState& maker)
        : state_(state), maker_(maker), send_to_(state.puzzle_options[OPTION_SEND_TO]) {}

    MakerOutcome run() {
        // The menu lines are read once, but the box text is read again on each pass because the
        // name box writes over the same rows.
        menu_lines_ = read_section(state_, TEXT_SEND_TO_MENU, MENU_LINES);
        draw_instructions_notice();
        draw_send_to_box();
        for (;;) {
            write_box_lines(read_section(state_, TEXT_SEND_TO_BOX, BOX_LINES));
            draw_menu();
            // A setting that matches no line, as one read from a puzzle file can, falls back to
            // the first line, and that line's value becomes option 7.
            if (!send_to_matches_a_line()) select(1);
            if (read_menu_keys() == MakerOutcome::Quit) return MakerOutcome::Quit;
            begin_output();
            if (send_to_ == setting::TO_PRINTER || send_to_ == setting::TO_SCREEN) return MakerOutcome::Continue;
            // A false result means ESC in the name box, so the loop draws the menu box again.
            if (ask_file_name()) return MakerOutcome::Continue;
        }
    }

private:
    void draw_instructions_notice() {
        const bool no_instructions =
            is_blank_text(state_.instruction_sets[CURRENT_INSTRUCTION_SET]) ||
            state_.puzzle_options[OPTION_PRINT_INSTRUCTIONS] == setting::NO;
        if (!no_instructions) return;
        // The panel sits at column 54 and row 10, 24 wide and 4 high, in colour 2.
        draw_framed_panel(state_, 54, 10, 24, 4, 2);
        print_at(11, 56, "No INSTRUCTIONS will");
        print_at(12, 61, "be printed.");
    }

    void draw_send_to_box() { draw_framed_panel(state_, 54, 15, 24, 10, 4); }

    bool send_to_matches_a_line() const {
        for (const std::string& line : menu_lines_)
            if (send_to_of(line) == send_to_) return true;
        return false;
    }

    void draw_menu() {
        // The matching line is drawn highlighted and its 1-based index is stored in
        // send_to_choice; when none matches, send_to_choice keeps its old value.
        for (int i = 1; i <= MENU_LINES; ++i) {
            std::string line = menu_lines_[static_cast<size_t>(i - 1)];
            if (send_to_of(line) == send_to_) {
                use_colors(state_, 15, 4, 0, 7);
                maker_.send_to_choice = static_cast<int16_t>(i);
            } else {
                use_colors(state_, 12, 4, 7, 0);
            }
            // Only the first line also shows the number of copies after it.
            if (i == 1) line += "   " + trim_blanks(state_.puzzle_options[OPTION_COPIES]);
            print_at(BOX_FIRST_ROW + i, MENU_COLUMN, line);
        }
        // The screen colours are set back, because the last line drawn may have left the highlight
        // colours current.
        if (in_color(state_))
            screen_color(15);
        else
            screen_color(7, 0);
    }

    // The highlighted line's value becomes the puzzle's send_to setting at once.
    void select(int choice) {
        maker_.send_to_choice = static_cast<int16_t>(choice);
        send_to_ = send_to_of(menu_lines_[static_cast<size_t>(choice - 1)]);
        draw_menu();
    }

    // Only a single-character key is upper-cased; a two-character extended key keeps its scan byte
    // unchanged.
    static std::string upper_cased(std::string key) {
        if (key.size() == 1) key[0] = upper_ascii(key[0]);
        return key;
    }

    // Until TAB or ENTER (Continue) or ESC (Quit).
    MakerOutcome read_menu_keys() {
        for (;;) {
            const std::string key = upper_cased(key_inkey());
            if (key.empty()) continue;
            // An extended key arrives as NUL followed by its scan code; every other key gets -1,
            // which matches no scan code.
            const bool extended = key.size() == 2 && key[0] == '\0';
            const int scan_code = extended ? static_cast<unsigned char>(key[1]) : -1;
            if (scan_code == scan::UP) {
                select(maker_.send_to_choice == 1 ? MENU_LINES : maker_.send_to_choice - 1);
                continue;
            }
            if (scan_code == scan::DOWN) {
                select(maker_.send_to_choice == MENU_LINES ? 1 : maker_.send_to_choice + 1);
                continue;
            }
            const double value = text_val(key);
            // The digit keys 1 to 5 select their line directly; keys whose value falls outside 1
            // to 5 select nothing.
            if (value > 0 && value < MENU_LINES + 1) select(static_cast<int>(value));
            if (scan_code == scan::F1) show_help(state_, HELP_BACKGROUND);
            if (key == ESC_KEY) return MakerOutcome::Quit;
            if (key == TAB_KEY || key == ENTER_KEY) return MakerOutcome::Continue;
        }
    }

    void begin_output() {
        // html_kind is worked out again on each pass: 1 for the web form, 2 for the web page, 0
        // otherwise, and the extension follows from it.
        maker_.html_kind = 0;
        if (send_to_ == setting::TO_PRINTER) {
            screen_color(31);
            print_at(17, 58, "  NOW PRINTING  ");
            sound_beep();
        }
        if (send_to_ == setting::TO_WEB_FORM) maker_.html_kind = 1;
        if (send_to_ == setting::TO_WEB_PAGE) maker_.html_kind = 2;
        maker_.output_extension = maker_.html_kind != 0 ? ".HTM" : ".TXT";
    }

    static bool is_output_name(const std::string& name) {
        // Only digits, capital letters and the underscore are allowed; the field is edited in
        // upper case, so typed letters pass.
        return name.find_first_not_of(OUTPUT_NAME_CHARS) == std::string::npos;
    }

    void show_refusal(const std::string& message) {
        print_at(MESSAGE_ROW, MESSAGE_COLUMN, message);
        sound_alert();
    }

    // The name box. Returns true when a name was accepted, false after ESC (back to the menu).
    bool ask_file_name() {
        // The name box's text replaces the menu's text in the same box rows.
        write_box_lines(read_section(state_, TEXT_SEND_TO_DISK_BOX, BOX_LINES));
        use_colors(state_, 15, 1, 0, 7);
        print_at(NAME_ROW, EXTENSION_COLUMN, maker_.output_extension);
        std::string command = EDIT_CMD_LINE_KEYS;
        int16_t key = 0;
        std::string text;
        edit_field(state_, command, key, NAME_COLUMN, NAME_ROW, text, "");
        for (;;) {
            set_up_name_field(text);
            key = edit_name(text);
            std::string finish = EDIT_CMD_FINISH;
            // Editing ends at the field's position, where set_up_name_field placed it.
            edit_field(state_, finish, key, state_.edit_col, state_.edit_row, text, "");
            if (key == KEY_ESC) return false;
            const std::string name = trim_blanks(text);
            use_colors(state_, 15, 4);
            // The name is kept without extension even when it is refused, so the next pass shows
            // the field as it was typed.
            maker_.output_file_name = name;
            if (name.empty()) {
                show_refusal(" Name is blank! ");
            } else if (!is_output_name(name)) {
                show_refusal("No punctuation! ");
            } else {
                // For example "PUZ1" becomes "PUZ1.TXT"; make_puzzle takes the extension off again
                // when the output fails.
                maker_.output_file_name = name + maker_.output_extension;
                return true;
            }
        }
    }

    void set_up_name_field(std::string& text) {
        state_.edit_col = NAME_COLUMN;
        state_.edit_row = NAME_ROW;
        set_up_field(state_, FieldSetup{.length = NAME_LENGTH, .foreground = 15, .background = 3,
                                        .line_width = NAME_LENGTH});
        state_.fep(FEP_ACTIVE) = 0;
        // The field starts with the last name kept, empty on the first visit.
        text = maker_.output_file_name;
    }

    // Edits until ENTER, TAB or ESC; other keys that end the editing just go on with it.
    int16_t edit_name(std::string& text) {
        int16_t key = 0;
        for (;;) {
            std::string command;
            state_.fep(FEP_UPPER_CASE) = 1;
            edit_field(state_, command, key, state_.edit_col, state_.edit_row, text, "");
            if (key == KEY_ENTER || key == KEY_TAB || key == KEY_ESC) return key;
        }
    }

    ProgramState& state_;
    MakerState& maker_;
    std::string& send_to_;
    std::vector<std::string> menu_lines_;
};

}  // namespace

// The menu object lives only for this call; everything it chose stays in option 7 and in maker.
MakerOutcome choose_destination(ProgramState& state, MakerState& maker) {
    return DestinationMenu(state, maker).run();
}

}  // namespace lm
