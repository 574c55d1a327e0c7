// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/playhead_overlay.hpp"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "ui/pictures/preview_passage_picture.hpp"

namespace tivarno {
namespace {

// Draws a line at the playing time and rings the bars sounding then, on a see-through child widget
// laid over the picture. showTime(), also reached through follow(), derives the rectangles from
// the picture's notes and layout, compares them with the stored ones and requests a repaint of the
// strips that differ. paintEvent() draws only the stored rectangles, and clear() empties them.
constexpr QRgb kLine = qRgb(200, 0, 0);
// A sounding note: lit up, and ringed so that a thin bar shows it too.
constexpr QRgb kMarkFill = qRgba(255, 210, 0, 150);
constexpr QRgb kMarkRing = qRgb(120, 60, 0);
constexpr int kLineWidth = 2;
constexpr int kRingMargin = 3;

// The pixels `area` touches, and `margin` more on every side.
QRect Strip(const QRectF& area, int margin) {
    // Rounds outwards before adding the margin: 10.3 to 12.3 becomes 10 to 13, and with margin 1
    // it is 9 to 14.
    return area.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

}  // namespace

PlayheadOverlay::PlayheadOverlay(PassagePreviewPicture& picture)
    : QWidget(&picture), picture_(picture) {
    setObjectName("PcCursore");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture.rect());
    // A child does not follow its parent's size by itself, so the filter watches for the picture's
    // resizes.
    picture.installEventFilter(this);
    raise();
}

bool PlayheadOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &picture_ && event->type() == QEvent::Resize) setGeometry(picture_.rect());
    return QWidget::eventFilter(watched, event);
}

void PlayheadOverlay::follow(double seconds, const QString& passage) {
    if (passage == picture_.shownText()) {
        showTime(seconds);
    } else if (time_) {
        // Reached only while a time is shown, so repeated calls for another passage do no further
        // work.
        clear();
    }
}

void PlayheadOverlay::showTime(double seconds) {
    time_ = seconds;
    std::vector<std::size_t> marked;
    std::vector<QRectF> bars;
    std::optional<QRectF> line;
    if (const std::optional<PassageLayout> layout = picture_.layout()) {
        const std::vector<PassageNote>& notes = picture_.notes();
        for (std::size_t k = 0; k < notes.size() && k < layout->bars.size(); ++k) {
            // A negative duration runs backwards: start 2 with duration -0.5 covers 1.5 to 2. The
            // end is excluded below, so of two notes that meet only the later is marked, and a
            // note of zero length never is.
            const double from = std::min(notes[k].start, notes[k].start + notes[k].duration);
            const double to = std::max(notes[k].start, notes[k].start + notes[k].duration);
            if (seconds >= from && seconds < to) {
                marked.push_back(k);
                bars.push_back(layout->bars[k]);
            }
        }
        if (seconds >= layout->begin && seconds <= layout->end) {
            // Centred on the time: at x 50 the line covers 49 to 51.
            line = QRectF(layout->x(seconds) - kLineWidth / 2.0, layout->plot.top(), kLineWidth,
                          layout->plot.height());
        }
    }
    // Only what changes is repainted: the line's two places, the bars lit or put out.
    QRegion changed;
    if (line != paintedLine_) {
        if (paintedLine_) changed += Strip(*paintedLine_, 1);
        if (line) changed += Strip(*line, 1);
    }
    if (bars != paintedBars_) {
        // One pixel beyond the ring's margin takes in the outer half of its pen stroke.
        for (const QRectF& bar : paintedBars_) changed += Strip(bar, kRingMargin + 1);
        for (const QRectF& bar : bars) changed += Strip(bar, kRingMargin + 1);
    }
    marked_ = std::move(marked);
    // update() only schedules the paint, so these are in place by the time paintEvent() reads
    // them.
    paintedLine_ = line;
    paintedBars_ = std::move(bars);
    if (!changed.isEmpty()) update(changed);
}

void PlayheadOverlay::clear() {
    time_.reset();
    marked_.clear();
    QRegion changed;
    // The old strips must be gathered before the rectangles are reset, or the line and rings would
    // stay on screen.
    if (paintedLine_) changed += Strip(*paintedLine_, 1);
    for (const QRectF& bar : paintedBars_) changed += Strip(bar, kRingMargin + 1);
    paintedLine_.reset();
    paintedBars_.clear();
    if (!changed.isEmpty()) update(changed);
}

void PlayheadOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const QRectF& bar : paintedBars_) {
        const QRectF ring = bar.adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin);
        painter.fillRect(ring, QColor::fromRgba(kMarkFill));
        painter.setPen(QPen(QColor(kMarkRing), 1));
        painter.drawRect(ring);
    }
    // Filled last, so the line lies over the rings.
    if (paintedLine_) painter.fillRect(*paintedLine_, QColor(kLine));
}

}  // namespace tivarno
