// Formatted text: pictures of formatted print, numbers as print items, text to number, the
// rounding into 16-bit integers, and the texts of the runtime errors.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "console/console.h"

namespace lm {
namespace {

// ---- exact decimal rounding ------------------------------------------------------------------

// A magnitude split into its decimal digits.
struct DecimalDigits {
    bool negative = false;
    std::string whole;     // at least one digit
    std::string fraction;  // exactly the requested number of digits
    bool is_zero() const {
        return whole.find_first_not_of('0') == std::string::npos &&
               fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Adds one unit in the last place of a digit string; returns true when it carried out of it.
bool increment_digits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Rounds |value| to `decimals` places on its exact binary value, halves away from zero. A double
// has at most 1074 fractional digits, so printing that many gives its exact decimal expansion,
// and the first dropped digit alone decides the rounding.
DecimalDigits round_exact(double value, int decimals) {
    // A whole number below 2^53 has no fraction at all: its digits are those of the integer, and
    // the long expansion below (over a thousand digits) would only add zeros.
    constexpr double WHOLE_NUMBERS_BELOW = 9007199254740992.0;
    if (std::fabs(value) < WHOLE_NUMBERS_BELOW && std::trunc(value) == value) {
        DecimalDigits out;
        out.negative = std::signbit(value) && value != 0;  // no "-0"
        out.whole = std::to_string(static_cast<long long>(std::fabs(value)));
        out.fraction.assign(static_cast<size_t>(decimals), '0');
        return out;
    }
    constexpr int EXACT_FRACTION_DIGITS = 1074;
    char buffer[400 + EXACT_FRACTION_DIGITS];  // 309 whole digits at most
    DecimalDigits out;
    out.negative = std::signbit(value);
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::fixed, EXACT_FRACTION_DIGITS);
    std::string_view text(buffer, ec == std::errc{} ? static_cast<size_t>(end - buffer) : 0);
    size_t point = text.find('.');
    out.whole = std::string(text.substr(0, point));
    std::string fraction = point == std::string_view::npos ? "" : std::string(text.substr(point + 1));
    fraction.resize(static_cast<size_t>(decimals) + 1, '0');
    bool round_up = fraction.back() >= '5';
    fraction.pop_back();
    if (round_up && increment_digits(fraction) && increment_digits(out.whole))
        out.whole.insert(out.whole.begin(), '1');
    out.fraction = fraction;
    if (out.whole.empty()) out.whole = "0";
    if (out.is_zero()) out.negative = false;  // no "-0"
    return out;
}

// ---- pictures --------------------------------------------------------------------------------

// A numeric field of a picture: "#", ".", leading "+", trailing "-" or "+", "**", "$$", ",".
struct NumericField {
    int whole_places = 0;  // places left of the point, signs, fill and dollar places included
    int decimals = 0;
    bool point = false;
    bool leading_plus = false;
    char trailing_sign = 0;  // '-' or '+'
    bool asterisk_fill = false;
    bool dollar = false;
    bool commas = false;
};

// A string field: "!" (1 character), "&" (whole text) or "\  \" (fixed width).
struct StringField {
    int width = 0;  // 0 for "&"
};

bool is_hash_at(const std::string& s, size_t i) { return i < s.size() && s[i] == '#'; }

bool starts_with_at(const std::string& s, size_t i, std::string_view what) {
    return s.compare(i, what.size(), what) == 0;
}

// Whether a numeric body ("#", ".#", "**", "$$") starts at i.
bool numeric_body_at(const std::string& s, size_t i) {
    return is_hash_at(s, i) || (i < s.size() && s[i] == '.' && is_hash_at(s, i + 1)) ||
           starts_with_at(s, i, "**") || starts_with_at(s, i, "$$");
}

bool numeric_field_at(const std::string& s, size_t i) {
    return numeric_body_at(s, i) || (i < s.size() && s[i] == '+' && numeric_body_at(s, i + 1));
}

// Parses the numeric field starting at i and moves i past it.
NumericField parse_numeric_field(const std::string& s, size_t& i) {
    NumericField f;
    if (s[i] == '+') {
        f.leading_plus = true;
        ++f.whole_places;
        ++i;
    }
    if (starts_with_at(s, i, "**$")) {
        f.asterisk_fill = f.dollar = true;
        f.whole_places += 3;
        i += 3;
    } else if (starts_with_at(s, i, "**")) {
        f.asterisk_fill = true;
        f.whole_places += 2;
        i += 2;
    } else if (starts_with_at(s, i, "$$")) {
        f.dollar = true;
        f.whole_places += 2;
        i += 2;
    }
    while (i < s.size() && (s[i] == '#' || s[i] == ',')) {
        if (s[i] == ',') f.commas = true;
        ++f.whole_places;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        f.point = true;
        ++i;
        while (is_hash_at(s, i)) {
            ++f.decimals;
            ++i;
        }
    }
    if (i < s.size() && (s[i] == '-' || s[i] == '+') && !f.leading_plus) {
        f.trailing_sign = s[i];
        ++i;
    }
    return f;
}

std::string with_commas(const std::string& digits) {
    std::string out;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return out;
}

std::string format_numeric(const NumericField& f, double value) {
    if (!std::isfinite(value)) {
        raise_error(ERR_OVERFLOW);
        return "";
    }
    DecimalDigits d = round_exact(value, f.decimals);
    std::string sign;
    if (f.leading_plus)
        sign = d.negative ? "-" : "+";
    else if (!f.trailing_sign && d.negative)
        sign = "-";  // takes one of the field's places
    std::string whole = f.commas ? with_commas(d.whole) : d.whole;
    std::string dollar = f.dollar ? "$" : "";

    std::string left = sign + dollar + whole;
    // A whole part of 0 is left out when only it keeps the number from fitting (".50", "-.50").
    if (static_cast<int>(left.size()) > f.whole_places && d.whole == "0" && f.point) {
        left = sign + dollar;
        whole.clear();
    }
    std::string right;
    if (f.point) right = "." + d.fraction;
    if (f.trailing_sign == '-') right += d.negative ? "-" : " ";
    if (f.trailing_sign == '+') right += d.negative ? "-" : "+";

    if (static_cast<int>(left.size()) > f.whole_places) return "%" + left + right;  // too wide
    char fill = f.asterisk_fill ? '*' : ' ';
    return std::string(static_cast<size_t>(f.whole_places) - left.size(), fill) + left + right;
}

std::string format_string(const StringField& f, const std::string& text) {
    if (f.width == 0) return text;
    std::string out = text.substr(0, static_cast<size_t>(f.width));
    out.resize(static_cast<size_t>(f.width), ' ');
    return out;
}

// The width of a "\  \" field starting at i (blanks only between the backslashes), 0 when the
// backslash starts no field.
int backslash_field_width(const std::string& s, size_t i) {
    size_t j = i + 1;
    while (j < s.size() && s[j] == ' ') ++j;
    return j < s.size() && s[j] == '\\' ? static_cast<int>(j - i + 1) : 0;
}

// ---- numbers as print items ------------------------------------------------------------------

constexpr int ITEM_DIGITS = 16;

// Splits a number written in scientific notation into its digits and the exponent of the first.
void split_scientific(std::string_view text, std::string& digits, int& exponent) {
    size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    exponent = e == std::string_view::npos ? 0 : std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The significant digits of |value| (at most 16, no trailing zeros) and the decimal exponent of
// the first one. The shortest digits that give the value back are used when there are at most 16
// of them (1e-20 shows as 1D-20), else the value rounded to 16 digits (0.1 + 0.2 shows as .3).
void significant_digits(double value, std::string& digits, int& exponent) {
    char buffer[64];
    auto write = [&](std::to_chars_result result) {
        size_t length = result.ec == std::errc{} ? static_cast<size_t>(result.ptr - buffer) : 0;
        split_scientific(std::string_view(buffer, length), digits, exponent);
    };
    write(std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific));
    if (digits.size() > ITEM_DIGITS)
        write(std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                            ITEM_DIGITS - 1));
}

std::string item_digits(double value) {
    if (value == 0) return "0";
    std::string digits;
    int exponent = 0;
    significant_digits(value, digits, exponent);
    int count = static_cast<int>(digits.size());
    bool fixed = exponent < ITEM_DIGITS && (exponent >= 0 || count - exponent - 1 <= ITEM_DIGITS);
    if (!fixed) {
        // 1.5D+16, as a double precision value is shown
        std::string mantissa = digits.substr(0, 1);
        if (count > 1) mantissa += "." + digits.substr(1);
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp.insert(exp.begin(), '0');
        return mantissa + "D" + (exponent < 0 ? "-" : "+") + exp;
    }
    if (exponent < 0) return "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (count <= exponent + 1) return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

// ---- text to number --------------------------------------------------------------------------

size_t skip_digits(const std::string& s, size_t i) {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i;
}

// The longest number at the start of s from i: sign, digits, point, digits, exponent.
std::string number_prefix(const std::string& s, size_t i) {
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits_start = i;
    i = skip_digits(s, i);
    bool any_digits = i > digits_start;
    if (i < s.size() && s[i] == '.') {
        size_t after_point = skip_digits(s, i + 1);
        any_digits = any_digits || after_point > i + 1;
        i = after_point;
    }
    if (!any_digits) return "";
    std::string number = s.substr(start, i - start);
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t end = skip_digits(s, j);
        if (end > j) number += "e" + s.substr(i + 1, end - i - 1);
    }
    return number;
}

// The number at the start of a text after leading blanks and tabs, in the form std::from_chars
// reads (but for a leading plus sign).
std::string leading_number(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return number_prefix(text, i);
}

// Whether a number that no double can hold is too large rather than too small: whether its first
// significant digit stands left of the point once the exponent has moved it.
bool beyond_largest(std::string_view number) {
    const size_t e = number.find('e');
    const std::string_view mantissa = number.substr(0, e);
    // No text is long enough for an exponent beyond this to be outweighed by its digits.
    constexpr long long EXPONENT_CAP = 1'000'000'000;
    long long exponent = 0;
    if (e != std::string_view::npos) {
        const bool negative = number[e + 1] == '-';
        for (char c : number.substr(e + 1))
            if (c >= '0' && c <= '9') exponent = std::min(exponent * 10 + (c - '0'), EXPONENT_CAP);
        if (negative) exponent = -exponent;
    }
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the first significant digit.
    const long long place = first < point ? static_cast<long long>(point - first) - 1
                                          : -static_cast<long long>(first - point);
    return place + exponent > 0;
}

// A number as leading_number gives it, read the same under every locale (the C library's readers
// take the decimal point from the user's locale, where "3.5" may stop at the point). Past the
// largest double it is infinite and below the smallest it is zero, with its sign, as strtod gives.
double read_number(const std::string& number) {
    const char* first = number.data();
    const char* const last = first + number.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc::result_out_of_range) return value;
    const double sign = first != last && *first == '-' ? -1.0 : 1.0;
    return sign * (beyond_largest(number) ? HUGE_VAL : 0.0);
}

}  // namespace

