// SPDX-License-Identifier: GPL-3.0-or-later
// The control-rate values that Csound's linseg or expseg gives an envelope line over one note.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "preview/csound_expression.hpp"
#include "preview/preview_result.hpp"

namespace tivarno {

enum class CurveOpcode { Linseg, Expseg };

// Csound's default control rate: 44100 samples per second in blocks of 10.
inline constexpr double kPreviewControlRate = 4410;

// The longest note a preview evaluates, in seconds: a picture gains nothing from more.
inline constexpr double kLongestPreviewNote = 600;

// One value per control period of the note, as the k-rate opcode writes them: value k holds from
// k / controlRate seconds after the note's start. The count is p3 × controlRate rounded, as Csound
// counts the periods of a note.
struct EnvelopeCurve {
    CurveOpcode opcode = CurveOpcode::Linseg;
    double controlRate = kPreviewControlRate;
    double noteDuration = 1;  // p3
    // The sum of the line's durations: the line is cut where the note ends, or holds (linseg) or
    // carries on its last segment (expseg) after the durations run out.
    double lineDuration = 0;
    std::vector<double> values;
};

// Reads the first line of `text` holding the opcode linseg or expseg (comments skipped; the
// output name before the opcode is not checked) and evaluates it on `note` at `controlRate`, in
// double precision in Csound's order of operations. Empty: nothing but blanks and comments.
// Refusal, in Italian: no such line; an argument that does not parse (as "(p3*)"); a division
// by zero (Csound warns and carries on with a meaningless line); parentheses nested deeper than
// kMaxNesting, which the preview does not follow; too few arguments or a value
// missing after the last duration; a first duration that is not positive (Csound then leaves the
// opcode unprepared); for expseg a value 0 or a change of sign between neighbours (Csound's init
// error, worded as FindExpsegRefusal words it for `note` as note 1); values that grow beyond the
// double range; a note longer than kLongestPreviewNote. `controlRate` must be positive.
Preview<EnvelopeCurve> PreviewEnvelope(std::string_view text,
                                       double controlRate = kPreviewControlRate,
                                       const NoteFields& note = NoteFields{});

// Csound's init error on an expseg line, which deletes the note: a breakpoint 0, or two
// neighbouring breakpoints of opposite sign.
struct ExpsegRefusal {
    std::size_t note = 0;  // the index of the refused note among those checked
    // In Italian: that Csound will refuse the line, on which note (its number from 1) and at
    // which breakpoints, that expseg takes neither 0 nor a change of sign, and the note's p3, p4
    // and p5.
    std::string message;
};

// Evaluates the breakpoints of the envelope line of `text` (found as PreviewEnvelope finds it)
// on each of `notes` in turn, the notes a listening plays, and gives the first note on which
// Csound refuses it as an expseg; like Csound, it looks at the durations only to see that they
// are expressions at all. Empty: no expseg line, one with a value missing after its last
// duration or a duration that does not parse, or breakpoints Csound accepts on every note; a note
// on which a breakpoint cannot be evaluated (PreviewEnvelope says why) is passed over.
std::optional<ExpsegRefusal> FindExpsegRefusal(std::string_view text,
                                               std::span<const NoteFields> notes);

}  // namespace tivarno
