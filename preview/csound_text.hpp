// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's output texts as Csound's score and orchestra readers split them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace tivarno {

// The lines of `text` (CR LF, LF or CR breaks) with everything from ";" on removed, keeping only
// those that still hold a non-blank character.
std::vector<std::string_view> StatementLines(std::string_view text);

// The fields of a line separated by runs of blanks and tabs, as Csound's score reader takes
// them: the empty values between two separators of the program's texts vanish.
std::vector<std::string_view> SplitFields(std::string_view line);

// The fields of a score statement after its letter `letter`, which stands alone or joined to p1
// ("i1" and "i 1" both begin a note of instrument 1). Empty optional: `line` holds another
// statement.
std::optional<std::vector<std::string_view>> StatementFields(std::string_view line, char letter);

// The fields read as Csound numbers, p1 first; on failure the first field that is not one.
std::variant<std::vector<double>, std::string_view> ReadPFields(
    const std::vector<std::string_view>& fields);

// A whole token read as a Csound number: [sign] digits [. [digits]] or [sign] . digits, then an
// optional exponent E [sign] digits. Empty optional: the token is not a number, or its magnitude
// lies beyond the double range (above or below).
std::optional<double> ReadCsoundNumber(std::string_view token);

// Where `word` stands in `line` as a whole word (not inside a longer name of letters, digits
// and "_"), or npos. For the 8-bit texts of the readers and the 16-bit lines of a text box.
template <typename Char>
std::size_t FindWord(std::basic_string_view<Char> line, std::basic_string_view<Char> word) {
    const auto isNameCharacter = [](Char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    for (std::size_t at = line.find(word); at != line.npos; at = line.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !isNameCharacter(line[at - 1])) &&
            (end == line.size() || !isNameCharacter(line[end]))) {
            return at;
        }
    }
    return line.npos;
}

// A double converted to a 32-bit count as Csound's C casts do on this machine: truncated towards
// zero, and INT32_MIN for a value out of range or not a number.
std::int32_t TruncateToCount(double value);

}  // namespace tivarno
