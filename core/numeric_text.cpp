// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/numeric_text.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// "&H..." and "&O...": unsigned, read as far as the digits go (blanks between them skipped) and
// rounded once to the nearest double, so that long digit runs do not gather a rounding at every
// digit.
std::optional<double> ReadRadix(std::string_view digits, int bitsPerDigit) {
    const int radix = 1 << bitsPerDigit;
    std::uint64_t mantissa = 0;
    int exponent = 0;     // binary weight of the mantissa's lowest bit
    bool sticky = false;  // a non-zero digit lies below the mantissa
    for (char c : digits) {
        if (IsBlank(c)) continue;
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
// Leading significant digits kept as an integer: 19 always fit in 64 bits.
constexpr int kKeptDigits = 19;

// Eight characters as one word, for reading long digit runs a word at a time; the tests below
// look at every byte alike, so the byte order does not matter.
std::uint64_t Word(std::string_view s, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    return word;
}

constexpr std::uint64_t kEightZeros = 0x3030303030303030;

// Whether every byte of `word` is an ASCII digit, 0x30 to 0x39: its high half is 3, and stays 3
// when 6 is added to it. Only a byte that fails already can carry into the next one.
bool AllDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kSix = 0x0606060606060606;
    return ((word & kHigh) | (((word + kSix) & kHigh) >> 4)) == 0x3333333333333333;
}

// The digits from `at` on, read in whole words: how many, and whether one of them is not '0'.
// Kept out of line, as ZeroWords is: called once a run, and inlined their constants would take
// the registers of the character loop around them.
struct DigitWordsRead {
    std::size_t count = 0;
    bool nonZero = false;
};
[[gnu::noinline]] DigitWordsRead DigitWords(std::string_view s, std::size_t at) {
    DigitWordsRead read;
    for (; s.size() - at >= 8; at += 8, read.count += 8) {
        const std::uint64_t word = Word(s, at);
        if (!AllDigits(word)) break;
        read.nonZero = read.nonZero || word != kEightZeros;
    }
    return read;
}

// How many characters from `at` on are '0', counted in whole words.
[[gnu::noinline]] std::size_t ZeroWords(std::string_view s, std::size_t at) {
    const std::size_t first = at;
    while (s.size() - at >= 8 && Word(s, at) == kEightZeros) at += 8;
    return at - first;
}

// The index of the first character at or after `i` that is not a blank.
std::size_t SkipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
}

// `digits` times ten to `scale`, correctly rounded by from_chars. `digits` holds no sign and
// starts with a significant digit.
struct Rounded {
    double value = 0;
    bool outOfRange = false;
};
Rounded RoundDecimal(std::string& digits, long long scale) {
    digits += 'e';
    char buf[24];
    digits.append(buf, std::to_chars(buf, buf + sizeof buf, scale).ptr);
    Rounded rounded;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(),
                                              rounded.value, std::chars_format::general);
    (void)end;
    rounded.outOfRange = error == std::errc::result_out_of_range;
    return rounded;
}

Rounded RoundInteger(std::uint64_t integer, long long scale) {
    // At most 20 digits, "e" and a sign with 19 digits.
    char buf[48];
    char* const last = buf + sizeof buf;
    char* end = std::to_chars(buf, last - 24, integer).ptr;
    end[0] = 'e';
    end = std::to_chars(end + 1, last, scale).ptr;
    Rounded rounded;
    const auto result = std::from_chars(buf, end, rounded.value, std::chars_format::general);
    rounded.outOfRange = result.ec == std::errc::result_out_of_range;
    return rounded;
}

