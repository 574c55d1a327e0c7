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
    for (const ReadingSpan& span : ReadingSpans(line)) {
        QTextCharFormat format;
        format.setForeground(QColor(kSpanColours[static_cast<std::size_t>(span.kind)]));
        setFormat(static_cast<int>(span.start), static_cast<int>(span.length), format);
    }
}

}  // namespace tivarno
