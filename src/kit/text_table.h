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

// The decoding of one item of a block of comma-separated items, from a position inside the block;
// pure, so that any block (the built-in one, or bytes under test) decodes by the same rules.
struct TextItem {
    std::string text;  // a quoted item without its quotes
    uint32_t next;     // where the following item starts
};
TextItem decode_text_item(std::string_view block, uint32_t position);
struct NumberItem {
    int16_t value;  // 0 after an error
    uint32_t next;
    int error;      // 0, or the runtime error of an item that is no number from 0 to 32767
};
NumberItem decode_number_item(std::string_view block, uint32_t position);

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
