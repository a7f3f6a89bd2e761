#include "kit/field_editor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/text_util.h"

namespace lm {
namespace {

// Cursor shapes by start and stop scan line.
constexpr int UNDERLINE_START = 7;
constexpr int BLOCK_START = 0;
constexpr int CURSOR_STOP = 7;

// Characters a number field accepts.
const std::string NUMBER_KEYS = " 0123456789+-.";

// Scan codes of the three key tables, slots FEP_KEY_LEFT .. FEP_KEY_EXIT_RIGHT. LEAVE marks a
// slot that the table does not change.
constexpr int LEAVE = -1;
using KeyTableCodes = std::array<int, 8>;
constexpr KeyTableCodes JUMP_TABLE = {scan::SHIFT_F11, scan::SHIFT_F12, scan::F11, scan::F12,
                                      scan::UP,        scan::DOWN,       scan::LEFT, scan::RIGHT};
constexpr KeyTableCodes TEXT_TABLE = {scan::LEFT, scan::RIGHT, scan::UP,        scan::DOWN,
                                      LEAVE,      LEAVE,       scan::SHIFT_F11, scan::SHIFT_F12};
constexpr KeyTableCodes LINE_TABLE = {scan::LEFT, scan::RIGHT, NO_KEY, NO_KEY, scan::UP, scan::DOWN, NO_KEY, NO_KEY};

void store_key_table(FieldEditorParams& fep, const KeyTableCodes& codes) {
    for (int i = 0; i < static_cast<int>(codes.size()); ++i)
        if (codes[i] != LEAVE) fep[FEP_KEY_LEFT + i] = static_cast<int16_t>(codes[i]);
}

// Screens with slots left at zero must not divide by zero or index outside the text.
int field_length(const FieldEditorParams& fep) { return std::max<int>(1, fep[FEP_MAX_LENGTH]); }
int field_line_width(const FieldEditorParams& fep) {
    return fep[FEP_LINE_WIDTH] > 0 ? fep[FEP_LINE_WIDTH] : field_length(fep);
}
int field_lines(const FieldEditorParams& fep) { return std::max<int>(1, fep[FEP_LINES]); }

// Shows the field's text, W characters on each of its lines, in the current colours.
void redisplay(const FieldEditorParams& fep, int column, int row, const std::string& text) {
    const int width = field_line_width(fep);
    for (int i = 0; i < field_lines(fep); ++i) {
        screen_locate(row + i, column);
        size_t start = static_cast<size_t>(width) * i;
        if (start < text.size()) screen_print(text.substr(start, width));
    }
}

// ---- number fields -------------------------------------------------------------------------------

// The places of the picture's numeric field: digits before the point and decimals after it.
struct NumberPlaces {
    int before = 0;
    int decimals = 0;
};

// Reads the first numeric field of a picture made of '#' and '.', as the pictures in use are.
NumberPlaces number_places(const std::string& picture) {
    NumberPlaces places;
    size_t i = 0;
    while (i < picture.size() &&
           !(picture[i] == '#' || (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#')))
        ++i;
    bool after_point = false;
    for (; i < picture.size(); ++i) {
        if (picture[i] == '#') {
            (after_point ? places.decimals : places.before)++;
        } else if (picture[i] == '.' && !after_point) {
            after_point = true;
        } else {
            break;
        }
    }
    return places;
}

// Whether the formatted print can show the value in the picture's places: the digits before the
// point, once rounded to the picture's decimals, and a minus sign must fit. A value that does not
// fit would come out as the platform's overflow text, which is no value to read back.
bool number_fits_picture(double value, const std::string& picture) {
    if (!std::isfinite(value)) return false;
    NumberPlaces places = number_places(picture);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", places.decimals, std::fabs(value));
    std::string rounded = digits;
    size_t point = rounded.find('.');
    std::string whole = rounded.substr(0, point);
    bool negative = value < 0 && rounded.find_first_not_of("0.") != std::string::npos;
    int needed = (whole == "0" ? (places.before > 0 ? 1 : 0) : static_cast<int>(whole.size())) +
                 (negative ? 1 : 0);
    return needed <= places.before;
}

// More digits before the picture's point than it has places for, counting every character of the
// picture before the point as a place.
bool too_many_digits_before_point(double value, const std::string& picture) {
    size_t point = picture.find('.');
    if (point == std::string::npos) return false;
    return value > std::pow(10.0, static_cast<double>(point)) - 1;
}

// ---- one editing call ----------------------------------------------------------------------------

class FieldEditing {
public:
    FieldEditing(SharedState& state, std::string& command, int16_t& key, int column, int row,
                 std::string& text, const std::string& picture)
        : state_(state), fep_(state.field_editor_params), command_(command), key_(key),
          column_(column), row_(row), text_(text), picture_(picture) {}

    void run() {
        if (fep_[FEP_ACTIVE] == 0) activate();
        fep_[FEP_MOVE_VERTICAL] = 0;
        fep_[FEP_MOVE_HORIZONTAL] = 0;
        set_insert_mode(false);
        key_loop();
    }

private:
    int length() const { return field_length(fep_); }
    int line_width() const { return field_line_width(fep_); }

    void activate() {
        if (static_cast<int>(text_.size()) < length()) text_ += blanks(length() - static_cast<int>(text_.size()));
        if (state_.color_display == 0) {
            fep_[FEP_FOREGROUND] = 0;
            fep_[FEP_BACKGROUND] = 7;
        }
        screen_color(fep_[FEP_FOREGROUND], fep_[FEP_BACKGROUND]);
        if (fep_[FEP_KEY_LINE_UP] == 0) store_key_table(fep_, TEXT_TABLE);
        int attribute = screen_char_at(row_, column_, true);
        fep_[FEP_SAVED_BACKGROUND] = static_cast<int16_t>(attribute / 16);
        fep_[FEP_SAVED_FOREGROUND] = static_cast<int16_t>(attribute % 16);
        fep_[FEP_ACTIVE] = 1;
        redisplay(fep_, column_, row_, text_);
        if (fep_[FEP_KEEP_CURSOR] == 0 || fep_[FEP_CURSOR_POS] < 1) {
            fep_[FEP_CURSOR_POS] = 1;
            fep_[FEP_CURSOR_ROW] = static_cast<int16_t>(row_);
            fep_[FEP_CURSOR_COL] = static_cast<int16_t>(column_);
        }
        fep_[FEP_KEEP_CURSOR] = 0;
    }

    void key_loop() {
        position_ = fep_[FEP_CURSOR_POS];
        for (;;) {
            screen_locate(fep_[FEP_CURSOR_ROW], fep_[FEP_CURSOR_COL], fep_[FEP_TYPING] != 0);
            if (ended_) break;
            command_ = read_key();
            if (position_ < 1) position_ = 1;
            screen_locate(std::nullopt, std::nullopt, false);
            if (command_[0] != '\0')
                handle_one_byte_key();
            else
                handle_extended_key(command_.size() > 1 ? static_cast<unsigned char>(command_[1]) : 0);
            fep_[FEP_CURSOR_POS] = static_cast<int16_t>(position_);
        }
        fep_[FEP_CURSOR_POS] = static_cast<int16_t>(position_);
        screen_locate(std::nullopt, std::nullopt, false);
    }

    static std::string read_key() {
        std::string pressed;
        while ((pressed = key_inkey()).empty()) {
        }
        return pressed;
    }

    void set_insert_mode(bool on) {
        insert_mode_ = on;
        screen_locate(std::nullopt, std::nullopt, std::nullopt, on ? BLOCK_START : UNDERLINE_START,
                      CURSOR_STOP);
    }

    void end_editing(int code) {
        key_ = static_cast<int16_t>(code);
        ended_ = true;
    }

    // Character p (1-based) of the text; a text shorter than the field reads as padded.
    char& at(int p) {
        if (static_cast<int>(text_.size()) < p) text_ += blanks(p - static_cast<int>(text_.size()));
        return text_[static_cast<size_t>(p - 1)];
    }

    // The text keeps its length through every edit (the field's length after activation).
    void remove_at(int p) {
        at(p);
        text_.erase(static_cast<size_t>(p - 1), 1);
        text_ += ' ';
    }

    void place_cursor() {
        if (position_ > length()) position_ = length();
        fep_[FEP_CURSOR_ROW] = static_cast<int16_t>(row_ + (position_ - 1) / line_width());
        fep_[FEP_CURSOR_COL] = static_cast<int16_t>(column_ + (position_ - 1) % line_width());
        redisplay(fep_, column_, row_, text_);
    }

    void handle_one_byte_key() {
        if (fep_[FEP_TYPING] != 0 && accepts_typing(command_[0])) {
            if (fep_[FEP_UPPER_CASE] != 0) command_ = upper_ascii(command_);
            unsigned char typed = static_cast<unsigned char>(command_[0]);
            if (typed > 31) {
                type_character(static_cast<char>(typed));
                return;
            }
        }
        unsigned char c = static_cast<unsigned char>(command_[0]);
        if (c == KEY_BACKSPACE && position_ > 1) {
            remove_at(position_ - 1);
            --position_;
            place_cursor();
        } else if (c == KEY_ENTER) {
            fep_[FEP_MOVE_VERTICAL] = 1;
            end_editing(c);
        } else if (c <= 31) {
            end_editing(c);
        }
        // A printable character that was not typed is ignored.
    }

    // Whether a typing field takes the key. A number field takes only the characters of a
    // number; the first one typed at its start replaces the old value.
    bool accepts_typing(char ch) {
        if (picture_.empty()) return true;
        if (NUMBER_KEYS.find(ch) == std::string::npos) return false;
        if (position_ == 1) text_ = blanks(length());
        return true;
    }

    void type_character(char ch) {
        if (insert_mode_) {
            size_t kept = std::max(text_.size(), static_cast<size_t>(length()));
            at(position_);
            text_.insert(static_cast<size_t>(position_ - 1), 1, ch);
            text_.resize(kept);
        } else {
            at(position_) = ch;
        }
        ++position_;
        place_cursor();
    }

    void handle_extended_key(int scan_code) {
        const bool typing = fep_[FEP_TYPING] != 0;
        if (scan_code == scan::INS && typing) {
            set_insert_mode(!insert_mode_);
        } else if (scan_code == scan::DEL && typing) {
            set_insert_mode(false);
            remove_at(position_);
            redisplay(fep_, column_, row_, text_);
        } else if (scan_code == fep_[FEP_KEY_LEFT]) {
            if (position_ > 1) move_inside(-1);
        } else if (scan_code == fep_[FEP_KEY_RIGHT]) {
            if (position_ < length()) move_inside(+1);
        } else if (scan_code == fep_[FEP_KEY_LINE_UP]) {
            if (position_ > line_width()) move_inside(-line_width());
        } else if (scan_code == fep_[FEP_KEY_LINE_DOWN]) {
            if (position_ <= length() - line_width()) move_inside(line_width());
        } else if (scan_code == fep_[FEP_KEY_EXIT_UP]) {
            fep_[FEP_MOVE_VERTICAL] = -1;
            end_editing(EXTENDED_KEY_OFFSET + scan_code);
        } else if (scan_code == fep_[FEP_KEY_EXIT_DOWN]) {
            fep_[FEP_MOVE_VERTICAL] = 1;
            end_editing(EXTENDED_KEY_OFFSET + scan_code);
        } else if (scan_code == fep_[FEP_KEY_EXIT_LEFT]) {
            fep_[FEP_MOVE_HORIZONTAL] = -1;
            end_editing(EXTENDED_KEY_OFFSET + scan_code);
        } else if (scan_code == fep_[FEP_KEY_EXIT_RIGHT]) {
            fep_[FEP_MOVE_HORIZONTAL] = 1;
            end_editing(EXTENDED_KEY_OFFSET + scan_code);
        } else if (scan_code == scan::HOME) {
            position_ = 1;
            place_cursor();
        } else if (scan_code == scan::END) {
            position_ = static_cast<int>(text_.find_last_not_of(' ') + 1) + 1;
            place_cursor();
        } else if (scan_code == scan::CTRL_LEFT) {
            word_left();
        } else if (scan_code == scan::CTRL_RIGHT) {
            word_right();
        } else {
            end_editing(EXTENDED_KEY_OFFSET + scan_code);
        }
    }

    void move_inside(int step) {
        position_ += step;
        set_insert_mode(false);
        place_cursor();
    }

    // To the first character of the next word, when that word begins before the field's last
    // position.
    void word_right() {
        if (position_ >= length()) return;
        int p = position_ + 1;
        while (p < length() && at(p) != ' ') ++p;
        while (p < length() && at(p) == ' ') ++p;
        if (p < length()) {
            position_ = p;
            place_cursor();
        }
    }

    // To the first character of the word the cursor is in, or of the word before it.
    void word_left() {
        if (position_ <= 1) return;
        int p = position_ - 1;
        while (p > 1 && at(p) == ' ') --p;
        while (p > 1 && at(p) != ' ') --p;
        if (at(p) == ' ') ++p;
        position_ = p;
        place_cursor();
    }

    SharedState& state_;
    FieldEditorParams& fep_;
    std::string& command_;
    int16_t& key_;
    const int column_;
    const int row_;
    std::string& text_;
    const std::string& picture_;
    int position_ = 1;
    bool insert_mode_ = false;
    bool ended_ = false;
};

// ---- finishing -----------------------------------------------------------------------------------

// Prints the number through the picture and takes back what the screen now shows, so that the
// field's value is exactly what it shows.
void format_number_field(const FieldEditorParams& fep, int column, int row, std::string& text,
                         const std::string& picture, double value) {
    screen_locate(row, column);
    screen_print(text_format_using(picture, {value}));
    std::string shown;
    const int last_column = std::min(column + field_line_width(fep) - 1, SCREEN_COLUMNS);
    for (int c = column; c <= last_column; ++c) shown += static_cast<char>(screen_char_at(row, c));
    text = shown;
}

void finish(SharedState& state, int column, int row, std::string& text, const std::string& picture) {
    FieldEditorParams& fep = state.field_editor_params;
    fep[FEP_UPPER_CASE] = 0;
    screen_color(fep[FEP_SAVED_FOREGROUND], fep[FEP_SAVED_BACKGROUND]);
    fep[FEP_ACTIVE] = 0;
    if (picture.empty()) {
        redisplay(fep, column, row, text);
        return;
    }
    const double value = text_val(text);
    if (too_many_digits_before_point(value, picture) || !number_fits_picture(value, picture)) {
        sound_alert();
        redisplay(fep, column, row, text);
        return;
    }
    format_number_field(fep, column, row, text, picture, value);
}

}  // namespace

void edit_field(SharedState& state, std::string& command, int16_t& key, int column, int row,
                std::string& text, const std::string& picture) {
    if (command == EDIT_CMD_FINISH) {
        finish(state, column, row, text, picture);
    } else if (command == EDIT_CMD_JUMP_KEYS) {
        store_key_table(state.field_editor_params, JUMP_TABLE);
    } else if (command == EDIT_CMD_TEXT_KEYS) {
        store_key_table(state.field_editor_params, TEXT_TABLE);
    } else if (command == EDIT_CMD_LINE_KEYS) {
        store_key_table(state.field_editor_params, LINE_TABLE);
    } else {
        FieldEditing(state, command, key, column, row, text, picture).run();
    }
}

void set_up_field(SharedState& state, const FieldSetup& setup) {
    FieldEditorParams& fep = state.field_editor_params;
    fep[FEP_TYPING] = setup.typing ? 1 : 0;
    fep[FEP_LINES] = static_cast<int16_t>(setup.lines);
    fep[FEP_MAX_LENGTH] = static_cast<int16_t>(setup.length);
    fep[FEP_LINE_WIDTH] = static_cast<int16_t>(setup.line_width > 0 ? setup.line_width : setup.length);
    fep[FEP_FOREGROUND] = static_cast<int16_t>(setup.foreground);
    fep[FEP_BACKGROUND] = static_cast<int16_t>(setup.background);
    fep[FEP_UPPER_CASE] = setup.upper_case ? 1 : 0;
}

void load_key_table(SharedState& state, KeyTable table) {
    switch (table) {
        case KeyTable::Jump: store_key_table(state.field_editor_params, JUMP_TABLE); break;
        case KeyTable::Text: store_key_table(state.field_editor_params, TEXT_TABLE); break;
        case KeyTable::Line: store_key_table(state.field_editor_params, LINE_TABLE); break;
    }
}

void finish_field(SharedState& state, int column, int row, std::string& text, const std::string& picture) {
    finish(state, column, row, text, picture);
}

}  // namespace lm
