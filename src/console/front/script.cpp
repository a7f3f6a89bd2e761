// Parsing the script language of the headless front end.
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "console/cp437.h"
#include "console/front/headless.h"
#include "console/keys.h"

namespace lm {
namespace {

class Tokenizer {
public:
    explicit Tokenizer(const std::string& text) : text_(text) {}

    // The next token; quoted tokens come back with their quotes.
    std::optional<std::string> next() {
        skip_blanks_and_comments();
        if (pos_ >= text_.size()) return std::nullopt;
        if (text_[pos_] == '"') return quoted();
        size_t start = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // Whether the next token is `token`; only then is it taken.
    bool next_is(const std::string& token) {
        const size_t before = pos_;
        if (next() == token) return true;
        pos_ = before;
        return false;
    }

private:
    void skip_blanks_and_comments() {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_[pos_] == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    std::string quoted() {
        size_t start = pos_++;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
            ++pos_;
        }
        if (pos_ >= text_.size()) throw std::runtime_error("unterminated text: " + text_.substr(start, 20));
        ++pos_;
        return text_.substr(start, pos_ - start);
    }

    const std::string& text_;
    size_t pos_ = 0;
};

bool is_quoted(const std::string& token) { return token.size() >= 2 && token.front() == '"'; }

// The text between the quotes, with \" and \\ unescaped, converted to CP437.
std::string unquote(const std::string& token) {
    std::string inner;
    for (size_t i = 1; i + 1 < token.size(); ++i) {
        if (token[i] == '\\' && i + 2 < token.size()) ++i;
        inner += token[i];
    }
    return *utf8_to_cp437(inner);
}

// A WAIT's seconds: a finite number, not below 0. The virtual clock only moves forward, and a
// clock that is not a number would make every pause of the program wait for ever.
double parse_seconds(const std::string& number) {
    size_t used = 0;
    double seconds = -1;
    try {
        seconds = std::stod(number, &used);
    } catch (const std::exception&) {
    }
    if (used != number.size() || !std::isfinite(seconds) || seconds < 0)
        throw std::runtime_error("WAIT needs a number of seconds, not " + number);
    return seconds;
}

int parse_byte(const std::string& token, const std::string& number) {
    size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(number, &used);
    } catch (const std::exception&) {
    }
    if (used != number.size() || value < 0 || value > 255) throw std::runtime_error("bad byte in " + token);
    return value;
}

// A whole number from low to high, or the script is refused.
long parse_count(const std::string& what, const std::optional<std::string>& token, long low, long high) {
    size_t used = 0;
    long value = low - 1;
    if (token) {
        try {
            value = std::stol(*token, &used);
        } catch (const std::exception&) {
        }
    }
    if (!token || used != token->size() || value < low || value > high)
        throw std::runtime_error(what + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::optional<FileOperation> file_operation_named(const std::string& name) {
    if (name == "OPEN") return FileOperation::Open;
    if (name == "READ") return FileOperation::Read;
    if (name == "WRITE") return FileOperation::Write;
    if (name == "CLOSE") return FileOperation::Close;
    if (name == "REMOVE") return FileOperation::Remove;
    return std::nullopt;
}

ScriptStep step_of(ScriptStep::Kind kind, std::string text = {}) {
    ScriptStep step;
    step.kind = kind;
    step.text = std::move(text);
    return step;
}

}  // namespace

std::vector<ScriptStep> parse_script(const std::string& script) {
    std::vector<ScriptStep> steps;
    Tokenizer tokens(script);
    while (auto token = tokens.next()) {
        const std::string& t = *token;
        if (is_quoted(t)) {
            for (char c : unquote(t)) steps.push_back(step_of(ScriptStep::Kind::Key, std::string(1, c)));
        } else if (t == "SNAP") {
            steps.push_back(step_of(ScriptStep::Kind::Snap));
        } else if (t == "ATTRS") {
            steps.push_back(step_of(ScriptStep::Kind::Attrs));
        } else if (t == "WAIT") {
            auto seconds = tokens.next();
            if (!seconds) throw std::runtime_error("WAIT needs a number of seconds");
            ScriptStep step = step_of(ScriptStep::Kind::Wait);
            step.seconds = parse_seconds(*seconds);
            steps.push_back(step);
        } else if (t == "UNTIL") {
            auto text = tokens.next();
            if (!text || !is_quoted(*text)) throw std::runtime_error("UNTIL needs a \"text\"");
            steps.push_back(step_of(ScriptStep::Kind::Until, unquote(*text)));
        } else if (t == "INTERRUPT" || t == "HANGUP" || t == "CLOSE") {
            // The ways out from outside the program: Ctrl+C (someone is at the keyboard), the
            // terminal hanging up (nobody is), the window's close button (the user may take it back).
            ScriptStep step = step_of(ScriptStep::Kind::Quit, t == "INTERRUPT" ? "" : t == "HANGUP" ? "unattended" : "close");
            step.seconds = t == "INTERRUPT" ? 130 : t == "HANGUP" ? 129 : 0;
            steps.push_back(step);
        } else if (t == "FAULT") {
            // FAULT OFF, or FAULT OPERATION ERROR NTH [ONCE]: the NTH operation of that kind from
            // now on (1, the next) fails with console error ERROR, and every later one too unless
            // ONCE follows (a passing fault, which a second try gets past).
            ScriptStep step = step_of(ScriptStep::Kind::Fault);
            const auto what = tokens.next();
            if (!what || (*what != "OFF" && !file_operation_named(*what)))
                throw std::runtime_error("FAULT needs OPEN, READ, WRITE, CLOSE, REMOVE or OFF");
            if (*what != "OFF") {
                step.operation = *file_operation_named(*what);
                step.error = static_cast<int>(parse_count("FAULT " + *what, tokens.next(), 1, 255));
                step.nth = parse_count("FAULT " + *what, tokens.next(), 1, 1000000);
                step.lasting = !tokens.next_is("ONCE");
            }
            steps.push_back(step);
        } else if (t.rfind("CODE:", 0) == 0) {
            steps.push_back(step_of(ScriptStep::Kind::Key, std::string(1, static_cast<char>(parse_byte(t, t.substr(5))))));
        } else if (t.rfind("SCAN:", 0) == 0) {
            steps.push_back(step_of(ScriptStep::Kind::Key, extended_key(parse_byte(t, t.substr(5)))));
        } else if (auto key = key_from_name(t)) {
            steps.push_back(step_of(ScriptStep::Kind::Key, *key));
        } else {
            throw std::runtime_error("unknown script token: " + t);
        }
    }
    return steps;
}

}  // namespace lm
