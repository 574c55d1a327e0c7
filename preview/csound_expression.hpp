// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the envelope lines' arguments, evaluated once at the start of a note.
#pragma once

#include <array>
#include <string_view>
#include <variant>

namespace tivarno {

// The p-fields of the note an envelope is shown on: p1 .. p5 (instrument, start, duration,
// amplitude, frequency). Csound gives later p-fields the value 0.
struct NoteFields {
    std::array<double, 5> p{1, 0, 1, 1, 440};

    friend bool operator==(const NoteFields&, const NoteFields&) = default;
};

// Why an expression has no value: it does not parse (as "(p3*)"), a division by zero occurs in
// it, which Csound reports and carries on with an infinite or undefined value, or its
// parentheses nest deeper than kMaxNesting, which the reader does not follow.
enum class ExpressionFault { Incomplete, DivisionByZero, TooDeep };

// Far beyond any envelope line a person writes, and shallow enough for any thread's stack.
inline constexpr int kMaxNesting = 200;

// Evaluates numbers, p-fields (p1, p2, ...), unary + and -, the four operations with the usual
// precedence (left to right) and parentheses, in double precision in the order Csound computes
// them. Any text, however long, gives a value or a fault; runs of signs cost no stack.
std::variant<double, ExpressionFault> EvaluateExpression(std::string_view text,
                                                         const NoteFields& note);

}  // namespace tivarno
