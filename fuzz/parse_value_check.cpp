// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/parse_value_check.hpp"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/numeric_text.hpp"

namespace tivarno {
namespace {

// Holds ParseValue, FormatDouble, FormatSingle, ToSingle and ToInt16 against answers worked out
// with the C library. CheckParseValue reads a text twice, with ParseValue and with
// ReferenceParseValue, and hands an agreed value on to CheckFormatters, which prints, narrows and
// rounds it. Strtod and Printf share the one "C" locale made here on first use, so the locale of
// the process cannot change the decimal point. Each check returns at its first disagreement, so a
// later step can rely on the earlier ones having held.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

std::optional<double> Strtod(const std::string& number) {
    // Only an infinite result counts as overflow: "1e999" gives no value, while "1e-999"
    // underflows to 0 and is returned as that.
    const double value = strtod_l(number.c_str(), nullptr, CLocale());
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::string Printf(const char* format, double value) {
    // uselocale acts on the calling thread alone, and the previous locale must be put back before
    // returning.
    const locale_t previous = uselocale(CLocale());
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    uselocale(previous);
    return buf;
}

std::string Show(std::optional<double> value) {
    return value ? Printf("%.17g", *value) + " (" + Printf("%a", *value) + ")" : "overflow";
}

// Compares the representations because == would let 0.0 pass for -0.0.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Octal digits as hexadecimal ones: three bits each, regrouped by four from the right.
std::string OctalAsHex(const std::string& octal) {
    // strtod reads hexadecimal but has no octal form. For "17" the bits are 001111, padded on the
    // left to 00001111, which gives "0f".
    std::string bits;
    for (char c : octal) {
        const int d = c - '0';
        bits += (d & 4) ? '1' : '0';
        bits += (d & 2) ? '1' : '0';
        bits += (d & 1) ? '1' : '0';
    }
    while (bits.size() % 4 != 0) bits.insert(bits.begin(), '0');
    std::string hex;
    for (std::size_t k = 0; k < bits.size(); k += 4) {
        const int nibble = (bits[k] - '0') * 8 + (bits[k + 1] - '0') * 4 + (bits[k + 2] - '0') * 2 +
                           (bits[k + 3] - '0');
        hex += "0123456789abcdef"[nibble];
    }
    return hex;
}

// Takes the longest run of digits valid in the base and ignores the rest: hexadecimal "12G" is 18,
// and a prefix with no digit behind it is 0.
std::optional<double> ReferenceRadix(const std::string& rest, bool hex) {
    std::string digits;
    for (char c : rest) {
        const bool fits =
            hex ? std::strchr("0123456789abcdefABCDEF", c) != nullptr : (c >= '0' && c <= '7');
        // strchr also finds the closing NUL of its string, so without the second test a NUL inside
        // the text would count as a hexadecimal digit.
        if (!fits || c == '\0') break;
        digits += c;
    }
    if (digits.empty()) return 0.0;
    return Strtod("0x" + (hex ? digits : OctalAsHex(digits)));
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> ReferenceParseValue(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    }
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        return ReferenceRadix(s.substr(2), true);
    }
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'O' || s[1] == 'o')) {
        return ReferenceRadix(s.substr(2), false);
    }

