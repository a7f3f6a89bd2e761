// The program-wide state: created at start-up, alive for the whole run, set back to zero and empty
// by a restart. The shell owns the one instance and hands it to the other subsystems by reference.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "kit/shared_state.h"

namespace lm {

constexpr int MAX_WORDS = 60;
constexpr int WORD_COLUMN_HIDDEN = 0;
constexpr int WORD_COLUMN_CLUE = 1;
constexpr int HIDDEN_WORD_WIDTH = 20;
constexpr int CLUE_WIDTH = 54;
constexpr int PUZZLE_NAME_WIDTH = 18;
constexpr int MAX_PUZZLES = 60;

constexpr int HEADER_FILE_NAME = 1;
constexpr int HEADER_COURSE_NAME = 2;
constexpr int HEADER_PUZZLE_NAME = 3;

constexpr int OPTION_GRID_SIZE = 1;
constexpr int OPTION_DIFFICULTY = 2;
constexpr int OPTION_GRADE = 3;
constexpr int OPTION_ANSWER_SHEET = 4;
constexpr int OPTION_PRINTER_SETUP = 5;
constexpr int OPTION_PRINT_INSTRUCTIONS = 6;
constexpr int OPTION_SEND_TO = 7;
constexpr int OPTION_COPIES = 8;
constexpr int OPTION_SPEED = 9;
constexpr int OPTION_ALPHABETIZE_CLUES = 10;
constexpr int OPTION_HIDDEN_WORDS_ONLY = 11;
constexpr int OPTION_PUZZLE_CASE = 12;
constexpr int OPTION_COUNT = 12;

// The grid sizes a puzzle can have (option 1).
constexpr int MIN_GRID_SIZE = 5;
constexpr int MAX_GRID_SIZE = 39;

// Option values as the options are stored, blank-padded to five characters.
namespace setting {
inline const std::string YES = "  YES";
inline const std::string NO = "   NO";
inline const std::string GRADE_WORD = " WORD";
inline const std::string GRADE_POSITION = "POSIT";
inline const std::string TO_PRINTER = "PRINT";
inline const std::string TO_SCREEN = "VIDEO";
inline const std::string TO_DISK = " DISK";
inline const std::string TO_WEB_FORM = "HTML1";
inline const std::string TO_WEB_PAGE = "HTML2";
inline const std::string SPEED_FAST = " FAST";
inline const std::string SPEED_SLOW = " SLOW";
inline const std::string CASE_UPPER = "UPPER";
inline const std::string CASE_LOWER = "LOWER";
}  // namespace setting

constexpr int CURRENT_INSTRUCTION_SET = 7;
constexpr int GRID_MAP_DIM = 40;
constexpr char CELL_ON = ' ';
constexpr char CELL_OFF = '-';
constexpr int MAKE_PUZZLE_REQUEST = 61;

using WordLine = std::array<std::string, 2>;            // hidden word, clue
using WordList = std::array<WordLine, MAX_WORDS + 1>;   // lines 1..60
using HeaderNames = std::array<std::string, 4>;         // 1 file, 2 course, 3 puzzle
using PuzzleNames = std::array<std::string, MAX_PUZZLES + 1>;
using PuzzleOptions = std::array<std::string, OPTION_COUNT + 1>;
using InstructionSets = std::array<std::string, CURRENT_INSTRUCTION_SET + 1>;
using GridMapColumns = std::array<std::string, GRID_MAP_DIM + 1>;

// The parts of the open puzzle file that are newer in memory than in the file. A change is noted
// here before it is written and stays noted until a write of it succeeds, so a save that fails
// leaves it for the next save, whatever that save is for, to write.
struct UnsavedParts {
    bool course_name = false;
    bool settings = false;  // options 2 to 12 and the six saved instruction sets
    std::array<bool, MAX_PUZZLES + 1> names{};
    std::array<std::optional<uint8_t>, MAX_PUZZLES + 1> grid_sizes{};  // the size byte to store
};

struct ProgramState : SharedState {
    // The in-memory puzzle.
    WordList word_list{};
    HeaderNames header_names{};
    PuzzleNames puzzle_names{};
    int16_t current_puzzle = 0;
    int16_t puzzle_count = 0;
    PuzzleOptions puzzle_options{};
    InstructionSets instruction_sets{};
    GridMapColumns grid_map_columns{};
    int16_t grid_map_in_use = 0;
    std::vector<std::string> file_names;  // 0..60, re-created 0..65 by the file lister
    int16_t file_count = 0;

    // The shell's working variables.
    int16_t editor_key = 0;
    std::string edit_text;
    std::string edit_command;
    std::string edit_format;
    std::string field_before_edit;
    int16_t word_page = 0;
    int16_t word_line = 0;
    int16_t word_column = 0;
    int16_t legend_shown = 0;
    FieldEditorParams saved_field_editor_params{};
    int16_t saved_edit_col = 0;
    int16_t saved_edit_row = 0;
    int16_t exit_menu_choice = 0;
    std::string wordlist_printer_setup;

    // The spell-check menu and the word files.
    std::string known_words;
    int16_t dictionary_open = 0;
    int16_t dictionary_result = 0;
    int16_t popup_row = 0;
    FileField words10_field;
    FileField words20_field;
    int16_t check_row = 0;
    int16_t check_col = 0;
    int16_t check_result = 0;

    // The puzzle file's troubles: the first error of the guarded operation that runs (0 none),
    // whether the current command has told the user already, and how many reports were shown.
    int16_t puzzle_file_error = 0;
    bool puzzle_file_trouble_told = false;
    int puzzle_file_reports = 0;
    // Set while the word-list editor's field is active, from the field editor's start until the
    // field is stored (help and the spell-check menu open over an active field): its text in
    // edit_text is then newer than the word list, and a quit asked for from outside stores it
    // before saving.
    bool word_field_active = false;
    // The puzzle whose entries word_list holds (0 while none is loaded, or after a load that
    // failed half-way): the way out saves them there, whatever a chooser shows meanwhile.
    int16_t loaded_puzzle = 0;
    // What the next save of the puzzle file must write besides its own part.
    UnsavedParts unsaved;

    // The record views of the puzzle file (file 1) while it is open: one view of the whole
    // 76-byte record buffer, onto which every record layout is mapped.
    std::vector<FileField> puzzle_file_fields;
};

}  // namespace lm
