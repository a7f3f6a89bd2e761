// The printer setup text ("3 60 3") and the wrapping of the instructions into print lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lm {

// What a page setup may hold: margins of 0 to 3 lines around 51 to 66 printed lines.
constexpr int TOP_MARGIN_MAX = 3;
constexpr int PRINTED_LINES_MIN = 51;
constexpr int PRINTED_LINES_MAX = 66;
constexpr int BOTTOM_MARGIN_MAX = 3;

void parse_printer_setup(const std::string& setup, int16_t& top, int16_t& lines, int16_t& bottom);

// lines[1..7] receive the lines; count the number of lines filled.
using InstructionLines = std::array<std::string, 8>;
void wrap_instructions(const std::string& text, InstructionLines& lines, int16_t& count);

}  // namespace lm
