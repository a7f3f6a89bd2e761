#include "kit/text_table.h"

#include "console/console.h"

namespace lm {

void TextTableReader::restore(TextSection section) { position_ = text_section_restore_point(section); }

std::string TextTableReader::read_text() {
    std::string_view block = text_table_block();
    if (position_ >= block.size()) {
        raise_error(ERR_OUT_OF_DATA);
        return {};
    }
    std::string item;
    size_t i = position_;
    bool quoted = false;
    if (block[i] == '"') {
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
    position_ = static_cast<uint32_t>(i);
    return item;
}

int16_t TextTableReader::read_number() {
    std::string_view block = text_table_block();
    if (position_ >= block.size()) {
        raise_error(ERR_OUT_OF_DATA);
        return 0;
    }
    size_t end = block.find(',', position_);
    if (end == std::string_view::npos) end = block.size();
    std::string_view item = block.substr(position_, end - position_);
    position_ = static_cast<uint32_t>(end < block.size() ? end + 1 : end);
    long value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') {
            raise_error(ERR_SYNTAX);
            return 0;
        }
        value = value * 10 + (c - '0');
        if (value > 32767) {
            raise_error(ERR_OVERFLOW);
            return 0;
        }
    }
    return static_cast<int16_t>(value);
}

}  // namespace lm
