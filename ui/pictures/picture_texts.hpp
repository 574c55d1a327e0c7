// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's strings laid out once and drawn at each paint from what was laid out.
#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <map>

class QPainter;
class QPointF;
class QRectF;
class QWidget;

namespace tivarno {

// Keeps each string a picture draws laid out (shaped into glyphs) in the painter's font, so that
// a repaint of the same strings shapes no text and a new reading shapes only its new strings.
// Draws them with the very pixels of QPainter::drawText, in the painter's pen, for strings of one
// line (no line breaks). A change of the font, of the device's resolution or of the layout
// direction lays everything out afresh.
class PictureTexts {
  public:
    // What QFontMetrics(painter.font()).horizontalAdvance(text) gives.
    int width(const QPainter& painter, const QString& text);
    // The same in the font a painter on `widget` draws with, between its paints.
    int width(const QWidget& widget, const QString& text);
    // Draws `text` as painter.drawText(baseline, text) does: its baseline starting at `baseline`.
    void draw(QPainter& painter, const QPointF& baseline, const QString& text);
    // Draws `text` as painter.drawText(rect, flags, text) does, for the alignment flags and
    // Qt::TextDontClip: placed in `rect` and clipped to it where it does not fit.
    void draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    // `text` cut at its end to `width` pixels, as
    // painter.fontMetrics().elidedText(text, Qt::ElideRight, width) gives it; kept until the text,
    // the width or the font changes.
    QString elided(const QPainter& painter, const QString& text, int width);

    // Forgets the strings neither drawn nor measured since the last call, so that only those of
    // the current picture are kept: call it at the end of each paint.
    void forgetUnused();

  private:
    struct Laid {
        QTextLayout layout;
        bool used = true;
    };
    // `text` laid out in `font` on a device of `dpi` dots an inch, laid out now if not kept.
    Laid& laid(const QFont& font, int dpi, Qt::LayoutDirection direction, const QString& text);
    Laid& laid(const QPainter& painter, const QString& text);
    // Forgets everything laid out in another font, resolution or direction.
    void keep(const QFont& font, int dpi, Qt::LayoutDirection direction);

    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::map<QString, Laid> laid_;
    QString elidedFrom_;
    int elidedWidth_ = -1;
    QString elided_;
};

}  // namespace tivarno
