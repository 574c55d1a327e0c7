// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numeric_text.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tivarno {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "&H..." and "&O...": unsigned, read as far as the digits go and rounded once to the nearest
// double, so that long digit runs do not gather a rounding at every digit.
std::optional<double> ReadRadix(std::string_view digits, int bitsPerDigit) {
    const int radix = 1 << bitsPerDigit;
    std::uint64_t mantissa = 0;
    int exponent = 0;     // binary weight of the mantissa's lowest bit
    bool sticky = false;  // a non-zero digit lies below the mantissa
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0 || d >= radix) break;
        if (mantissa >> 56 == 0) {
            mantissa = mantissa << bitsPerDigit | static_cast<std::uint64_t>(d);
        } else {
            // The mantissa holds more bits than a double: later digits only scale or break ties.
            exponent += bitsPerDigit;
            sticky = sticky || d != 0;
            if (exponent > std::numeric_limits<double>::max_exponent) return std::nullopt;
        }
    }
    const int width = std::bit_width(mantissa);
    constexpr int kPrecision = std::numeric_limits<double>::digits;
    if (width > kPrecision) {
        const int shift = width - kPrecision;
        const std::uint64_t dropped = mantissa & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        mantissa >>= shift;
        exponent += shift;
        if (dropped > half || (dropped == half && (sticky || (mantissa & 1) != 0))) ++mantissa;
    }
    const double value = std::ldexp(static_cast<double>(mantissa), exponent);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
// An integer of up to 15 digits is exact in a double.
constexpr int kMaxExactDigits = 15;

// The longest leading decimal number of a text without blanks.
std::optional<double> ReadDecimal(std::string_view s) {
    std::size_t i = 0;
    std::size_t numberStart = 0;  // from_chars takes "-" but not "+"
    bool negative = false;
    if (i < s.size() && s[i] == '+') {
        numberStart = ++i;
    } else if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }

    // The significant digits as an integer while they fit, and where the first of them stands:
    // when the value is out of range, that decides whether it overflowed or fell below the
    // smallest double.
    std::uint64_t mantissa = 0;
    int significantDigits = 0;
    long long integerDigits = 0;
    long long fractionDigits = 0;
    long long leadingZeros = 0;  // zeros before the first significant digit, across the point
    const auto take = [&](char c) {
        if (significantDigits == 0 && c == '0') {
            ++leadingZeros;
        } else if (significantDigits++ < kMaxExactDigits) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
    };
    for (; i < s.size() && IsDigit(s[i]); ++i, ++integerDigits) take(s[i]);
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++fractionDigits) take(s[i]);
    }
    if (integerDigits + fractionDigits == 0) return 0.0;

    std::size_t numberEnd = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                // Saturate: far beyond any double, and far from overflowing the sums below.
                if (exponent < 1'000'000'000'000LL) exponent = exponent * 10 + (s[j] - '0');
            }
            if (negativeExponent) exponent = -exponent;
            numberEnd = j;
        }
    }

    // Most typed numbers are an exact integer times an exact power of ten: one division or
    // multiplication then rounds exactly once, to the nearest double.
    const long long scale = exponent - fractionDigits;
    if (significantDigits <= kMaxExactDigits && scale >= -kMaxExactPower &&
        scale <= kMaxExactPower) {
        double value = static_cast<double>(mantissa);
        value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
        return negative ? -value : value;
    }

    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + numberStart, s.data() + numberEnd, value,
                                              std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Without a significant digit the text reads as an exact zero, never out of range.
        const long long leadExponent = integerDigits - leadingZeros - 1 + exponent;
        if (leadExponent > 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    return value;
}

// Writes to_chars' scientific output ("-d.ddde+XX") in the program's general form into `out`,
// which must hold at least 32 characters; returns the end.
char* GeneralForm(const char* first, const char* last, int positionalMax, char* out) {
    const bool negative = *first == '-';
    if (negative) ++first;
    char digits[24];
    int count = 0;
    const char* p = first;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, last, exponent);
    while (count > 1 && digits[count - 1] == '0') --count;
    if (count == 1 && digits[0] == '0') {
        *out++ = '0';  // also negative zero
        return out;
    }

    if (negative) *out++ = '-';
    if (exponent >= -4 && exponent <= positionalMax) {
        if (exponent < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int z = -exponent - 1; z > 0; --z) *out++ = '0';
            for (int k = 0; k < count; ++k) *out++ = digits[k];
            return out;
        }
        const int whole = exponent + 1;
        for (int k = 0; k < whole; ++k) *out++ = k < count ? digits[k] : '0';
        if (count > whole) {
            *out++ = '.';
            for (int k = whole; k < count; ++k) *out++ = digits[k];
        }
        return out;
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        for (int k = 1; k < count; ++k) *out++ = digits[k];
    }
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 4, magnitude).ptr;
}

}  // namespace

std::optional<double> ParseValue(std::string_view text) {
    std::size_t blank = 0;
    while (blank < text.size() && !IsBlank(text[blank])) ++blank;
    std::string compact;
    if (blank < text.size()) {
        compact.reserve(text.size());
        for (char c : text) {
            if (!IsBlank(c)) compact += c;
        }
        text = compact;
    }
    if (text.size() >= 2 && text[0] == '&') {
        if (text[1] == 'H' || text[1] == 'h') return ReadRadix(text.substr(2), 4);
        if (text[1] == 'O' || text[1] == 'o') return ReadRadix(text.substr(2), 3);
    }
    return ReadDecimal(text);
}

std::string FormatDouble(double value) {
    // No caller passes these; spell them plainly rather than misread to_chars' text.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    char sci[40];
    char out[40];
    const char* end =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
    return std::string(out, GeneralForm(sci, end, 14, out));
}

std::string FormatSingle(float value) {
    // No caller passes these; spell them plainly rather than misread to_chars' text.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    char sci[40];
    char out[40];
    const char* end =
        std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 6).ptr;
    return std::string(out, GeneralForm(sci, end, 6, out));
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
