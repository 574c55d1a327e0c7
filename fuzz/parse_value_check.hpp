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

// Reads `text` with ParseValue and compares it, bit for bit, with ReferenceParseValue; for a
// finite result also checks FormatDouble against "%.15G", that its text reads back to the same
// text, and ToSingle, FormatSingle ("%.7G", read back through ToSingle) and ToInt16 (nearest,
// ties to even). Empty optional: everything agrees; otherwise what disagreed first.
std::optional<std::string> CheckParseValue(std::string_view text);

}  // namespace tivarno
