// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/reading_spans.hpp"

#include "preview/csound_text.hpp"

namespace tivarno {
namespace {

// Picks the coloured spans of one output line, keeping no state between calls. The line is cut at
// its first semicolon; the part before it goes to the breakpoint splitter when it names an
// envelope opcode, otherwise to the field splitter when its first character after the blanks is i
// or f. Both append to one vector from left to right and the comment span goes in last, so the
// result is ordered by position.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

SpanKind Alternate(std::size_t index) {
    return index % 2 == 0 ? SpanKind::FirstColour : SpanKind::SecondColour;
}

// Where an envelope opcode ends in `code`, or npos.
std::size_t OpcodeEnd(std::u16string_view code) {
    for (std::u16string_view opcode :
         {std::u16string_view(u"linseg"), std::u16string_view(u"expseg")}) {
        const std::size_t at = FindWord(code, opcode);
        if (at != std::u16string_view::npos) return at + opcode.size();
    }
    return std::u16string_view::npos;
}

// The characters [from, to) that a caller wants the spans of: a span is kept when it reaches
// into them. Those before are counted, not kept, since they decide the alternation.
struct Window {
    std::size_t from;
    std::size_t to;

    // Both ranges are half-open: for the window [5, 8), a span from 3 to 5 is out and one from 7
    // to 10 is in.
    bool reaches(std::size_t start, std::size_t end) const { return end > from && start < to; }
};

void AddFields(std::u16string_view code, Window window, std::vector<ReadingSpan>& spans) {
    std::size_t index = 0;
    // A field that starts before `to` is read to its end, so its span comes out whole. "i1 0 2.5"
    // gives spans at 0, 3 and 5, coloured first, second, first.
    for (std::size_t i = 0; i < code.size() && i < window.to;) {
        while (i < code.size() && IsBlank(code[i])) ++i;
        const std::size_t start = i;
        while (i < code.size() && !IsBlank(code[i])) ++i;
        if (i == start) continue;
        if (window.reaches(start, i)) spans.push_back({start, i - start, Alternate(index)});
        ++index;
    }
}

// The arguments after the opcode, split at commas outside parentheses: values at even places.
void AddBreakpoints(std::u16string_view code, std::size_t from, Window window,
                    std::vector<ReadingSpan>& spans) {
    std::size_t argument = 0;
    std::size_t breakpoint = 0;
    int depth = 0;
    std::size_t start = from;
    // The extra step at code.size() acts as a closing comma, so the last argument is handled too.
    for (std::size_t i = from; i <= code.size() && start < window.to; ++i) {
        if (i < code.size() && code[i] == u'(') ++depth;
        if (i < code.size() && code[i] == u')') --depth;
        if (i < code.size() && !(code[i] == u',' && depth == 0)) continue;
        std::size_t first = start;
        std::size_t last = i;
        while (first < last && IsBlank(code[first])) ++first;
        while (last > first && IsBlank(code[last - 1])) --last;
        // An empty argument is still counted, which keeps the values at even places, but only a
        // non-empty value moves the colour on. After the opcode, " 0, 1, 5, 2, 0" colours 0, 5 and
        // 0 as first, second, first.
        if (argument++ % 2 == 0 && last > first) {
            if (window.reaches(first, last)) {
                spans.push_back({first, last - first, Alternate(breakpoint)});
            }
            ++breakpoint;
        }
        start = i + 1;
    }
}

}  // namespace

std::vector<ReadingSpan> ReadingSpans(std::u16string_view line) {
    return ReadingSpans(line, 0, line.size());
}

std::vector<ReadingSpan> ReadingSpans(std::u16string_view line, std::size_t from, std::size_t to) {
    const Window window{from, to};
    std::vector<ReadingSpan> spans;
    const std::size_t comment = line.find(u';');
    const std::u16string_view code = line.substr(0, comment);
    const std::size_t first = code.find_first_not_of(u" \t");
    if (first != std::u16string_view::npos) {
        if (const std::size_t opcodeEnd = OpcodeEnd(code); opcodeEnd != std::u16string_view::npos) {
            AddBreakpoints(code, opcodeEnd, window, spans);
        } else if (code[first] == u'i' || code[first] == u'f') {
            AddFields(code, window, spans);
        }
    }
    if (comment != std::u16string_view::npos && window.reaches(comment, line.size())) {
        spans.push_back({comment, line.size() - comment, SpanKind::Comment});
    }
    return spans;
}

}  // namespace tivarno
