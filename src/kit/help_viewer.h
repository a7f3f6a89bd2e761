// The help viewer: a menu of 20 topics on display page 3 over a copy of page 0.
#pragma once

#include <string>
#include <vector>

#include "kit/shared_state.h"
#include "kit/text_table.h"

namespace lm {

// Topic numbers; topic k is chosen with the letter of code 64 + k.
enum HelpTopic : int {
    HELP_TOPIC_CHOOSE_FILE = 1,
    HELP_TOPIC_CHOOSE_PUZZLE,
    HELP_TOPIC_CLUES,
    HELP_TOPIC_COPY_SOFTWARE,
    HELP_TOPIC_GRADING,
    HELP_TOPIC_GRID_MAP_KEYS,
    HELP_TOPIC_GRID_MAPPING,
    HELP_TOPIC_GRID_MAP_SIZE,
    HELP_TOPIC_HIDDEN_WORDS,
    HELP_TOPIC_HTML,
    HELP_TOPIC_INSTRUCTIONS,
    HELP_TOPIC_OLD_FILES,
    HELP_TOPIC_PRINT_COLUMNS,
    HELP_TOPIC_PRINTER_SILENT,
    HELP_TOPIC_PRINTS_WEIRD,
    HELP_TOPIC_PUZZLE_SIZE,
    HELP_TOPIC_SAVING_DATA,
    HELP_TOPIC_SCREEN_MOUSE,
    HELP_TOPIC_SPELL_CHECK,
    HELP_TOPIC_WARNING,
};
constexpr int HELP_TOPIC_COUNT = 20;

constexpr int HELP_WINDOW_BACKGROUND = 6;
constexpr int HELP_TOPIC_MAX_ITEMS = 50;
constexpr int HELP_LINE_CAPACITY = 30;
constexpr int HELP_WRAP_WIDTH = 61;
constexpr int HELP_TEXT_LINES = 21;
constexpr char HELP_PARAGRAPH_MARK = '~';
constexpr char HELP_END_MARK = '^';

// Shows help until the user presses ESC on its menu. background: the caller's screen background,
// used for the window's lower shadow (1 from the blue screens, 7 from the grey ones).
void show_help(SharedState& state, int background);

// The text table section of a topic (1 to HELP_TOPIC_COUNT).
TextSection help_topic_section(int topic);

// A topic's items joined end to end, read from its section up to the item holding the end mark
// or HELP_TOPIC_MAX_ITEMS items. items_read, when given, receives how many items were read.
std::string read_help_topic_text(TextTableReader& reader, TextSection section, int* items_read = nullptr);

// Lays a topic's joined text out into lines of at most `width` characters: one paragraph after
// another ("~" ends one, "^" the topic), each broken after its last blank that fits. At most
// HELP_LINE_CAPACITY lines.
std::vector<std::string> layout_help_topic(const std::string& joined_text, int width = HELP_WRAP_WIDTH);

}  // namespace lm
