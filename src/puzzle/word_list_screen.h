// The word-list screen that stays behind everything while a puzzle is edited: the double frame with
// the file, course and puzzle names on row 1, the page of 15 numbered lines (hidden word and clue),
// and the two key legends of the message area. These routines only draw; none reads a key.
#pragma once

#include "kit/colours.h"  // set_screen_colors and set_field_colors, the colours of this screen
#include "puzzle/program_state.h"

namespace lm {

constexpr int WORDS_PER_PAGE = 15;
constexpr int WORD_PAGES = 4;
constexpr int FIRST_WORD_ROW = 5;
constexpr int HIDDEN_WORD_COLUMN = 5;
constexpr int CLUE_COLUMN = 26;

// A name as it stands in its 18-column slot of row 1: trimmed of blanks, cut to the slot, and
// preceded by 9 - length \ 2 blanks.
std::string centred_slot_name(const std::string& name);

// The frame, the column headings, the three names centred in their slots on row 1 and the page
// label. The lines themselves are left to show_word_page. Leaves the field colours current.
void draw_word_list_screen(const SharedState& state, const HeaderNames& header_names);
// Lines page * 15 + 1 to page * 15 + 15 in the current colours, each rewritten over its whole
// width, and the page label of row 1. page is 0 to 3. Leaves the screen colours current.
void show_word_page(const SharedState& state, int page, const WordList& word_list);
// The two headings of row 3, in the current colours (after a screen wrote over them).
void show_column_headings();
// The function-key legend in rows 21 to 24 in the current colours, the joints of its dividers,
// and the picked dictionary word on row 25 when there is one.
void show_editor_keys(const SharedState& state);
// The editing-key legend, the same way.
void show_wp_keys(const SharedState& state);

}  // namespace lm
