#include "console/front/terminal_input.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "console/front/key_decoding.h"

namespace lm {
namespace {

constexpr uint8_t ESC = 0x1b;

// The xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
KeyModifiers modifiers_from_parameter(int parameter) {
    int bits = parameter > 1 ? parameter - 1 : 0;
    return KeyModifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 2) != 0 || (bits & 8) != 0};
}

// The key of "ESC [ n ~" (xterm, VT220, rxvt and the Linux console share these numbers).
std::optional<NamedKey> tilde_key(int number) {
    switch (number) {
        case 1: case 7: return NamedKey::Home;
        case 2: return NamedKey::Ins;
        case 3: return NamedKey::Del;
        case 4: case 8: return NamedKey::End;
        case 5: return NamedKey::PgUp;
        case 6: return NamedKey::PgDn;
        case 11: case 12: case 13: case 14: case 15: return function_key(number - 10);
        case 17: case 18: case 19: case 20: case 21: return function_key(number - 11);
        case 23: case 24: return function_key(number - 12);
        default: return std::nullopt;
    }
}

// The key of the final letter of "ESC [ ... x" or "ESC O x".
std::optional<NamedKey> letter_key(char final) {
    switch (final) {
        case 'A': return NamedKey::Up;
        case 'B': return NamedKey::Down;
        case 'C': return NamedKey::Right;
        case 'D': return NamedKey::Left;
        case 'H': return NamedKey::Home;
        case 'F': return NamedKey::End;
        case 'P': return NamedKey::F1;
        case 'Q': return NamedKey::F2;
        case 'R': return NamedKey::F3;
        case 'S': return NamedKey::F4;
        default: return std::nullopt;
    }
}

// Numbers separated by ';' (an empty field counts as 0, as terminals mean it).
std::vector<int> parameters(const std::string& text) {
    std::vector<int> out;
    std::string field;
    for (char c : text + ';') {
        if (c == ';') {
            out.push_back(field.empty() ? 0 : std::atoi(field.c_str()));
            field.clear();
        } else if (c >= '0' && c <= '9' && field.size() < 6) {
            field += c;
        }
    }
    return out;
}

// A key named by its character code (kitty's "ESC [ code u", xterm's "ESC [ 27 ; m ; code ~").
std::string coded_key(int code, KeyModifiers modifiers) {
    switch (code) {
        case 8: case 127: return fold_key(NamedKey::Backspace, modifiers);
        case 9: return fold_key(NamedKey::Tab, modifiers);
        case 13: return fold_key(NamedKey::Enter, modifiers);
        case 27: return fold_key(NamedKey::Esc, modifiers);
        default: break;
    }
    if (code <= 0 || code > 0x10FFFF) return {};
    auto byte = unicode_to_cp437(static_cast<char32_t>(code));
    if (!byte) return {};
    return fold_char(*byte, modifiers);
}

