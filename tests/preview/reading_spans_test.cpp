// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/reading_spans.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The line with each span's text in brackets marked by its kind: c comment, 1 and 2 the colours.
std::u16string Marked(std::u16string_view line) {
    // Rebuilds the line from the spans, so a wrong start, length, kind or order shows as a
    // different string. For "i1  0" it writes 1[i1], copies the two blanks and writes 2[0].
    std::u16string marked;
    std::size_t at = 0;
    for (const ReadingSpan& span : ReadingSpans(line)) {
        // Spans have to come in ascending order without overlap: the subtraction is unsigned, and
        // a span starting before at would make the count wrap.
        marked += line.substr(at, span.start - at);
        const char16_t mark = span.kind == SpanKind::Comment       ? u'c'
                              : span.kind == SpanKind::FirstColour ? u'1'
                                                                   : u'2';
        marked += std::u16string(1, mark) + u"[" +
                  std::u16string(line.substr(span.start, span.length)) + u"]";
        at = span.start + span.length;
    }
    // The text after the last span, or the whole line when it has no spans.
    return marked + std::u16string(line.substr(at));
}

struct SpanCase {
    const char* name;
    // Views into string literals, which live as long as the program.
    std::u16string_view line;
    std::u16string_view marked;
};

class Spans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Spans, ColourWithoutChangingTheText) {
    EXPECT_EQ(Marked(GetParam().line), GetParam().marked);
}

// Asked for a part of the line, the spans are those of the whole line that reach into it, with
// their kinds: the alternation still counts from the start of the line.
TEST_P(Spans, PartOfTheLineKeepsTheSpansThatReachIntoIt) {
    const std::u16string_view line = GetParam().line;
    const std::vector<ReadingSpan> whole = ReadingSpans(line);
    for (std::size_t from = 0; from <= line.size(); ++from) {
        for (std::size_t to = from; to <= line.size(); to += 3) {
            std::vector<ReadingSpan> expected;
            for (const ReadingSpan& span : whole) {
                // The range is half open, and a span is kept whole, not cut to it. An empty range
                // strictly inside a span still finds it: for a span from 0 to 2 and from = to = 1,
                // 2 > 1 and 0 < 1.
                if (span.start + span.length > from && span.start < to) expected.push_back(span);
            }
            ASSERT_EQ(ReadingSpans(line, from, to), expected) << "from " << from << " to " << to;
        }
    }
}

// In a score line each field takes its turn in the alternation. In an envelope line only the
// values do, while name, opcode and durations stay plain; the empty duration (p3*) is still passed
// over as one, so the value after it gets the second colour.
INSTANTIATE_TEST_SUITE_P(
    Lines, Spans,
    ::testing::Values(
        SpanCase{"NoteFieldsAlternate", u"i1  0  0.1  5000  640  0.5",
                 u"1[i1]  2[0]  1[0.1]  2[5000]  1[640]  2[0.5]"},
        SpanCase{"CommentLine", u"; AmpIni = 5000, Operatore ->  [X] , Fat = 1, Serie  rA ",
                 u"c[; AmpIni = 5000, Operatore ->  [X] , Fat = 1, Serie  rA ]"},
        SpanCase{"AccentedComment", u";l'ultimo suono temina a 0.7 secondi.",
                 u"c[;l'ultimo suono temina a 0.7 secondi.]"},
        SpanCase{"TableStatementPairs", u"f  1  0  512  7  0  64.  1",
                 u"1[f]  2[1]  1[0]  2[512]  1[7]  2[0]  1[64.]  2[1]"},
        SpanCase{"EnvelopeBreakpointsAlternate",
                 u"kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14),0",
                 u"kamp1  linseg  1[0],(p3/14), 2[(1*(p4/21))], (p3/14), 1[(2*(p4/21))], "
                 u"(p3/14),2[0]"},
        SpanCase{"StaccatoEmptyDuration", u"kamp1  expseg  0.001, (p3*), (0*(p4/21))",
                 u"kamp1  expseg  1[0.001], (p3*), 2[(0*(p4/21))]"},
        SpanCase{"MessageStaysPlain", u"Devi scegliere tutte le opzioni prima di compilare!  ",
                 u"Devi scegliere tutte le opzioni prima di compilare!  "},
        SpanCase{"EmptyLine", u"", u""}),
    RowName{});

}  // namespace
}  // namespace tivarno
