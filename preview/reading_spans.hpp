// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of an output line are coloured for reading: comments, and alternate fields.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tivarno {

// Comment: from ";" to the end of the line. FirstColour and SecondColour alternate: over the
// fields of a score statement ("i" and "f" lines, p1 included with its letter), and over the
// breakpoint values of a linseg or expseg line, whose durations stay plain.
enum class SpanKind { Comment, FirstColour, SecondColour };

struct ReadingSpan {
    std::size_t start;  // in UTF-16 code units, as the text box counts
    std::size_t length;
    SpanKind kind;

    friend bool operator==(const ReadingSpan&, const ReadingSpan&) = default;
};

// The coloured spans of one line of an output box, in order; characters outside them stay
// plain. Only colours are chosen: the text is never changed.
std::vector<ReadingSpan> ReadingSpans(std::u16string_view line);

// The same spans, only those that reach into the characters [from, to) (whole, not cut): what a
// box needs to colour the visible part of a long line, without keeping a span for every field of
// the rest.
std::vector<ReadingSpan> ReadingSpans(std::u16string_view line, std::size_t from, std::size_t to);

}  // namespace tivarno
