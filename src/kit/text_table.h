// The built-in text table: one read-only block of comma-separated items, divided into named
// sections, read item by item from a section's first item.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text_sections.h"  // generated: enum TextSection and the restore points

namespace lm {

// The stored block (generated from data/text_table.txt).
std::string_view text_table_block();
// The offset of a section's first item in the block.
uint32_t text_section_restore_point(TextSection section);
// A section's name ("TEXT_WELCOME"), for messages and tests.
const char* text_section_name(TextSection section);

// The table's single read position.
class TextTableReader {
public:
    void restore(TextSection section);                    // data_restore
    std::string read_text();                              // data_read_text
    int16_t read_number();                                // data_read_number
    uint32_t position() const { return position_; }       // data_read_position
    void reset() { position_ = 0; }

private:
    uint32_t position_ = 0;
};

}  // namespace lm