    // Cut the pieces out one by one and rebuild the number in strtod's own canonical spelling.
    std::size_t at = 0;
    std::string sign;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) sign = s.substr(at++, 1);
    std::string whole;
    while (at < s.size() && Digit(s[at])) whole += s[at++];
    std::string fraction;
    if (at < s.size() && s[at] == '.') {
        ++at;
        while (at < s.size() && Digit(s[at])) fraction += s[at++];
    }
    // With no digit on either side of the point, as in "-" or ".", the value is a positive 0
    // whatever the sign; SameBits would notice a negative one.
    if (whole.empty() && fraction.empty()) return 0.0;
    std::string exponent;
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        std::size_t next = at + 1;
        std::string exponentSign = "+";
        if (next < s.size() && (s[next] == '+' || s[next] == '-')) exponentSign = s[next++];
        std::string digits;
        while (next < s.size() && Digit(s[next])) digits += s[next++];
        // An "e" without digits behind it is no exponent, so "5e+" reads as 5.
        if (!digits.empty()) {
            // Drops leading zeros but keeps one digit: "007" becomes "7", and for "000" the search
            // finds nothing, so the minimum is 2 and "0" remains.
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            // Any exponent this long puts every text of sane length beyond the double range
            // either way; keep strtod clear of its own exponent arithmetic.
            if (digits.size() > 8) digits = "99999999";
            exponent = "e" + exponentSign + digits;
        }
    }
    // The added zeros put a digit on both sides of the point without changing the value: "-.5e3"
    // becomes "-0.50e+3".
    return Strtod(sign + "0" + whole + "." + fraction + "0" + exponent);
}

std::optional<std::string> CheckParseValue(std::string_view text) {
    const std::optional<double> got = ParseValue(text);
    const std::optional<double> expected = ReferenceParseValue(text);
    if (got.has_value() != expected.has_value() || (got && !SameBits(*got, *expected))) {
        return "ParseValue gives " + Show(got) + ", the reference " + Show(expected);
    }
    // Both readings overflowed, so there is no value to format.
    if (!got) return std::nullopt;
    return CheckFormatters(*got);
}

std::optional<std::string> CheckFormatters(double value) {
    std::string printed = Printf("%.15G", value);
    if (printed == "-0") printed = "0";
    const std::string written = FormatDouble(value);
    if (written != printed) {
        return "FormatDouble of " + Show(value) + " gives " + written + ", %.15G " + printed;
    }
    // The few doubles next to the largest one write a text just beyond the double range
    // ("1.79769313486232E+308"), which reads as an overflow like any such text.
    const std::optional<double> back = ParseValue(written);
    // The text is excused only when both readers call it an overflow; if ParseValue alone does,
    // the next test reports it.
    const bool beyondRange = !back && !ReferenceParseValue(written);
    if (!beyondRange && (!back || FormatDouble(*back) != written)) {
        return "FormatDouble text " + written + " reads back as " + Show(back);
    }

    const float nearest = static_cast<float>(value);
    const std::optional<float> single = ToSingle(value);
    // A single must be present exactly when the nearest one is finite, so 1e39 must give none. The
    // byte comparison also tells -0 from 0.
    if (single.has_value() == std::isinf(nearest) ||
        (single && std::memcmp(&*single, &nearest, sizeof nearest) != 0)) {
        return "ToSingle of " + Show(value) + " disagrees with the nearest single";
    }
    if (single) {
        std::string printedSingle = Printf("%.7G", static_cast<double>(*single));
        if (printedSingle == "-0") printedSingle = "0";
        const std::string writtenSingle = FormatSingle(*single);
        if (writtenSingle != printedSingle) {
            return "FormatSingle gives " + writtenSingle + ", %.7G " + printedSingle;
        }
        // The texts are compared, not the values, because seven digits do not identify every
        // single.
        const std::optional<double> singleBack = ParseValue(writtenSingle);
        const std::optional<float> singleAgain =
            singleBack ? ToSingle(*singleBack) : std::optional<float>();
        if (!singleAgain || FormatSingle(*singleAgain) != writtenSingle) {
            return "FormatSingle text " + writtenSingle + " does not read back through ToSingle";
        }
    }

    const double rounded = std::nearbyint(value);  // the default mode: nearest, ties to even
    // The range is tested after rounding: 32767.4 fits as 32767, while 32767.5 goes to the even
    // 32768 and does not. At the other end -32768.5 rounds to -32768 and fits.
    const bool fits = rounded >= -32768 && rounded <= 32767;
    const std::optional<std::int16_t> integer = ToInt16(value);
    if (integer.has_value() != fits || (integer && *integer != rounded)) {
        return "ToInt16 of " + Show(value) + " disagrees with " + Printf("%.17g", rounded);
    }
    return std::nullopt;
}

}  // namespace tivarno