std::string text_format_using(const std::string& picture, const std::vector<FormatValue>& values) {
    std::string out;
    size_t next_value = 0;
    bool picture_has_field = false;
    for (;;) {
        size_t i = 0;
        while (i < picture.size()) {
            char c = picture[i];
            if (c == '_' && i + 1 < picture.size()) {  // the next character as it stands
                out += picture[i + 1];
                i += 2;
                continue;
            }
            bool numeric = numeric_field_at(picture, i);
            int backslash_width = c == '\\' ? backslash_field_width(picture, i) : 0;
            bool string_field = c == '!' || c == '&' || backslash_width > 0;
            if (!numeric && !string_field) {
                out += c;
                ++i;
                continue;
            }
            picture_has_field = true;
            if (next_value >= values.size()) return out;
            const FormatValue& value = values[next_value++];
            if (numeric) {
                NumericField field = parse_numeric_field(picture, i);
                if (!std::holds_alternative<double>(value)) {
                    raise_error(ERR_TYPE_MISMATCH);
                    return out;
                }
                out += format_numeric(field, std::get<double>(value));
            } else {
                StringField field{c == '!' ? 1 : c == '&' ? 0 : backslash_width};
                i += c == '\\' ? static_cast<size_t>(backslash_width) : 1;
                if (!std::holds_alternative<std::string>(value)) {
                    raise_error(ERR_TYPE_MISMATCH);
                    return out;
                }
                out += format_string(field, std::get<std::string>(value));
            }
        }
        if (next_value >= values.size()) return out;
        if (!picture_has_field) {  // values left and nowhere to put them
            raise_error(ERR_ILLEGAL_FUNCTION_CALL);
            return out;
        }
    }
}

