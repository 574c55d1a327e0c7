// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a text is one whole output of its kind: score passage, f statement or envelope text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Whether `text` is a number as FormatDouble or FormatSingle writes it: "-" only before a
// nonzero value, no leading or trailing zeros, at most 15 significant digits, positional or
// "d.ddE+dd". Never "inf", "nan", "-0" or an empty text.
bool IsNumberText(std::string_view text);

// What a whole score passage must show beyond its form, when the caller knows it.
struct PassageExpectation {
    std::optional<int> fieldCount;  // fields written, P3 up to the last one (3 to 8)
    std::optional<bool> chordMode;  // "Accordo" rather than "Successione"
};

// Checks that `text` is one whole score passage: the rule line, the instrument line, one comment
// line per written field (P3 first, fixed heads, labels, " Pan =" on P6), seven "i" lines with
// the start and one field per written field two spaces apart (a field may be empty, the start
// may not), and the end-time line; CR LF between lines, none after the last. Every number is a
// number text. Empty optional: it is; otherwise what is wrong first, with its line.
std::optional<std::string> CheckScorePassage(std::string_view text,
                                             const PassageExpectation& expected = {});

// Checks that `text` is one whole GEN07 f statement on one line: "f", the table number, "0", a
// size of 512..4096, the generator number, "0", then 8 step-value pairs for one segment (the
// last value 0) or 7 per segment for two to eight, the step text the one for that count and
// size, each value a whole number from -21 to 21. `plannedCount`, when given, must be the count.
std::optional<std::string> CheckTableStatement(std::string_view text,
                                               std::optional<int> plannedCount = std::nullopt);

// Checks that `text` is what the envelope designer's main "COMPILA" may write: one of its three
// fixed messages (the no-level one followed by two blanks), or the comment line and a linseg or
// expseg statement of 13 or 26 breakpoints whose comment word, start, separators and closing
// agree. The name and K1 text may be anything without a carriage return.
std::optional<std::string> CheckEnvelopeText(std::string_view text);

// The same for the staccato "COMPILA": the frequency message, or the comment line and a statement
// of 7 attack and 6 decay breakpoints, the pause closing it.
std::optional<std::string> CheckStaccatoText(std::string_view text);

// Either of the two: what the envelope designer's output box may hold after a compile.
std::optional<std::string> CheckEnvelopeBoxText(std::string_view text);

}  // namespace tivarno
