// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/output_box.hpp"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QStringView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "preview/reading_spans.hpp"

namespace tivarno {

namespace {

// Comment, first and second colour, in SpanKind order.
constexpr std::array<QRgb, 3> kSpanColours{qRgb(128, 128, 128), qRgb(0, 0, 170), qRgb(160, 60, 0)};

constexpr std::array<QPalette::ColorGroup, 3> kColourGroups{QPalette::Active, QPalette::Inactive,
                                                            QPalette::Disabled};

// A stretch of a line's characters, [from, to), and the colour it is drawn in.
struct ColouredStretch {
    std::size_t from;
    std::size_t to;
    QColor colour;
};

// The whole of `line` as stretches: its reading spans in their colours, the rest in `plain`.
std::vector<ColouredStretch> ColouredStretches(std::u16string_view line, const QColor& plain) {
    std::vector<ColouredStretch> stretches;
    std::size_t at = 0;
    for (const ReadingSpan& span : ReadingSpans(line)) {
        if (span.start > at) stretches.push_back({at, span.start, plain});
        at = span.start + span.length;
        stretches.push_back(
            {span.start, at, QColor(kSpanColours[static_cast<std::size_t>(span.kind)])});
    }
    if (line.size() > at) stretches.push_back({at, line.size(), plain});
    return stretches;
}

// Draws the glyphs of the lines of `layout` that `area` reaches, at `origin`, each stretch in its
// colour. Asked of each text line rather than of the layout, a stretch costs the lines it lies
// on, not all of them.
void DrawStretches(QPainter& painter, const QTextLayout& layout, const QPointF& origin,
                   const QRect& area, const std::vector<ColouredStretch>& stretches) {
    for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine line = layout.lineAt(k);
        const double top = origin.y() + line.y();
        if (top > area.bottom()) break;
        if (top + line.height() < area.top()) continue;
        const auto lineFrom = static_cast<std::size_t>(line.textStart());
        const std::size_t lineTo = lineFrom + static_cast<std::size_t>(line.textLength());
        for (const ColouredStretch& stretch : stretches) {
            const std::size_t from = std::max(stretch.from, lineFrom);
            const std::size_t to = std::min(stretch.to, lineTo);
            if (to <= from) continue;
            painter.setPen(stretch.colour);
            for (const QGlyphRun& run :
                 line.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
                painter.drawGlyphRun(origin, run);
            }
        }
    }
}

}  // namespace

OutputBox::OutputBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As a Windows multi-line text box without a horizontal scroll bar: long lines wrap at the
    // box's width instead of scrolling sideways.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, so the controls after the box stay within reach of the
    // keyboard; the texts written here never hold a tab.
    setTabChangesFocus(true);
}

QString OutputBox::text() const {
    // The raw text: toPlainText() would also turn a no-break space into a plain one.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    t.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return t;
}

void OutputBox::setReadingColours(bool shown) {
    if (shown == readingColours_) return;
    readingColours_ = shown;
    // The editor still lays out and draws the text, its selection and its cursor, but its own
    // glyphs are transparent: the coloured ones are drawn beneath from the same layout. Colours
    // given as formats would cost the layout a separately shaped run for every change of colour.
    QPalette palette = this->palette();
    if (shown) {
        textColours_ = palette;
        for (QPalette::ColorGroup group : kColourGroups) {
            palette.setColor(group, QPalette::Text, Qt::transparent);
        }
    } else {
        for (QPalette::ColorGroup group : kColourGroups) {
            palette.setColor(group, QPalette::Text, textColours_.color(group, QPalette::Text));
        }
    }
    setPalette(palette);
    viewport()->update();
}

void OutputBox::paintEvent(QPaintEvent* event) {
    if (readingColours_) paintColouredText(event->rect());
    QPlainTextEdit::paintEvent(event);
}

void OutputBox::paintColouredText(const QRect& area) {
    QPainter painter(viewport());
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QColor plain = textColours_.color(group, QPalette::Text);
    QPointF offset = contentOffset();
    const int bottom = std::min(area.bottom(), viewport()->rect().bottom());
    // The blocks the editor draws, as it finds them: from the first visible one down.
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && offset.y() <= bottom;
         block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        const QTextLayout* layout = block.layout();
        if (block.isVisible() && layout != nullptr && bounds.bottom() >= area.top()) {
            const QString text = block.text();
            const std::u16string_view line(QStringView(text).utf16(),
                                           static_cast<std::size_t>(text.size()));
            DrawStretches(painter, *layout, offset + layout->position(), area,
                          ColouredStretches(line, plain));
        }
        offset.ry() += bounds.height();
    }
}

void OutputBox::setText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(t);
    emit written();
}

}  // namespace tivarno
