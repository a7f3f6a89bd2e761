// The printer-setup box: top margin, printed lines and bottom margin of printed pages, edited in
// a small box drawn on display page 3 over a copy of page 0.
#pragma once

#include <cstdint>
#include <string>

#include "kit/printer_setup_text.h"  // the limits the box holds the three values to
#include "puzzle/program_state.h"

namespace lm {

// Runs the box with its top-left corner at (setup_row, setup_col) until TAB accepts three values
// in range (setup becomes e.g. "3 60 3", cancelled 0) or ESC leaves it (only while cancelled is
// non-zero; setup and cancelled unchanged). setup_colour is the box's background in colour;
// hint (10 characters) completes "Press [TAB] ". Leaves edit_col, edit_row and the field-editor
// slots as its fields set them.
void edit_printer_setup(ProgramState& state, int setup_row, int setup_col, std::string& setup, int16_t& cancelled,
                        int setup_colour, const std::string& hint);

}  // namespace lm
