// The dictionary box: its frame, the edit box with the word, and the key legend. The lists on its
// right and the user-word list are in word_lists.cpp and user_word_list.cpp.
#include "dictionary/open_dictionary.h"

#include "dictionary/dictionary_box.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/cp437_chars.h"
#include "kit/field_editor.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {

namespace {

constexpr int BOX_LEFT = 2;
constexpr int BOX_WIDTH = 78;
constexpr int FRAME_LEFT = 3;
constexpr int TITLE_COL = 28;
constexpr int EDIT_COL = 7;
constexpr int EDIT_WIDTH = 20;
constexpr int LEGEND_COL = 4;
constexpr int LEGEND_LINES = 6;
constexpr int ARROW_LINE_COL = 4;
constexpr int TAB_HINT_COL = 24;
constexpr int CAPTION_COL = 42;
constexpr int BLINKING_WHITE = 31;
constexpr int BLINKING_GREY = 23;

// Where editing goes on after a key of the edit box (the marks of the box's key loop).
enum class EditStep { LegendAgain, WordBoxAgain, GoOn, Return };

int edit_row(const DictionaryBox& box) { return box.box_row + 2; }

void draw_frame(DictionaryBox& box) {
    const int r = box.box_row;
    use_box_colors(box);
    for (int row = r; row < r + DICTIONARY_BOX_ROWS; ++row) print_at(row, BOX_LEFT, blanks(BOX_WIDTH));
    draw_double_box(FRAME_LEFT, r, BOX_WIDTH - 2, DICTIONARY_BOX_ROWS);
    print_at(r, TITLE_COL, framed_caption("Dictionary / Spell Check"));
    // The bottom frame row carries the version caption, made from record 1 of the first word file.
    print_at(r + DICTIONARY_BOX_ROWS - 1, CAPTION_COL,
             framed_caption(version_caption_text(box.words10.record(1))));
    draw_browse_frame(box);
    draw_suggestion_frame(box);
    // The two blank bracket pairs at columns 4 and 8 are filled with the arrow characters by the
    // next two prints, at columns 5 and 9.
    print_at(r + 10, ARROW_LINE_COL, "[ ] [ ] [UP] [DOWN] [TAB]");
    print_at(r + 10, ARROW_LINE_COL + 1, UP_ARROW);
    print_at(r + 10, ARROW_LINE_COL + 5, DOWN_ARROW);
}

// The word box with the keys, and the edit box's field set up empty.
void focus_word_box(DictionaryBox& box) {
    // The word box is drawn in the brighter foreground to show it has the keys, then the normal
    // foreground is restored for what follows.
    use_frame_foreground(box, true);
    draw_word_box(box);
    use_frame_foreground(box, false);
    load_key_table(box.state, KeyTable::Line);
    set_up_field(box.state, {.length = EDIT_WIDTH, .foreground = 15, .background = 3, .typing = true});
    // draw_word_box printed the look-up word on this same row and column, so blanking it here
    // leaves the field looking empty before editing starts.
    print_at(edit_row(box), EDIT_COL, blanks(EDIT_WIDTH));
}

EditStep to_the_lists(DictionaryBox& box) {
    // The typed text is committed first, so look_up_word holds it when the lists use it and when
    // LegendAgain reloads it afterwards.
    finish_box_edit(box);
    use_frame_foreground(box, false);
    draw_word_box(box);
    box.legend_mode = LegendMode::Lists;
    show_box_legend(box);
    // Any list exit other than ReturnFromBox goes back to the edit box with the legend redrawn.
    return run_word_lists(box) == ListExit::ReturnFromBox ? EditStep::Return : EditStep::LegendAgain;
}

EditStep act_on_edit_key(DictionaryBox& box) {
    switch (box.box_key) {
        // ESC is the only key that sets DICTIONARY_CANCEL; F5 and the list exits leave the
        // DICTIONARY_SKIP that open_dictionary set.
        case KEY_ESC:
            box.result = DICTIONARY_CANCEL;
            finish_box_edit(box);
            return EditStep::Return;
        case KEY_F1:
            add_user_word(box);
            // GoOn re-enters edit_field with the current text, without redrawing anything.
            return EditStep::GoOn;
        case KEY_F2:
            // WordBoxAgain sets the word box and field up again but does not reload box_text; the
            // user list redraws the legend itself when left with ESC.
            return edit_user_words(box) == ListExit::ReturnFromBox ? EditStep::Return : EditStep::WordBoxAgain;
        case KEY_F3:
            finish_box_edit(box);
            // Restores the word the box was opened with; GoOn then edits it again.
            box.box_text = box.passed_word;
            return EditStep::GoOn;
        case KEY_F4:
            finish_box_edit(box);
            box.word = lower_ascii(box.box_text);
            box.result = DICTIONARY_USE_WORD;
            return EditStep::Return;
        case KEY_F5:
            finish_box_edit(box);
            return EditStep::Return;
        case KEY_TAB:
        case KEY_ENTER: return to_the_lists(box);
        default: return EditStep::GoOn;
    }
}

void run_edit_box(DictionaryBox& box) {
    // Starting with LegendAgain makes the first pass draw the legend, load the word and set up the
    // field.
    EditStep step = EditStep::LegendAgain;
    for (;;) {
        if (step == EditStep::LegendAgain) {
            box.legend_mode = LegendMode::EditBox;
            show_box_legend(box);
            box.box_text = box.look_up_word;
        }
        if (step == EditStep::LegendAgain || step == EditStep::WordBoxAgain) focus_word_box(box);
        // Set before each edit_field call.
        box.state.fep(FEP_UPPER_CASE) = 1;
        box.box_command.clear();
        edit_field(box.state, box.box_command, box.box_key, EDIT_COL, edit_row(box), box.box_text, "");
        step = act_on_edit_key(box);
        if (step == EditStep::Return) return;
    }
}

}  // namespace