std::string text_number_item(double value, bool to_screen_device) {
    if (!std::isfinite(value)) {
        raise_error(ERR_OVERFLOW);
        return "";
    }
    std::string digits = item_digits(value);
    std::string item = (value < 0 && digits != "0" ? "-" : " ") + digits;
    if (!to_screen_device) item += ' ';
    return item;
}

double text_val(const std::string& text) {
    const std::string number = leading_number(text);
    if (number.empty()) return 0;
    double value = read_number(number);
    if (!std::isfinite(value)) {
        raise_error(ERR_OVERFLOW);
        return 0;
    }
    return value;
}

int text_val_within(const std::string& text, int low, int high) {
    const std::string number = leading_number(text);
    // read_number gives infinity for an exponent past what a double holds, and raises nothing.
    const double value = number.empty() ? 0.0 : read_number(number);
    if (!(value > low)) return low;
    if (!(value < high)) return high;
    return std::clamp(static_cast<int>(std::nearbyint(value)), low, high);
}

int16_t to_int16(double value) {
    double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);  // ties to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        raise_error(ERR_OVERFLOW);
        return 0;
    }
    return static_cast<int16_t>(rounded);
}

std::string error_text(int code) {
    switch (code) {
        case 1: return "NEXT without FOR";
        case 2: return "Syntax error";
        case 3: return "RETURN without GOSUB";
        case 4: return "Out of DATA";
        case 5: return "Illegal function call";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 8: return "Label not defined";
        case 9: return "Subscript out of range";
        case 10: return "Duplicate definition";
        case 11: return "Division by zero";
        case 12: return "Illegal in direct mode";
        case 13: return "Type mismatch";
        case 14: return "Out of string space";
        case 16: return "String formula too complex";
        case 19: return "No RESUME";
        case 20: return "RESUME without error";
        case 24: return "Device timeout";
        case 25: return "Device fault";
        case 27: return "Out of paper";
        case 50: return "FIELD overflow";
        case 51: return "Internal error";
        case 52: return "Bad file number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 56: return "FIELD statement active";
        case 57: return "Device I/O error";
        case 58: return "File already exists";
        case 59: return "Bad record length";
        case 60: return "File too large";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 63: return "Bad record number";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 69: return "Communication-buffer overflow";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 72: return "Disk-media error";
        case 73: return "Advanced feature unavailable";
        case 74: return "Rename across disks";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        default: return "Unprintable error";
    }
}

}  // namespace lm
