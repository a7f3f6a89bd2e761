// The two lists on the right of the dictionary box: "Scan all words", a window onto both word
// files in one order, and "Suggested", the words whose consonants begin like the word's.
#include <algorithm>

#include "dictionary/dictionary_box.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"

namespace lm {

namespace {

constexpr int LINE_WIDTH = 20;
constexpr int BROWSE_LINE_COL = 31;
constexpr int SUGGESTION_LINE_COL = 55;
constexpr int SCROLL_MARK_COL = 75;
constexpr char SCROLL_THUMB = static_cast<char>(219);
constexpr char SCROLL_TRACK = static_cast<char>(176);
constexpr int PAGE_STEP = LIST_LINES;
constexpr int SCAN_F4 = scan::F1 + 3;
constexpr int SCAN_F5 = scan::F1 + 4;

// A list line as printed: a damaged record's control bytes would move the cursor instead.
std::string list_text(const std::string& text) { return blank_control_bytes(fitted(text, LINE_WIDTH)); }

void show_dictionary_window(DictionaryBox& box) {
    for (int k = 1; k <= LIST_LINES; ++k) {
        use_list_line_colors(box, k == 1 && box.list_highlight);
        print_at(box.box_row + 1 + k, BROWSE_LINE_COL, list_text(box.window.line(k)));
    }
}

// The suggestion lines from entry `top`, with the scroll mark placed by `count` (kept where the
// last list put it when `count` is 0).
void draw_suggestion_lines(DictionaryBox& box, const std::vector<std::string>& entries, int top, int count) {
    if (count != 0) box.thumb_row = top * LIST_LINES / count;
    for (int i = 0; i < LIST_LINES; ++i) {
        const size_t entry = static_cast<size_t>(top + i);
        use_list_line_colors(box, i == 0 && box.list_highlight);
        print_at(box.box_row + 2 + i, SUGGESTION_LINE_COL, list_text(entry < entries.size() ? entries[entry] : ""));
        use_list_line_colors(box, false);
        print_at(box.box_row + 2 + i, SCROLL_MARK_COL, i == box.thumb_row ? SCROLL_THUMB : SCROLL_TRACK);
    }
}

// The frame is drawn in the foreground colour to show which list takes the keys, then the colour
// goes back for the lines drawn after it.
void give_keys_to(DictionaryBox& box, void (*draw_frame)(DictionaryBox&)) {
    use_frame_foreground(box, true);
    draw_frame(box);
    use_frame_foreground(box, false);
}

// Clearing the highlight here means the next redraw of the lines shows no marked first line;
// callers redraw the lines after this.
void take_keys_from(DictionaryBox& box, void (*draw_frame)(DictionaryBox&)) {
    use_frame_foreground(box, false);
    draw_frame(box);
    box.list_highlight = false;
}

ListExit take_word(DictionaryBox& box, const std::string& text) {
    box.word = returned_word(text);
    box.result = DICTIONARY_USE_WORD;
    return ListExit::ReturnFromBox;
}

// suggested_for records the word searched, so the list is searched again only after the look-up
// word changes. The callback draws each partial list while the scan runs.
void search_suggestions(DictionaryBox& box) {
    box.suggestions.clear();
    box.suggested_for = box.look_up_word;
    box.suggestion_top = 0;
    box.suggestions = find_suggestions(box.look_up_word, box.words10, box.words20,
                                       [&box](const std::vector<std::string>& found, int top, int count_before) {
                                           draw_suggestion_lines(box, found, top, count_before);
                                       });
    box.suggestion_top = 0;
}

enum class KeyOutcome { Stay, Next, Exit };

// One key of the suggestion list.
KeyOutcome suggestion_key(DictionaryBox& box, const ListKey& key, ListExit& exit) {
    const int count = static_cast<int>(box.suggestions.size());
    int& top = box.suggestion_top;
    if (!key.extended) {
        if (key.code == KEY_ESC) {
            box.result = DICTIONARY_CANCEL;
            exit = ListExit::ReturnFromBox;
            return KeyOutcome::Exit;
        }
        return key.code == KEY_TAB || key.code == KEY_ENTER ? KeyOutcome::Next : KeyOutcome::Stay;
    }
    switch (key.code) {
        case SCAN_F4:
            // With an empty list, top 0 is not below count 0, so F4 takes "".
            exit = take_word(box, top < count ? box.suggestions[static_cast<size_t>(top)] : "");
            return KeyOutcome::Exit;
        case SCAN_F5: exit = ListExit::ReturnFromBox; return KeyOutcome::Exit;
        case scan::UP:
            if (top > 0) --top;
            break;
        case scan::DOWN:
            // Down stops once the last entry stands on the top line.
            if (top < count - 1) ++top;
            break;
        // Page up from top 12 gives 4; from top 5 it gives 0.
        case scan::PGUP: top = top > PAGE_STEP ? top - PAGE_STEP : 0; break;
        case scan::PGDN:
            // A page down needs top below count - 9: with 20 entries, top 10 moves to 18, and from
            // 18 it stays.
            if (top < count - (PAGE_STEP + 1)) top += PAGE_STEP;
            break;
        default: return KeyOutcome::Stay;
    }
    show_suggestions(box);
    return KeyOutcome::Stay;
}

ListExit run_suggestions(DictionaryBox& box) {
    // The browse lines are redrawn after the highlight is cleared, so they show no marked line
    // while this list has the keys.
    take_keys_from(box, draw_browse_frame);
    show_dictionary_window(box);
    box.legend_mode = LegendMode::Lists;
    show_box_legend(box);
    box.list_highlight = true;
    // Coming back with the same word keeps the earlier list and its place.
    if (box.look_up_word != box.suggested_for) search_suggestions(box);
    give_keys_to(box, draw_suggestion_frame);
    show_suggestions(box);
    for (;;) {
        // Only a key that ends the box overwrites this.
        ListExit exit = ListExit::BackToEditBox;
        const KeyOutcome outcome = suggestion_key(box, read_list_key(), exit);
        if (outcome == KeyOutcome::Exit) return exit;
        if (outcome == KeyOutcome::Next) break;
    }
    // After Tab or Enter, this list gives up the keys the same way and goes back to the edit box.
    take_keys_from(box, draw_suggestion_frame);
    show_suggestions(box);
    return ListExit::BackToEditBox;
}

// One key of the browse list.
KeyOutcome browse_key(DictionaryBox& box, const ListKey& key, ListExit& exit) {
    BrowseWindow& window = box.window;
    if (!key.extended) {
        if (key.code == KEY_ESC) {
            box.result = DICTIONARY_CANCEL;
            exit = ListExit::ReturnFromBox;
            return KeyOutcome::Exit;
        }
        return key.code == KEY_TAB || key.code == KEY_ENTER ? KeyOutcome::Next : KeyOutcome::Stay;
    }
    switch (key.code) {
        // F4 takes the word on the first line of the window.
        case SCAN_F4: exit = take_word(box, window.line(1)); return KeyOutcome::Exit;
        case SCAN_F5: exit = ListExit::ReturnFromBox; return KeyOutcome::Exit;
        case scan::UP:
            if (!window.can_scroll_up()) return KeyOutcome::Stay;
            window.scroll_up();
            break;
        case scan::DOWN:
            if (!window.can_scroll_down()) return KeyOutcome::Stay;
            window.scroll_down();
            break;
        case scan::PGUP:
            if (!window.can_page_up()) return KeyOutcome::Stay;
            // A page up needs at least 8 words before the window, so each of the 8 steps has a
            // word to bring in.
            for (int i = 0; i < PAGE_STEP; ++i) window.scroll_up();
            break;
        case scan::PGDN:
            if (!window.can_page_down()) return KeyOutcome::Stay;
            for (int i = 0; i < PAGE_STEP; ++i) window.scroll_down();
            break;
        default: return KeyOutcome::Stay;
    }
    show_dictionary_window(box);
    return KeyOutcome::Stay;
}

}  // namespace

void draw_browse_frame(DictionaryBox& box) {
    draw_double_box(30, box.box_row + 1, 22, 10);
    print_at(box.box_row + 1, 33, framed_caption("Scan all words"));
}

void draw_suggestion_frame(DictionaryBox& box) {
    draw_double_box(54, box.box_row + 1, 22, 10);
    print_at(box.box_row + 1, 59, framed_caption("Suggested"));
}

void show_suggestions(DictionaryBox& box) {
    draw_suggestion_lines(box, box.suggestions, box.suggestion_top, static_cast<int>(box.suggestions.size()));
}

ListExit run_word_lists(DictionaryBox& box) {
    // The window restarts only for a changed word, so coming back to the list keeps its scrolled
    // place.
    if (box.look_up_word != box.browsed_word) {
        box.browsed_word = box.look_up_word;
        box.window.start(box.look_up_word);
    }
    give_keys_to(box, draw_browse_frame);
    box.list_highlight = true;
    show_dictionary_window(box);
    for (;;) {
        ListExit exit = ListExit::BackToEditBox;
        const KeyOutcome outcome = browse_key(box, read_list_key(), exit);
        if (outcome == KeyOutcome::Exit) return exit;
        // Tab or Enter moves on to the suggestion list, and whatever that list returns ends this
        // call.
        if (outcome == KeyOutcome::Next) return run_suggestions(box);
    }
}

}  // namespace lm