int utf8_length(uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::string TerminalInputParser::take_key() {
    if (keys_.empty()) return {};
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
}

void TerminalInputParser::emit(const std::string& key) {
    if (!key.empty()) keys_.push_back(key);
}

void TerminalInputParser::feed(uint8_t byte) {
    pending_age_ = 0;
    if (pending_.empty()) {
        feed_plain(byte);
    } else if (static_cast<uint8_t>(pending_[0]) == ESC) {
        feed_escape(byte);
    } else {
        feed_utf8(byte);
    }
}

void TerminalInputParser::feed_plain(uint8_t byte) {
    if (byte == ESC || utf8_length(byte) > 0) {
        pending_.assign(1, static_cast<char>(byte));
        return;
    }
    if (byte >= 0x80) return;  // a stray continuation byte
    switch (byte) {
        case 0: return;  // Ctrl+Space: the PC has no such byte
        case 127: emit("\b"); return;
        case '\n': emit("\r"); return;
        default: emit(std::string(1, static_cast<char>(byte)));
    }
}

void TerminalInputParser::feed_utf8(uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {  // broken character: drop it and read the byte afresh
        pending_.clear();
        feed_plain(byte);
        return;
    }
    pending_ += static_cast<char>(byte);
    if (static_cast<int>(pending_.size()) < utf8_length(static_cast<uint8_t>(pending_[0]))) return;
    auto text = utf8_to_cp437(pending_, true);
    pending_.clear();
    if (text && text->size() == 1) emit(*text);
}

void TerminalInputParser::feed_escape(uint8_t byte) {
    if (pending_.size() == 1) {
        if (byte == '[' || byte == 'O') {
            pending_ += static_cast<char>(byte);
            return;
        }
        pending_.clear();
        if (byte == ESC) {  // Escape pressed twice
            emit("\x1b");
            pending_.assign(1, static_cast<char>(ESC));
            return;
        }
        // ESC before a key is how terminals send Alt with it.
        if (alt_char_scan(byte)) {
            emit(fold_char(byte, KeyModifiers{false, false, true}));
        } else if (byte == 127 || byte == 8) {
            emit("\b");
        } else {
            emit("\x1b");
            feed_plain(byte);
        }
        return;
    }
    if (byte < 0x20 || byte > 0x7e || pending_.size() >= MAX_SEQUENCE) {
        // Not part of any key sequence: drop what was gathered and read the byte afresh.
        pending_.clear();
        feed(byte);
        return;
    }
    pending_ += static_cast<char>(byte);
    if (pending_[1] == 'O') {
        if (byte >= '0' && byte <= '9') return;  // "ESC O 2 P": a modifier before the letter
        finish_ss3();
        return;
    }
    // "ESC [ [ A" (the Linux console's F1 to F5) takes one letter after the second '['.
    if (pending_.size() == 3 && byte == '[') return;
    bool rxvt_suffix = byte == '$' && pending_.find_first_not_of("0123456789", 2) == pending_.size() - 1;
    if ((byte >= 0x40 && byte <= 0x7e) || rxvt_suffix) finish_csi();
}

void TerminalInputParser::finish_ss3() {
    std::string body = pending_.substr(2);
    pending_.clear();
    char final = body.back();
    KeyModifiers modifiers = modifiers_from_parameter(std::atoi(body.substr(0, body.size() - 1).c_str()));
    if (auto key = letter_key(final)) {
        emit(fold_key(*key, modifiers));
        return;
    }
    if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl with an arrow
        emit(fold_key(*letter_key(static_cast<char>(final - 'a' + 'A')), KeyModifiers{false, true, false}));
        return;
    }
    // The keypad in application mode.
    static const std::string keypad_finals = "pqrstuvwxyjkmnoX";
    static const std::string keypad_chars = "0123456789*+-./=";
    if (final == 'M') {
        emit("\r");
    } else if (auto at = keypad_finals.find(final); at != std::string::npos) {
        emit(std::string(1, keypad_chars[at]));
    }
}

void TerminalInputParser::finish_csi() {
    std::string body = pending_.substr(2);
    pending_.clear();
    char final = body.back();
    std::string params_text = body.substr(0, body.size() - 1);
    if (final == '[') return;
    if (!params_text.empty() && params_text[0] == '[') {  // the Linux console's "ESC [ [ A" .. "E"
        if (params_text.size() == 1 && final >= 'A' && final <= 'E') emit(fold_key(function_key(final - 'A' + 1), {}));
        return;
    }
    // Private sequences (mouse, focus and other reports) are no keys.
    if (!params_text.empty() && (params_text[0] == '<' || params_text[0] == '?' || params_text[0] == '>')) return;
    if (params_text.find_first_not_of("0123456789;") != std::string::npos) return;
    std::vector<int> params = parameters(params_text);
    int first = params.empty() ? 0 : params[0];
    KeyModifiers modifiers = modifiers_from_parameter(params.size() > 1 ? params[1] : 1);

    switch (final) {
        case 'Z':
            emit(fold_key(NamedKey::Tab, KeyModifiers{true, false, false}));
            return;
        case 'u':
            emit(coded_key(first, modifiers));
            return;
        case '~':
            if (first == 27 && params.size() >= 3) {
                emit(coded_key(params[2], modifiers));
                return;
            }
            break;
        case '$':  // rxvt: Shift
            modifiers = KeyModifiers{true, false, false};
            break;
        case '^':  // rxvt: Ctrl
            modifiers = KeyModifiers{false, true, false};
            break;
        case '@':  // rxvt: Ctrl+Shift
            modifiers = KeyModifiers{true, true, false};
            break;
        default:
            if (final >= 'a' && final <= 'd') {  // rxvt: Shift with an arrow
                final = static_cast<char>(final - 'a' + 'A');
                modifiers = KeyModifiers{true, false, false};
            }
            if (auto key = letter_key(final)) emit(fold_key(*key, modifiers));
            return;
    }
    if (auto key = tilde_key(first)) emit(fold_key(*key, modifiers));
}

void TerminalInputParser::time_passed(double seconds) {
    if (pending_.empty()) return;
    pending_age_ += seconds;
    if (pending_age_ >= ESCAPE_TIMEOUT) resolve_on_timeout();
}

// Nothing followed in time: an ESC alone is the Escape key; a started sequence that never ended is
// ESC and the keys typed after it; half a UTF-8 character is dropped.
void TerminalInputParser::resolve_on_timeout() {
    std::string held = pending_;
    pending_.clear();
    pending_age_ = 0;
    if (static_cast<uint8_t>(held[0]) != ESC) return;
    emit("\x1b");
    for (size_t i = 1; i < held.size(); ++i) feed_plain(static_cast<uint8_t>(held[i]));
}

}  // namespace lm
