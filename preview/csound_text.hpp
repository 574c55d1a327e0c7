// Reading the program's output texts as Csound's score and orchestra readers split them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tivarno {

// The lines of `text` (CR LF, LF or CR breaks) with everything from ";" on removed, keeping only
// those that still hold a non-blank character.
std::vector<std::string_view> StatementLines(std::string_view text);

// The fields of a line separated by runs of blanks and tabs, as Csound's score reader takes
// them: the empty values between two separators of the program's texts vanish.
std::vector<std::string_view> SplitFields(std::string_view line);

// A whole token read as a Csound number: [sign] digits [. [digits]] or [sign] . digits, then an
// optional exponent E [sign] digits. Empty optional: the token is not a number, or its magnitude
// lies beyond the double range (above or below).
std::optional<double> ReadCsoundNumber(std::string_view token);

// A double converted to a 32-bit count as Csound's C casts do on this machine: truncated towards
// zero, and INT32_MIN for a value out of range or not a number.
std::int32_t TruncateToCount(double value);

}  // namespace tivarno
