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

// The characters [from, to) of `line` as stretches that cover them in order: the reading spans
// that reach into them, and the plain text between.
std::vector<OutputBox::ColouredStretch> ColouredStretches(std::u16string_view line,
                                                          std::size_t from, std::size_t to) {
    std::vector<OutputBox::ColouredStretch> stretches;
    std::size_t at = from;
    for (const ReadingSpan& span : ReadingSpans(line, from, to)) {
        if (span.start > at) stretches.push_back({at, span.start, -1});
        at = span.start + span.length;
        stretches.push_back({std::max(span.start, from), at, static_cast<int>(span.kind)});
    }
    if (to > at) stretches.push_back({at, to, -1});
    return stretches;
}

// The colour of a stretch: a SpanKind's, or `plain` for the text between spans.
QColor StretchColour(int kind, const QColor& plain) {
    return kind < 0 ? plain : QColor(kSpanColours[static_cast<std::size_t>(kind)]);
}

// The glyphs of `runs`, the runs of the line `text` that begins at character `lineFrom`, when
// each glyph stands for one character in reading order (left to right, no ligature, no surrogate
// pair: what the program writes; the spaces that end a wrapped line have no glyph); parted by the
// stretch each character is in, one run a colour. False, and nothing drawn, when the line is not
// so simple.
bool DrawSimpleLine(QPainter& painter, const QPointF& origin, const QList<QGlyphRun>& runs,
                    std::u16string_view text, std::size_t lineFrom,
                    std::vector<OutputBox::ColouredStretch>::const_iterator stretch,
                    const QColor& plain) {
    std::size_t glyphCount = 0;
    for (const QGlyphRun& run : runs) {
        if (run.isRightToLeft()) return false;
        glyphCount += static_cast<std::size_t>(run.glyphIndexes().size());
    }
    std::size_t drawn = text.size();
    if (glyphCount != drawn) {
        while (drawn > 0 && text[drawn - 1] == u' ') --drawn;
        if (glyphCount != drawn) return false;
    }
    constexpr std::size_t kKinds = kSpanColours.size() + 1;
    std::array<QList<quint32>, kKinds> glyphs;
    std::array<QList<QPointF>, kKinds> positions;
    std::size_t character = lineFrom;
    for (const QGlyphRun& run : runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (std::size_t slot = 0; slot < kKinds; ++slot) {
            glyphs[slot].clear();
            positions[slot].clear();
        }
        for (qsizetype g = 0; g < indexes.size(); ++g, ++character) {
            while (character >= stretch->to) ++stretch;
            const auto slot = static_cast<std::size_t>(stretch->kind + 1);
            glyphs[slot].append(indexes[g]);
            positions[slot].append(at[g]);
        }
        for (std::size_t slot = 0; slot < kKinds; ++slot) {
            if (glyphs[slot].isEmpty()) continue;
            QGlyphRun part = run;
            part.setGlyphIndexes(glyphs[slot]);
            part.setPositions(positions[slot]);
            painter.setPen(StretchColour(static_cast<int>(slot) - 1, plain));
            painter.drawGlyphRun(origin, part);
        }
    }
    return true;
}

// The lines of `layout`, drawn at `origin`, that `area` reaches: [first, end), found by their
// position, so that a line of millions of characters costs what its visible part holds.
std::pair<int, int> VisibleLines(const QTextLayout& layout, const QPointF& origin,
                                 const QRect& area) {
    const int lineCount = layout.lineCount();
    int first = 0;
    for (int count = lineCount; count > 0;) {
        const int half = count / 2;
        const QTextLine line = layout.lineAt(first + half);
        if (origin.y() + line.y() + line.height() < area.top()) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    int end = first;
    while (end < lineCount && origin.y() + layout.lineAt(end).y() <= area.bottom()) ++end;
    return {first, end};
}

// Draws the glyphs of the lines [first, end) of `layout`, whose text is `text`, at `origin`, each
// stretch in its colour (`plain` for the text between spans); `stretches` cover those lines. A
// simple line's glyphs are asked of the layout once; asked stretch by stretch, the layout walks
// the line again for each, which only the others need.
void DrawStretches(QPainter& painter, const QTextLayout& layout, std::u16string_view text,
                   const QPointF& origin, std::pair<int, int> lines,
                   const std::vector<OutputBox::ColouredStretch>& stretches, const QColor& plain) {
    for (int k = lines.first; k < lines.second; ++k) {
        const QTextLine line = layout.lineAt(k);
        const auto lineFrom = static_cast<std::size_t>(line.textStart());
        const auto lineLength = static_cast<std::size_t>(line.textLength());
        const std::size_t lineTo = lineFrom + lineLength;
        const auto firstStretch = std::upper_bound(
            stretches.begin(), stretches.end(), lineFrom,
            [](std::size_t at, const OutputBox::ColouredStretch& s) { return at < s.to; });
        if (firstStretch == stretches.end() || lineLength == 0) continue;
        if (DrawSimpleLine(painter, origin, line.glyphRuns(), text.substr(lineFrom, lineLength),
                           lineFrom, firstStretch, plain)) {
            continue;
        }
        for (auto stretch = firstStretch; stretch != stretches.end() && stretch->from < lineTo;
             ++stretch) {
            const std::size_t from = std::max(stretch->from, lineFrom);
            const std::size_t to = std::min(stretch->to, lineTo);
            painter.setPen(StretchColour(stretch->kind, plain));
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
    // A line's colours are read again only once the text has changed since they were read: a
    // repaint, a scroll or a blink of the cursor re-reads nothing.
    connect(document(), &QTextDocument::contentsChange, this, [this] { stretches_.clear(); });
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
            const QPointF origin = offset + layout->position();
            const std::pair<int, int> lines = VisibleLines(*layout, origin, area);
            if (lines.first < lines.second) {
                const QString text = block.text();
                const std::u16string_view line(QStringView(text).utf16(),
                                               static_cast<std::size_t>(text.size()));
                const QTextLine last = layout->lineAt(lines.second - 1);
                const auto from = static_cast<std::size_t>(layout->lineAt(lines.first).textStart());
                const auto to = static_cast<std::size_t>(last.textStart() + last.textLength());
                DrawStretches(painter, *layout, line, origin, lines,
                              stretchesOf(block.blockNumber(), line, from, to), plain);
            }
        }
        offset.ry() += bounds.height();
    }
}

const std::vector<OutputBox::ColouredStretch>& OutputBox::stretchesOf(int block,
                                                                      std::u16string_view line,
                                                                      std::size_t from,
                                                                      std::size_t to) {
    VisibleStretches& kept = stretches_[block];
    if (kept.stretches.empty() || from < kept.from || to > kept.to) {
        kept = {from, to, ColouredStretches(line, from, to)};
    }
    return kept.stretches;
}

void OutputBox::setText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(t);
    emit written();
}

}  // namespace tivarno
