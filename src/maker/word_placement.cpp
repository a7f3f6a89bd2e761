/*
 * Hides each hidden word in the grid by drawing random start cells and directions until one fits.
 * place_words takes the words in placement order. For each word, place_word draws a start cell and
 * a sign, polls the keyboard, lets choose_direction turn the sign into a step the difficulty
 * allows, and tests the path with word_fits. After growing runs of failures, any_position_left
 * scans every cell with every step reachable_steps allows; if nothing fits, the maker announces it
 * and waits for a way out. On success, write_word stores the letters, shows each cell and records
 * where the word starts.
 */
#include "maker/word_placement.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/console.h"
#include "kit/boxes.h"
#include "maker/grid_fill.h"
#include "maker/maker_screen.h"
#include "maker/placement_keys.h"

namespace lm {
namespace {

// location_code switches to a second letter range for columns past this count.
constexpr int LETTERS_IN_ALPHABET = 26;
constexpr int OUTER_BAND = 2;          // MODE5: cells this close to an edge take a straight word
constexpr int MODE4_CHOICES = 10;      // one in ten words runs right or down, the rest diagonally
// Cap on how many choices MODE5 draws among; one of them gives a straight word.
constexpr int MODE5_MOST_CHOICES = 10;
// Added to word_number to get the choices: word 1 draws among 6, so a straight word comes one time
// in six, falling to one in ten from word 5 onwards.
constexpr int MODE5_FIRST_EXTRA = 5;

// After this many failed attempts in a row the maker first looks whether any position is left at
// all, and then again after twice as many, up to every LONGEST_ROOM_CHECK attempts.
constexpr long FIRST_ROOM_CHECK = 64;
// The interval grows with the failures but never beyond this: checks come at 64, 128, 256 … 8192,
// 16384, then every 8192 (24576, 32768, …).
constexpr long LONGEST_ROOM_CHECK = 8192;

// The column and row offset from one letter to the next.
struct Step {
    int col;
    int row;
};

// Maps a draw of 0 or 1 to -1 or +1.
int draw_sign() { return draw_random(2) * 2 - 1; }

// Reads the sign left in step_col: a positive sign gives left, anything else up, so the sign must
// be set before this runs.
void pick_left_or_up(MakerState& maker) {
    if (maker.step_col > 0) {
        maker.step_col = -1;
        maker.step_row = 0;
    } else {
        maker.step_col = 0;
        maker.step_row = -1;
    }
}

// Same use of the sign as pick_left_or_up: positive gives right, otherwise down.
void pick_right_or_down(MakerState& maker) {
    if (maker.step_col > 0) {
        maker.step_col = 1;
        maker.step_row = 0;
    } else {
        maker.step_col = 0;
        maker.step_row = 1;
    }
}

// Turns the word away from an edge it is too close to; in the middle either way.
int away_from_edge(int start, int length, int size) {
    // With size 15 and length 5: start 3 gives 1, start 12 (more than 10) gives -1, and start 7 is
    // drawn at random.
    if (start < length) return 1;
    if (start > size - length) return -1;
    return draw_sign();
}

// Run from the start row, so a word in an edge column runs along that column.
void pick_vertical(MakerState& maker) {
    maker.step_col = 0;
    maker.step_row = static_cast<int16_t>(away_from_edge(maker.start_row, maker.word_length, maker.grid_size));
}

// Run from the start column, for a word starting in the top or bottom band.
void pick_horizontal(MakerState& maker) {
    maker.step_row = 0;
    maker.step_col = static_cast<int16_t>(away_from_edge(maker.start_col, maker.word_length, maker.grid_size));
}

// A word starting on an even cell (column + row) lies along the rising diagonal, one on an odd cell
// along the falling one.
int diagonal_step_row(int col, int row, int step_col) { return step_col * (((col ^ row) & 1) * 2 - 1); }

// Keeps step_col and derives only the row step, so step_col must already be ±1. For example, cell
// (3,5) with step_col 1 gives (3^5)&1 = 0, so step_row is -1.
void apply_diagonal_rule(MakerState& maker) {
    maker.step_row = static_cast<int16_t>(diagonal_step_row(maker.start_col, maker.start_row, maker.step_col));
}

// Half the draws go left or up, half right or down; the sign in step_col then picks the axis.
void pick_straight(MakerState& maker) {
    if (draw_random(2) + 1 == 1)
        pick_left_or_up(maker);
    else
        pick_right_or_down(maker);
}

// For size 15 the band is positions 1, 2, 14 and 15: at most 2, or more than 13.
bool in_outer_band(int position, int size) { return position <= OUTER_BAND || position > size - OUTER_BAND; }

// One draw in choices gives a straight word. Otherwise, a start column in the band runs vertically
// and a start row in the band runs horizontally; only cells clear of both bands go diagonal.
void choose_hardest_direction(MakerState& maker) {
    const int choices = std::min(maker.word_number + MODE5_FIRST_EXTRA, MODE5_MOST_CHOICES);
    if (draw_random(choices) + 1 == 1)
        pick_straight(maker);
    else if (in_outer_band(maker.start_col, maker.grid_size))
        pick_vertical(maker);
    else if (in_outer_band(maker.start_row, maker.grid_size))
        pick_horizontal(maker);
    else
        apply_diagonal_rule(maker);
}

// Every one of the length cells must lie in 1..grid_size on both axes and hold FREE_CELL, so a
// word never shares a cell with another, even on a matching letter. Length 0 fits anywhere.
bool fits_from(const MakerState& maker, int col, int row, Step step, int length) {
    for (int k = 0; k < length; ++k, col += step.col, row += step.row) {
        if (col < 1 || col > maker.grid_size || row < 1 || row > maker.grid_size) return false;
        if (maker.cell(row, col) != FREE_CELL) return false;
    }
    return true;
}

// Six slots are enough: MODE5 away from the bands gives the four straight steps and two diagonals.
struct Steps {
    std::array<Step, 6> steps{};
    int count = 0;
    void add(Step step) { steps[static_cast<size_t>(count++)] = step; }
};

// Every direction the difficulty can give a word starting at (col, row).
Steps reachable_steps(Difficulty difficulty, int col, int row, int size) {
    // Mirrors choose_direction: Mode1 right only, Mode2 right and down, Mode4 those two and one
    // diagonal, Mode3 the four straight steps, and Mode5 those four plus the diagonals away from
    // the bands.
    constexpr Step RIGHT{1, 0}, DOWN{0, 1}, LEFT{-1, 0}, UP{0, -1};
    Steps reachable;
    reachable.add(RIGHT);
    if (difficulty == Difficulty::Mode1) return reachable;
    reachable.add(DOWN);
    if (difficulty == Difficulty::Mode2) return reachable;
    if (difficulty == Difficulty::Mode4) {
        // Only column step +1, since Mode4 always sets step_col to 1 before its diagonal.
        reachable.add(Step{1, diagonal_step_row(col, row, 1)});
        return reachable;
    }
    reachable.add(LEFT);
    reachable.add(UP);
    // MODE5: the straight directions come from any cell, the diagonals only away from the bands.
    if (difficulty == Difficulty::Mode5 && !in_outer_band(col, size) && !in_outer_band(row, size)) {
        // Both column signs, each with the row step that the cell's parity gives it.
        reachable.add(Step{1, diagonal_step_row(col, row, 1)});
        reachable.add(Step{-1, diagonal_step_row(col, row, -1)});
    }
    return reachable;
}

// Writes along the step chosen by the last attempt, so it relies on word_fits having passed for
// this entry's word. Each letter is drawn and paused on as it goes.
void write_word(MakerState& maker, PuzzleEntry& entry) {
    entry.entry_location = location_code(maker.start_col, maker.start_row);
    int col = maker.start_col;
    int row = maker.start_row;
    for (char letter : entry.entry_word) {
        maker.cell(row, col) = letter;
        draw_grid_cell(maker, row, col);
        col += maker.step_col;
        row += maker.step_row;
        letter_pause(maker);
    }
}

// The word cannot go anywhere: say so and wait for ESC or a new size, reading keys as they come.
MakerOutcome wait_for_way_out(ProgramState& state, const MakerState& maker) {
    // Any key answered with Continue only shows the notice again; just Quit or Restart leave.
    announce_no_room(state, maker);
    sound_alert();
    for (;;) {
        const MakerOutcome outcome = answer_placement_key(state, key_wait());
        if (outcome != MakerOutcome::Continue) return outcome;
        announce_no_room(state, maker);
    }
}

// The entry comes from placement_order at word_number, so word_number must be set first.
MakerOutcome place_word(ProgramState& state, MakerState& maker, Difficulty difficulty) {
    PuzzleEntry& entry =
        maker.puzzle_entries[static_cast<size_t>(maker.placement_order[static_cast<size_t>(maker.word_number)])];
    long failures = 0;
    long next_room_check = FIRST_ROOM_CHECK;
    for (;;) {
        ++maker.placement_attempts;
        maker.start_col = static_cast<int16_t>(draw_random(maker.grid_size) + 1);
        maker.start_row = static_cast<int16_t>(draw_random(maker.grid_size) + 1);
        // A fresh sign on every attempt; choose_direction reads it and may overwrite it.
        maker.step_col = static_cast<int16_t>(draw_sign());
        // Keys are polled before every try, so ESC or a new size is taken even during a long
        // search.
        const MakerOutcome keys = answer_placement_key(state, key_inkey());
        if (keys != MakerOutcome::Continue) return keys;
        choose_direction(maker, difficulty);
        if (word_fits(maker, entry.entry_word)) break;
        // The room check runs only when the failure count reaches next_room_check, and the next
        // one is then scheduled further off.
        if (++failures == next_room_check) {
            next_room_check += std::min(failures, LONGEST_ROOM_CHECK);
            // Scans the whole grid with the same word_length, and draws no random numbers.
            if (!any_position_left(maker, difficulty, maker.word_length)) return wait_for_way_out(state, maker);
        }
    }
    write_word(maker, entry);
    return MakerOutcome::Continue;
}

}  // namespace

// The position in NAMED is the enum's order, Mode1 to Mode4. The comparison is exact and
// case-sensitive.
Difficulty difficulty_of(const std::string& option) {
    constexpr std::array<std::string_view, 4> NAMED = {"MODE1", "MODE2", "MODE3", "MODE4"};
    for (size_t i = 0; i < NAMED.size(); ++i)
        if (option == NAMED[i]) return static_cast<Difficulty>(i);
    return Difficulty::Mode5;
}

std::string location_code(int col, int row) {
    // Columns 1 to 26 give 64 + col, starting at 'A'; columns from 27 give 70 + col, starting at
    // 'a'. So col 3, row 12 gives "C12", and col 28, row 5 gives "b5".
    std::string code(1, static_cast<char>(col <= LETTERS_IN_ALPHABET ? 64 + col : 70 + col));
    code += std::to_string(row);
    return code;
}

// Only Mode1 ignores the sign; the other modes read it through their helpers.
void choose_direction(MakerState& maker, Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Mode1:
            maker.step_col = 1;
            maker.step_row = 0;
            break;
        case Difficulty::Mode2: pick_right_or_down(maker); break;
        case Difficulty::Mode3: pick_straight(maker); break;
        case Difficulty::Mode4:
            // A draw of 0, one time in ten, gives a straight word; all other draws give the
            // forward diagonal.
            if (draw_random(MODE4_CHOICES) == 0) {
                pick_right_or_down(maker);
            } else {
                maker.step_col = 1;
                apply_diagonal_rule(maker);
            }
            break;
        case Difficulty::Mode5: choose_hardest_direction(maker); break;
    }
}

