// SPDX-License-Identifier: GPL-3.0-or-later
// The values of a session block as text: numbers that read back bit for bit, and quoted texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// The shortest decimal text that reads back to the same double (single): "0.1", "-0", "1e+300".
// Round-trip form, unlike FormatDouble's fifteen digits. Finite values only are read back.
std::string WriteDouble(double value);
std::string WriteSingle(float value);

// Reads what WriteDouble (WriteSingle) writes, the whole text and nothing else. Empty optional:
// not such a number, or not finite, or beyond the type's range.
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadSingle(std::string_view text);
// A decimal integer, "-" allowed; empty optional for anything else or beyond ±10^15.
std::optional<long long> ReadWhole(std::string_view text);

// A JSON string literal of UTF-16 code units: printable ASCII stands for itself, except `"`,
// `\`, `<` and `>`; every other unit (line breaks, U+FEFF, an unpaired surrogate) is written
// \uXXXX. Cannot fail.
std::string QuoteUnits(std::u16string_view units);
// The same for bytes, read as UTF-8: each character as its code units; a byte that is not part
// of a valid UTF-8 sequence is written as the unit U+DC00 + byte, which valid UTF-8 never gives.
std::string QuoteBytes(std::string_view bytes);

// Reads a JSON string literal (the whole text): escapes as JSON has them, raw printable ASCII
// and raw UTF-8 characters. Empty optional: not such a literal.
std::optional<std::u16string> UnquoteUnits(std::string_view literal);
// The inverse of QuoteBytes. Empty optional: not a literal, or an unpaired surrogate other than
// the U+DC80..U+DCFF of a kept byte.
std::optional<std::string> UnquoteBytes(std::string_view literal);

}  // namespace tivarno
