// The two-character number field of the resize and move dialogs: white on magenta (the field
// editor shows black on grey in black and white), digits only, all four arrows ending it.
#pragma once

#include <optional>
#include <string>

#include "gridmaps/map_editor_state.h"

namespace lm {

inline const std::string MAP_NUMBER_PICTURE = "##";

void set_up_map_number_field(MapEditor& editor);
// Edits the field until a key ends it; returns that key's code.
int edit_map_number_field(MapEditor& editor, int row, int column, std::string& text);
// The whole number a finished field holds, or nothing for a text that is no whole number.
std::optional<int> whole_number_of(const std::string& text);

}  // namespace lm