bool word_fits(const MakerState& maker, const std::string& word) {
    return fits_from(maker, maker.start_col, maker.start_row, Step{maker.step_col, maker.step_row},
                     static_cast<int>(word.size()));
}

// Scans row by row and stops at the first start cell and step that fit.
bool any_position_left(const MakerState& maker, Difficulty difficulty, int length) {
    for (int row = 1; row <= maker.grid_size; ++row)
        for (int col = 1; col <= maker.grid_size; ++col) {
            const Steps reachable = reachable_steps(difficulty, col, row, maker.grid_size);
            for (int i = 0; i < reachable.count; ++i)
                if (fits_from(maker, col, row, reachable.steps[static_cast<size_t>(i)], length)) return true;
        }
    return false;
}

// Stops at the first outcome other than Continue, leaving any later words unplaced.
MakerOutcome place_words(ProgramState& state, MakerState& maker) {
    const Difficulty difficulty = difficulty_of(state.puzzle_options[OPTION_DIFFICULTY]);
    for (int number = 1; number <= maker.word_count; ++number) {
        // place_word and the MODE5 chances both read word_number, so it is set before anything
        // else.
        maker.word_number = static_cast<int16_t>(number);
        announce_word(state, maker);
        word_pause(maker);
        use_colors(state, 15, 1);
        const MakerOutcome outcome = place_word(state, maker, difficulty);
        if (outcome != MakerOutcome::Continue) return outcome;
    }
    return MakerOutcome::Continue;
}

}  // namespace lm
