// The state of one call of open_dictionary, shared by the box's parts: the edit box and legend
// (open_dictionary.cpp), the browse and suggestion lists (word_lists.cpp) and the user-word list
// (user_word_list.cpp). Everything here lives for one call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/open_dictionary.h"
#include "dictionary/word_browser.h"
#include "dictionary/word_file_source.h"
#include "kit/shared_state.h"

namespace lm {

enum class LegendMode { EditBox = 1, Lists = 4 };
// How a list hands the keys on: the box returns, or the edit box takes them again.
enum class ListExit { ReturnFromBox, BackToEditBox };

struct DictionaryBox {
    DictionaryBox(SharedState& shared, std::string& word_arg, int row, std::string& known, const FileField& view10,
                  const FileField& view20, int16_t& result_arg)
        : state(shared),
          word(word_arg),
          box_row(row),
          known_words(known),
          result(result_arg),
          words10(view10, WORDS10_FILE, WORDS10_RECORD_LENGTH),
          words20(view20, WORDS20_FILE, WORDS20_RECORD_LENGTH),
          window(words10, words20) {}

    SharedState& state;
    std::string& word;
    const int box_row;
    std::string& known_words;
    int16_t& result;
    ConsoleRecordSource words10;
    ConsoleRecordSource words20;

    int16_t box_mode = 0;
    std::string look_up_word;
    std::string passed_word;
    std::string box_text;
    std::string box_command;
    int16_t box_key = 0;
    LegendMode legend_mode = LegendMode::EditBox;
    bool tab_blink_done = false;
    bool leave_box = false;

    BrowseWindow window;
    std::string browsed_word;
    bool list_highlight = false;
    std::vector<std::string> suggestions;
    int suggestion_top = 0;
    std::string suggested_for;
    int thumb_row = 0;
    int user_list_top = 0;
};

// ---- drawing shared by the parts ----
// Colours: the box (white on brown / grey on black); a frame with or without the keys (only the
// foreground changes); a list line, plain or highlighted.
void use_box_colors(const DictionaryBox& box);
void use_frame_foreground(const DictionaryBox& box, bool has_keys);
void use_list_line_colors(const DictionaryBox& box, bool highlighted);
// A caption between the frame characters 181 and 198.
std::string framed_caption(const std::string& text);
void draw_word_box(DictionaryBox& box);
void show_box_legend(DictionaryBox& box);
void finish_box_edit(DictionaryBox& box);
// A word as the box returns it: without trailing blanks, in lower case.
std::string returned_word(const std::string& text);
// A list key: the scan code of an extended key, or the character code of any other (-1 for none).
struct ListKey {
    bool extended = false;
    int code = -1;
};
ListKey read_list_key();

// ---- the lists ----
void draw_browse_frame(DictionaryBox& box);
void draw_suggestion_frame(DictionaryBox& box);
void show_suggestions(DictionaryBox& box);
// TAB or ENTER in the edit box: the browse list, then the suggestion list, take the keys.
ListExit run_word_lists(DictionaryBox& box);
// F1 and F2 of the edit box.
void add_user_word(DictionaryBox& box);
ListExit edit_user_words(DictionaryBox& box);

}  // namespace lm
