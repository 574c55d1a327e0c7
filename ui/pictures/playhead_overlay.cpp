// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/playhead_overlay.hpp"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "ui/pictures/preview_passage_picture.hpp"

namespace tivarno {
namespace {

const QColor kLine(200, 0, 0);
// A sounding note: lit up, and ringed so that a thin bar shows it too.
const QColor kMarkFill(255, 210, 0, 150);
const QColor kMarkRing(120, 60, 0);
constexpr int kLineWidth = 2;
constexpr int kRingMargin = 3;

}  // namespace

PlayheadOverlay::PlayheadOverlay(PassagePreviewPicture& picture)
    : QWidget(&picture), picture_(picture) {
    setObjectName("PcCursore");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(picture.rect());
    picture.installEventFilter(this);
    raise();
}

bool PlayheadOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &picture_ && event->type() == QEvent::Resize) setGeometry(picture_.rect());
    return QWidget::eventFilter(watched, event);
}

void PlayheadOverlay::showTime(double seconds) {
    time_ = seconds;
    std::vector<std::size_t> marked;
    std::vector<QRectF> bars;
    std::optional<double> x;
    if (const std::optional<PassageLayout> layout = picture_.layout()) {
        const std::vector<PassageNote>& notes = picture_.notes();
        for (std::size_t k = 0; k < notes.size() && k < layout->bars.size(); ++k) {
            const double from = std::min(notes[k].start, notes[k].start + notes[k].duration);
            const double to = std::max(notes[k].start, notes[k].start + notes[k].duration);
            if (seconds >= from && seconds < to) {
                marked.push_back(k);
                bars.push_back(layout->bars[k]);
            }
        }
        if (seconds >= layout->begin && seconds <= layout->end) x = layout->x(seconds);
    }
    // Only what changes is repainted: the line's two places, the bars lit or put out.
    QRegion changed;
    if (x != paintedX_) {
        if (paintedX_) changed += lineStrip(*paintedX_);
        if (x) changed += lineStrip(*x);
    }
    if (bars != paintedBars_) {
        for (const QRectF& bar : paintedBars_) changed += markStrip(bar);
        for (const QRectF& bar : bars) changed += markStrip(bar);
    }
    marked_ = std::move(marked);
    paintedX_ = x;
    paintedBars_ = std::move(bars);
    if (!changed.isEmpty()) update(changed);
}

void PlayheadOverlay::clear() {
    time_.reset();
    marked_.clear();
    QRegion changed;
    if (paintedX_) changed += lineStrip(*paintedX_);
    for (const QRectF& bar : paintedBars_) changed += markStrip(bar);
    paintedX_.reset();
    paintedBars_.clear();
    if (!changed.isEmpty()) update(changed);
}

QRect PlayheadOverlay::lineStrip(double x) const {
    const int left = static_cast<int>(std::floor(x)) - kLineWidth;
    return QRect(left, 0, 2 * kLineWidth + 2, height());
}

QRect PlayheadOverlay::markStrip(const QRectF& bar) {
    return bar.toAlignedRect().adjusted(-kRingMargin - 1, -kRingMargin - 1, kRingMargin + 1,
                                        kRingMargin + 1);
}

void PlayheadOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const QRectF& bar : paintedBars_) {
        const QRectF ring = bar.adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin);
        painter.fillRect(ring, kMarkFill);
        painter.setPen(QPen(kMarkRing, 1));
        painter.drawRect(ring);
    }
    if (paintedX_) {
        const std::optional<PassageLayout> layout = picture_.layout();
        const double top = layout ? layout->plot.top() : 0;
        const double bottom = layout ? layout->plot.bottom() : height();
        painter.fillRect(QRectF(*paintedX_ - kLineWidth / 2.0, top, kLineWidth, bottom - top),
                         kLine);
    }
}

}  // namespace tivarno
