/*
 * Handles F3. It stores the field and writes the entries to the puzzle file before asking, so the
 * file keeps the entries as they were before the swap. On Y it checks every clue first and refuses
 * the whole swap when any clue, without trailing blanks, is longer than a hidden word. Otherwise
 * it exchanges the texts in memory on each line where both hold more than blanks. Every way out
 * returns LoadField.
 */
#include "shell/swap_words.h"

#include <string>
#include <utility>

#include "console/console.h"
#include "kit/boxes.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/puzzle_file_io.h"
#include "puzzle/word_list_screen.h"

namespace lm {

namespace {

void ask_to_swap(const ProgramState& state) {
    clear_message_area(state);
    set_screen_colors(state);
    print_at(21, 23, "SWAP THE HIDDEN WORDS WITH THE CLUES.");
    print_at(22, 18, "ANY clue longer than 20 characters = NO swapping.");
    print_at(23, 16, "Blank hidden word or clue = NO swap on that line only.");
    print_at(24, 32, "CONTINUE?   Y - N");
}

// Reports the long clue and leaves the editor on it.
void refuse_swap(ProgramState& state, int line) {
    print_at(22, 20, "Clue number " + std::to_string(line) + " is longer than 20 characters!", true);
    print_at(23, 34, "Press any key.");
    // The editor is put on the long clue: the page holding that line, its row on the page, and the
    // clue column.
    state.word_page = static_cast<int16_t>((line - 1) / WORDS_PER_PAGE);
    show_word_page(state, state.word_page, state.word_list);
    state.word_line = static_cast<int16_t>(line);
    state.word_column = WORD_COLUMN_CLUE;
    state.edit_row = static_cast<int16_t>((line - 1) % WORDS_PER_PAGE + FIRST_WORD_ROW);
    state.edit_col = CLUE_COLUMN;
    // The field width becomes the clue's, so the field editor opens on the clue's full width.
    state.fep(FEP_LINE_WIDTH) = CLUE_WIDTH;
    sound_alert();
    key_wait();
    redraw_legend(state);
}

}  // namespace

int first_line_with_long_clue(const WordList& word_list) {
    // Trailing blanks do not count, so a clue padded past the hidden-word width but short in text
    // passes.
    for (int line = 1; line <= MAX_WORDS; ++line) {
        if (static_cast<int>(trim_trailing_blanks(word_list[line][WORD_COLUMN_CLUE]).size()) > HIDDEN_WORD_WIDTH)
            return line;
    }
    return 0;
}

void exchange_hidden_words_and_clues(WordList& word_list) {
    for (int line = 1; line <= MAX_WORDS; ++line) {
        WordLine& entry = word_list[line];
        // A line with either side blank is left exactly as it was.
        if (is_blank_text(entry[WORD_COLUMN_HIDDEN]) || is_blank_text(entry[WORD_COLUMN_CLUE])) continue;
        std::swap(entry[WORD_COLUMN_HIDDEN], entry[WORD_COLUMN_CLUE]);
        // After the length check this cut drops only trailing blanks. Called on its own, it would
        // also cut text off the new hidden word. The new clue is never cut.
        entry[WORD_COLUMN_HIDDEN] = entry[WORD_COLUMN_HIDDEN].substr(0, HIDDEN_WORD_WIDTH);
    }
}

EditorStep swap_hidden_words_and_clues(ProgramState& state) {
    store_field(state);
    save_puzzle_words(state);
    ask_to_swap(state);
    // Anything but Y brings the legend back with nothing swapped, though the entries were already
    // saved.
    if (!wait_for_yes_or_no()) {
        redraw_legend(state);
        return EditorStep::LoadField;
    }
    clear_message_area(state);
    // The swap is all or nothing: one long clue anywhere leaves every line unchanged.
    if (const int line = first_line_with_long_clue(state.word_list); line != 0) {
        refuse_swap(state, line);
        return EditorStep::LoadField;
    }
    exchange_hidden_words_and_clues(state.word_list);
    show_word_page(state, state.word_page, state.word_list);
    redraw_legend(state);
    set_field_colors(state);
    return EditorStep::LoadField;
}

}  // namespace lm
