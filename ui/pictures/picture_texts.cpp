// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/picture_texts.hpp"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>
#include <QWidget>
#include <cmath>

namespace tivarno {

namespace {

// The width drawText gives a line that is never broken.
constexpr qreal kUnbrokenWidth = 0x01000000;

// Without a device the resolution counts as 0. The value is one of the three things that decide
// whether kept layouts still hold.
int DpiOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
}

}  // namespace

int PictureTexts::width(const QPainter& painter, const QString& text) {
    // Returning early keeps an empty string from taking an entry in laid_.
    if (text.isEmpty()) return 0;
    return qRound(laid(painter, text).layout.lineAt(0).horizontalAdvance());
}

int PictureTexts::width(const QWidget& widget, const QString& text) {
    if (text.isEmpty()) return 0;
    // Measuring counts as use, so forgetUnused() spares the string. If the widget's font,
    // resolution or direction differs from the last one used, this call drops the layouts kept for
    // that one.
    const Laid& kept = laid(widget.font(), widget.logicalDpiY(), widget.layoutDirection(), text);
    return qRound(kept.layout.lineAt(0).horizontalAdvance());
}

void PictureTexts::draw(QPainter& painter, const QPointF& baseline, const QString& text) {
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen) return;
    const QTextLine line = laid(painter, text).layout.lineAt(0);
    // A text line is drawn from its top, not its baseline: baseline 20 with ascent 12 starts at 8.
    line.draw(&painter, QPointF(baseline.x(), baseline.y() - line.ascent()));
}

void PictureTexts::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen) return;
    const QTextLine line = laid(painter, text).layout.lineAt(0);
    // Placed as drawText places its lines: the text's extent aligned in the rectangle, the line
    // by its advance.
    const qreal height = line.ascent() + line.descent();
    qreal top = 0;
    // Bottom wins if both vertical flags are set; with neither, the text stays at the top.
    if (flags & Qt::AlignBottom) {
        top = rect.height() - height;
    } else if (flags & Qt::AlignVCenter) {
        top = (rect.height() - height) / 2;
    }
    qreal extentLeft = 0;
    qreal left = 0;
    if (flags & Qt::AlignRight) {
        // The extent only decides clipping, while `left` places the glyphs. In a rectangle 40 wide
        // an advance of 30 starts at 10, and one of 50 starts at -10, overhanging on the left.
        extentLeft = rect.width() - line.naturalTextWidth();
        left = rect.width() - line.horizontalAdvance();
    } else if (flags & Qt::AlignHCenter) {
        extentLeft = (rect.width() - line.naturalTextWidth()) / 2;
        left = (rect.width() - line.horizontalAdvance()) / 2;
    }
    const QRectF extent(rect.x() + extentLeft, rect.y() + top, line.naturalTextWidth(), height);
    const bool clip = !(flags & Qt::TextDontClip) && !rect.contains(extent);
    if (clip) {
        // State is saved only when clipping is needed. Intersecting respects a clip the caller has
        // already set.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x() + left, rect.y() + top));
    if (clip) painter.restore();
}

QString PictureTexts::elided(const QPainter& painter, const QString& text, int width) {
    // Must come before the comparison: a changed font, resolution or direction sets elidedWidth_
    // to -1, which no width of 0 or more matches. Only the latest result is kept, so two strings
    // asked for in turn are each cut again.
    keep(painter.font(), DpiOf(painter), painter.layoutDirection());
    if (width != elidedWidth_ || text != elidedFrom_) {
        elided_ = painter.fontMetrics().elidedText(text, Qt::ElideRight, width);
        elidedFrom_ = text;
        elidedWidth_ = width;
    }
    return elided_;
}

void PictureTexts::forgetUnused() {
    // Erase first, then reset the flags for the next round. A string used in one paint but not the
    // next survives the first call and goes at the second.
    std::erase_if(laid_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [text, laid] : laid_) laid.used = false;
}

void PictureTexts::keep(const QFont& font, int dpi, Qt::LayoutDirection direction) {
    if (font == font_ && dpi == dpi_ && direction == direction_) return;
    // This destroys the entries, so a reference from laid() must not be held across a call that
    // may change the font, resolution or direction.
    laid_.clear();
    elidedWidth_ = -1;
    font_ = font;
    dpi_ = dpi;
    direction_ = direction;
}

PictureTexts::Laid& PictureTexts::laid(const QPainter& painter, const QString& text) {
    return laid(painter.font(), DpiOf(painter), painter.layoutDirection(), text);
}

PictureTexts::Laid& PictureTexts::laid(const QFont& font, int dpi, Qt::LayoutDirection direction,
                                       const QString& text) {
    keep(font, dpi, direction);
    // The entry is built in place because a QTextLayout cannot be copied. Map entries do not move,
    // so adding other strings leaves this reference valid.
    auto [at, added] = laid_.try_emplace(text);
    Laid& laid = at->second;
    laid.used = true;
    if (added) {
        // One line, as drawText lays out a string without line breaks, its glyphs kept.
        laid.layout.setText(text);
        laid.layout.setFont(font_);
        QTextOption option;
        option.setTextDirection(direction_);
        laid.layout.setTextOption(option);
        laid.layout.setCacheEnabled(true);
        laid.layout.beginLayout();
        // One very wide line takes in the whole string, which is why the callers can read
        // lineAt(0) alone.
        QTextLine line = laid.layout.createLine();
        line.setLineWidth(kUnbrokenWidth);
        line.setPosition(QPointF(0, 0));
        laid.layout.endLayout();
    }
    return laid;
}

}  // namespace tivarno
