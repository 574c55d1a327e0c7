// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number and number to text, always with "." as the decimal point, whatever the locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Reads the longest leading number of `text` after removing every space, tab and line feed:
// "&H1F"/"&O17" integers (unsigned, any length), or [sign] digits [. digits] [E [sign] digits].
// A comma ends the number; a text with no number reads 0. The result is the double nearest to
// the number read (subnormals included). Empty optional: the number lies beyond the double range
// ("1E400"). Magnitudes below half the smallest subnormal read as 0 (with the text's sign).
std::optional<double> ParseValue(std::string_view text);

// At most 15 significant digits, no trailing zeros; positional for decimal exponents -4..14,
// otherwise "1.5E+15" / "5E-05". Negative zero writes "0". A non-finite value (which no caller
// passes) writes "inf", "-inf" or "nan".
std::string FormatDouble(double value);

// The same rule with 7 significant digits and positional form for exponents -4..6.
std::string FormatSingle(float value);

// Plain decimal digits with a leading "-" for negatives: "0", "7", "-32768".
std::string FormatInteger(std::int16_t value);

// Nearest single, ties to even. Empty optional: `value` rounds beyond the single range (or is
// not finite).
std::optional<float> ToSingle(double value);

// Nearest integer, ties to even. Empty optional: it lies outside -32768..32767 (32767.5 rounds to
// 32768) or `value` is not finite.
std::optional<std::int16_t> ToInt16(double value);

}  // namespace tivarno
