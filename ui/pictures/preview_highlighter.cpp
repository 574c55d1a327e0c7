// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_highlighter.hpp"

#include <QStringView>
#include <QTextCharFormat>
#include <array>

#include "preview/reading_spans.hpp"

namespace tivarno {

namespace {

// Comment, first and second colour, in SpanKind order.
constexpr std::array<QRgb, 3> kSpanColours{qRgb(128, 128, 128), qRgb(0, 0, 170), qRgb(160, 60, 0)};

}  // namespace

OutputHighlighter::OutputHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void OutputHighlighter::highlightBlock(const QString& text) {
    const QStringView view(text);
    const std::u16string_view line(view.utf16(), static_cast<std::size_t>(view.size()));
    const std::vector<ReadingSpan> spans = ReadingSpans(line);
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const ReadingSpan& span = spans[k];
        // Blanks after a span take its colour, which they do not show: every change of format
        // costs the text layout a separately shaped run, so fewer changes lay out faster.
        std::size_t end = span.start + span.length;
        const std::size_t next = k + 1 < spans.size() ? spans[k + 1].start : line.size();
        std::size_t blank = end;
        while (blank < next && line[blank] == u' ') ++blank;
        if (blank == next) end = next;
        QTextCharFormat format;
        format.setForeground(QColor(kSpanColours[static_cast<std::size_t>(span.kind)]));
        setFormat(static_cast<int>(span.start), static_cast<int>(end - span.start), format);
    }
}

}  // namespace tivarno
