#include "core/numeric_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tivarno {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&H..." and "&O...": unsigned, read as far as the digits go.
std::optional<double> ReadRadix(std::string_view digits, int radix) {
    double value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        if (std::isinf(value)) return std::nullopt;
    }
    return value;
}

// The decimal exponent of the first significant digit of `mantissa` (digits with at most one
// "."), shifted by `exponent`; saturated so that absurd exponents stay ordered.
long long LeadingExponent(std::string_view mantissa, std::string_view exponent) {
    long long position = -1;  // digits before the point, minus one
    long long lead = std::numeric_limits<long long>::min();
    bool afterPoint = false;
    long long fractionIndex = 0;
    for (char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!afterPoint) {
            ++position;
            if (c != '0' && lead == std::numeric_limits<long long>::min()) lead = -1;
            if (lead != std::numeric_limits<long long>::min()) ++lead;
        } else {
            ++fractionIndex;
            if (c != '0' && lead == std::numeric_limits<long long>::min()) lead = -fractionIndex;
        }
    }
    long long exp = 0;
    bool negative = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) negative = exponent[i++] == '-';
    for (; i < exponent.size(); ++i) {
        exp = exp * 10 + (exponent[i] - '0');
        if (exp > 1'000'000'000'000LL) break;
    }
    return lead + (negative ? -exp : exp);
}

// Turns to_chars' scientific output ("-d.ddde+XX") into the program's general form.
std::string GeneralForm(const char* first, const char* last, int positionalMax) {
    std::string_view sci(first, static_cast<std::size_t>(last - first));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (digits == "0") return "0";

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent <= positionalMax) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += '.';
                out += digits.substr(whole);
            }
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    char buf[8];
    auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
    out.append(buf, end);
    return out;
}

}  // namespace

std::optional<double> ParseValue(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return ReadRadix(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o') return ReadRadix(std::string_view(s).substr(2), 8);
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissaStart = i;
    std::size_t digitCount = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digitCount;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digitCount;
    }
    if (digitCount == 0) return 0.0;
    const std::size_t mantissaEnd = i;
    std::size_t exponentEnd = mantissaEnd;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            exponentEnd = j;
        }
    }

    // from_chars takes neither "+" nor a bare "." at either end of the mantissa: rebuild it.
    std::string number = "0";
    number.append(s, mantissaStart, mantissaEnd - mantissaStart);
    if (number.back() == '.') number.pop_back();
    if (exponentEnd > mantissaEnd) number.append(s, mantissaEnd, exponentEnd - mantissaEnd);

    double value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        std::string_view mantissa(s.data() + mantissaStart, mantissaEnd - mantissaStart);
        std::string_view exponent;
        if (exponentEnd > mantissaEnd) {
            exponent = std::string_view(s.data() + mantissaEnd + 1, exponentEnd - mantissaEnd - 1);
        }
        if (LeadingExponent(mantissa, exponent) > 0) return std::nullopt;
        value = 0;  // below the smallest double
    }
    (void)ptr;
    if (std::isinf(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string FormatDouble(double value) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14).ptr;
    return GeneralForm(buf, end, 14);
}

std::string FormatSingle(float value) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6).ptr;
    return GeneralForm(buf, end, 6);
}

std::string FormatInteger(std::int16_t value) {
    char buf[8];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

std::optional<float> ToSingle(double value) {
    // The smallest magnitude that rounds to infinity: FLT_MAX plus half its last step (a tie,
    // and FLT_MAX is odd, so it goes up).
    constexpr double kLimit = 0x1.ffffffp+127;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::int16_t> ToInt16(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double floor = std::floor(value);
    double rest = value - floor;
    double rounded = floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0)) rounded = floor + 1;
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

}  // namespace tivarno
