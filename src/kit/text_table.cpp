/*
 * Decodes the built-in block's comma-separated items and keeps one read position. restore sets
 * that position to a section's first item, and each read moves it past one item. Reading at or
 * past the block's end raises out-of-data and leaves the position as it was.
 */
#include "kit/text_table.h"

#include "console/console.h"

namespace lm {

TextItem decode_text_item(std::string_view block, uint32_t position) {
    std::string item;
    size_t i = position;
    bool quoted = false;
    // Only a leading quote opens quoting. Commas inside the quotes are kept, the closing quote is
    // dropped, and later characters are added until a comma. So "A, B"x,C gives A, Bx, with next
    // at C.
    if (i < block.size() && block[i] == '"') {
        quoted = true;
        ++i;
    }
    for (; i < block.size(); ++i) {
        char c = block[i];
        if (quoted && c == '"') {
            quoted = false;
        } else if (!quoted && c == ',') {
            ++i;
            break;
        } else {
            item += c;
        }
    }
    return {item, static_cast<uint32_t>(i)};
}

NumberItem decode_number_item(std::string_view block, uint32_t position) {
    size_t end = block.find(',', position);
    if (end == std::string_view::npos) end = block.size();
    std::string_view item = position < block.size() ? block.substr(position, end - position) : std::string_view();
    // next skips the comma. For the last item, next is the block's size.
    const auto next = static_cast<uint32_t>(end < block.size() ? end + 1 : end);
    long value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return {0, next, ERR_SYNTAX};
        value = value * 10 + (c - '0');
        // The check comes after each digit, so value never grows past 327679. An empty item gives
        // 0 with no error.
        if (value > 32767) return {0, next, ERR_OVERFLOW};
    }
    return {static_cast<int16_t>(value), next, 0};
}

void TextTableReader::restore(TextSection section) { position_ = text_section_restore_point(section); }

std::string TextTableReader::read_text() {
    std::string_view block = text_table_block();
    if (position_ >= block.size()) {
        raise_error(ERR_OUT_OF_DATA);
        return {};
    }
    TextItem item = decode_text_item(block, position_);
    position_ = item.next;
    return item.text;
}

int16_t TextTableReader::read_number() {
    std::string_view block = text_table_block();
    if (position_ >= block.size()) {
        raise_error(ERR_OUT_OF_DATA);
        return 0;
    }
    NumberItem item = decode_number_item(block, position_);
    position_ = item.next;
    // The position has already moved, so after an error the next read starts at the following
    // item.
    if (item.error != 0) raise_error(item.error);
    return item.value;
}

}  // namespace lm