// ---- drawing shared by the parts of the box ----

void use_box_colors(const DictionaryBox& box) { use_colors(box.state, 15, 6, 7, 0); }

void use_frame_foreground(const DictionaryBox& box, bool has_keys) {
    // With the keys, colour screens use 14 instead of 15 and mono screens use 15 instead of 7.
    if (in_color(box.state))
        screen_color(has_keys ? 14 : 15);
    else
        screen_color(has_keys ? 15 : 7);
}

void use_list_line_colors(const DictionaryBox& box, bool highlighted) {
    if (highlighted)
        use_colors(box.state, 15, 3, 0, 7);
    else
        use_colors(box.state, 15, 6, 7, 0);
}

std::string framed_caption(const std::string& text) {
    return SINGLE_VERTICAL_DOUBLE_LEFT + text + SINGLE_VERTICAL_DOUBLE_RIGHT;
}

void draw_word_box(DictionaryBox& box) {
    const int r = box.box_row;
    draw_double_box(6, r + 1, 22, 3);
    print_at(r + 1, 10, framed_caption(box.box_mode != 0 ? "Look up word" : "Did not find"));
    // A clue word can be longer than the box; only what fits is shown.
    print_at(r + 2, EDIT_COL, fitted(box.look_up_word, EDIT_WIDTH));
}

void show_box_legend(DictionaryBox& box) {
    const int r = box.box_row;
    const bool colour = in_color(box.state);
    box.state.text_table.restore(TEXT_SPELL_CHECK_KEYS);
    for (int i = 1; i <= LEGEND_LINES; ++i) {
        const std::string item = box.state.text_table.read_text();
        // Legend lines numbered below the mode's value are dimmed, so the mode decides how many of
        // the first lines look inactive.
        const bool active = i >= static_cast<int>(box.legend_mode);
        if (colour)
            screen_color(active ? 15 : 7);
        else
            screen_color(active ? 7 : 0, 0);
        print_at(r + 3 + i, LEGEND_COL, item);
    }
    // "[TAB]" blinks the first time the legend is drawn in a call, to show where the lists are.
    if (!box.tab_blink_done) screen_color(colour ? BLINKING_WHITE : BLINKING_GREY);
    print_at(r + 10, TAB_HINT_COL, "[TAB]");
    box.tab_blink_done = true;
    // Puts the normal foreground back whether or not the blink colour was used.
    screen_color(colour ? 15 : 7);
}

void finish_box_edit(DictionaryBox& box) {
    // Trimming blanks at both ends means an edit of only blanks yields an empty word.
    finish_field(box.state, EDIT_COL, edit_row(box), box.box_text);
    box.box_text = trim_blanks(box.box_text);
    box.look_up_word = box.box_text;
}

// Only trailing blanks are dropped before lower-casing; leading ones are kept.
std::string returned_word(const std::string& text) { return lower_ascii(trim_trailing_blanks(text)); }

ListKey read_list_key() {
    const std::string key = key_wait();
    // A two-byte key with a NUL first byte is an extended key whose code is the second byte; a
    // one-byte key is ordinary; anything else gives a default ListKey.
    if (key.size() == 2 && key[0] == '\0') return {true, static_cast<unsigned char>(key[1])};
    if (key.size() == 1) return {false, static_cast<unsigned char>(key[0])};
    return {};
}

// ---- the procedure ----

void open_dictionary(SharedState& state, std::string& word, int box_row, std::string& known_words,
                     const FileField& words10_field, const FileField& words20_field, int16_t& result) {
    DictionaryBox box(state, word, box_row, known_words, words10_field, words20_field, result);
    // An incoming result of 0 means spell-check mode, where a word in known_words or in either
    // word file returns at once with result untouched.
    const bool spell_check_mode = result == 0;
    if (spell_check_mode && is_known_word(word, known_words)) return;
    const LookUp first = look_up_in_word_files(word, box.words10, box.words20);
    if (spell_check_mode && first.found) return;

    // The incoming result is kept so the word box caption can choose between "Look up word" and
    // "Did not find".
    box.box_mode = result;
    box.look_up_word = word;
    box.passed_word = word;
    // Skip is the default outcome, so every exit that sets nothing else reports skip.
    result = DICTIONARY_SKIP;
    draw_frame(box);
    run_edit_box(box);
}

}  // namespace lm