// The longest leading decimal number of `s`, blanks anywhere in it skipped. The text is read
// once: the first 19 significant digits are kept as an integer, the rest only counted, and a
// long number is rounded from them unless it lies too near a rounding boundary to tell.
std::optional<double> ReadDecimal(std::string_view s) {
    std::size_t i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        i = SkipBlanks(s, i + 1);
    }

    // The significant digits as an integer while they fit, and where the first of them stands:
    // when the value is out of range, that decides whether it overflowed or fell below the
    // smallest double.
    std::uint64_t mantissa = 0;
    long long significantDigits = 0;
    long long digitCount = 0;          // on both sides of the point
    long long digitsBeforePoint = -1;  // -1 until the point is read
    long long leadingZeros = 0;        // zeros before the first significant digit, across the point
    bool droppedNonZero = false;       // a non-zero digit beyond the kept ones
    std::size_t firstSignificant = 0;
    // Digits and one point, blanks skipped. Zeros before the first significant digit and digits
    // past the kept ones only count, so long stretches of them are read a word at a time. The
    // kept digits come first: most digits of most texts are those.
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (!IsDigit(c)) {
            if (IsBlank(c)) continue;
            if (c != '.' || digitsBeforePoint >= 0) break;
            digitsBeforePoint = digitCount;
            continue;
        }
        ++digitCount;
        if (significantDigits > 0 && significantDigits < kKeptDigits) {
            ++significantDigits;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (significantDigits >= kKeptDigits) {
            const DigitWordsRead more = DigitWords(s, i + 1);
            droppedNonZero = droppedNonZero || c != '0' || more.nonZero;
            i += more.count;
            digitCount += static_cast<long long>(more.count);
            significantDigits += static_cast<long long>(more.count) + 1;
        } else if (c != '0') {
            firstSignificant = i;
            significantDigits = 1;
            mantissa = static_cast<std::uint64_t>(c - '0');
        } else {
            const std::size_t more = ZeroWords(s, i + 1);
            i += more;
            digitCount += static_cast<long long>(more);
            leadingZeros += static_cast<long long>(more) + 1;
        }
    }
    const long long integerDigits = digitsBeforePoint < 0 ? digitCount : digitsBeforePoint;
    const long long fractionDigits = digitCount - integerDigits;
    if (digitCount == 0) return 0.0;

    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = SkipBlanks(s, i + 1);
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            j = SkipBlanks(s, j + 1);
        }
        for (; j < s.size(); ++j) {
            if (IsDigit(s[j])) {
                // Saturate: far beyond any double, and far from overflowing the sums below.
                if (exponent < 1'000'000'000'000LL) exponent = exponent * 10 + (s[j] - '0');
            } else if (!IsBlank(s[j])) {
                break;
            }
        }
        if (negativeExponent) exponent = -exponent;
    }
    const auto sign = [negative](double value) { return negative ? -value : value; };
    if (significantDigits == 0) return sign(0.0);

    // Most typed numbers are an exact integer times an exact power of ten: one division or
    // multiplication then rounds exactly once, to the nearest double.
    const long long scale = exponent - fractionDigits;
    if (significantDigits <= kMaxExactDigits && scale >= -kMaxExactPower &&
        scale <= kMaxExactPower) {
        double value = static_cast<double>(mantissa);
        value = scale < 0 ? value / kExactPowersOfTen[-scale] : value * kExactPowersOfTen[scale];
        return sign(value);
    }

    // The number lies in [kept, kept + 1) times ten to the weight of the last kept digit. When
    // both ends round alike, so does every number between them; otherwise all its digits decide.
    const long long dropped = std::max(0LL, significantDigits - kKeptDigits);
    Rounded rounded = RoundInteger(mantissa, scale + dropped);
    if (droppedNonZero) {
        const Rounded above = RoundInteger(mantissa + 1, scale + dropped);
        if (above.value != rounded.value || above.outOfRange != rounded.outOfRange) {
            std::string digits;
            digits.reserve(static_cast<std::size_t>(significantDigits) + 24);
            for (std::size_t at = firstSignificant;
                 static_cast<long long>(digits.size()) < significantDigits; ++at) {
                if (IsDigit(s[at])) digits += s[at];
            }
            rounded = RoundDecimal(digits, scale);
        }
    }
    if (rounded.outOfRange) {
        const long long leadExponent = integerDigits - leadingZeros - 1 + exponent;
        if (leadExponent > 0) return std::nullopt;
        return sign(0.0);
    }
    return sign(rounded.value);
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
    const std::size_t first = SkipBlanks(text, 0);
    if (first < text.size() && text[first] == '&') {
        const std::size_t second = SkipBlanks(text, first + 1);
        const char radix = second < text.size() ? text[second] : '\0';
        if (radix == 'H' || radix == 'h') return ReadRadix(text.substr(second + 1), 4);
        if (radix == 'O' || radix == 'o') return ReadRadix(text.substr(second + 1), 3);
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
