// SPDX-License-Identifier: GPL-3.0-or-later
// Checks ParseValue and the formatters on one text against slow, independent readings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// The value of `text` read long-hand by the C library: blanks dropped, the leading number cut
// out character by character and handed to strtod in the "C" locale (hexadecimal for "&H" and
// "&O"). Empty optional: the number lies beyond the double range.
std::optional<double> ReferenceParseValue(std::string_view text);

// Reads `text` with ParseValue and compares it, bit for bit, with ReferenceParseValue, then runs
// CheckFormatters on the result. Empty optional: everything agrees; otherwise what disagreed
// first.
std::optional<std::string> CheckParseValue(std::string_view text);

// Checks the conversions of one finite double: FormatDouble against "%.15G" and that its text
// reads back to the same text; ToSingle against the nearest single, FormatSingle against "%.7G"
// and read back through ToSingle; ToInt16 against rounding to nearest, ties to even. Empty
// optional: everything agrees; otherwise what disagreed first.
std::optional<std::string> CheckFormatters(double value);

}  // namespace tivarno
