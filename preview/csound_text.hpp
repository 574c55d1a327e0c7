// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's output texts as Csound's score and orchestra readers split them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// How Csound's score writer reads a field of a statement from p4 on, where the score reader has
// kept a token that is not a Csound number as one field: a token that starts with a digit, ".",
// "+", "-" or "z" and holds only those, "e", "E", "n", "p", "<", ">", "~", "(" and ")". The
// writer takes the number its start spells ([sign] digits [. digits] [e [sign] digits]: "1.5"
// of "1.5.5", "2" of "2z"), or 0 when it spells none ("zz"), and prints "pN has illegal number
// TOKEN". A Csound number reads as it is, and so does one whose exponent has no digits ("1e").
struct ScoreWriterReading {
    double value = 0;
    bool illegal = false;  // Csound prints the illegal number message
};

// Empty: a token Csound reads otherwise (a carry "." or "+", a reference, a ramp, an
// expression, a string, a number beyond the double range, or one it cuts into several fields or
// stops the line at).
std::optional<ScoreWriterReading> ReadScoreWriterField(std::string_view token);

// A field Csound reads although it is not a number, and what it prints about it.
struct MisreadField {
    std::size_t pField = 0;  // N of pN
    std::string token;
    double value = 0;
    // The character at which the score reader stops the statement ("sread: unexpected char c",
    // the rest of the line flushed): a letter other than "e", "n", "p" and "z", "," or "_". The
    // field is then read from the token's start before it, and is absent when the token starts
    // with it. Empty: the writer read the field with its illegal number message.
    std::optional<char> stop;
};

// The fields of a statement as Csound reads them, p1 first: p1 to p3 as Csound numbers, the later
// ones with ReadScoreWriterField up to a character that stops the score reader; those it reads
// despite their text listed in `misread`, the one it stops at last.
struct StatementValues {
    std::vector<double> p;
    std::vector<MisreadField> misread;
};

// On failure the first field that Csound does not read as the above.
std::variant<StatementValues, std::string_view> ReadStatementValues(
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
