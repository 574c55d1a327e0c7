// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/curve_picture.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ftable/segment_shape.hpp"

namespace tivarno {

// Paints a curve as a line over two axes on white: into a caller's painter, into a pixmap, or as a
// widget. Each route ends in the overload taking a CurveLine, which fits the points to the area
// and passes that object the mapping. The widget keeps its CurveLine between paints; the other
// routes use a temporary one.
void PaintCurve(QPainter& painter, const QRectF& area, std::span<const double> points,
                CurveLine& line) {
    painter.save();
    painter.fillRect(area, Qt::white);
    if (points.size() >= 2) {
        // Starting both at 0 keeps the axis in range: points 2 and 5 give bottom 0 and top 5.
        double top = 0, bottom = 0;
        for (double p : points) {
            top = std::max(top, p);
            bottom = std::min(bottom, p);
        }
        // A curve of zeros has no height, so 1 stands in to avoid dividing by zero.
        const double span = top - bottom > 0 ? top - bottom : 1;
        const QRectF inner = area.adjusted(2, 2, -2, -2);
        auto y = [&](double v) { return inner.top() + (top - v) / span * inner.height(); };
        // Five points have four gaps; the size check above keeps the divisor from being 0.
        const double step = inner.width() / static_cast<double>(points.size() - 1);

        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(QPointF(inner.left(), y(0)), QPointF(inner.right(), y(0)));
        painter.drawLine(QPointF(inner.left(), inner.top()), QPointF(inner.left(), inner.bottom()));

        // The same mapping as y(), as offset and factor: with height 100, top 3 and span 4 they
        // are 75 and -25 from the inner top, so 3 lands at 0 and -1 at 100.
        line.draw(
            painter, points,
            {inner.left(), step, inner.top() + top / span * inner.height(), -inner.height() / span},
            QPen(Qt::black, 1));
    }
    painter.restore();
}

void PaintCurve(QPainter& painter, const QRectF& area, std::span<const double> points) {
    CurveLine line;
    PaintCurve(painter, area, points, line);
}

std::vector<double> ShapePath(SeriesForm form) {
    std::vector<double> path{0};
    for (float v : ShapeOf(form).values) path.push_back(v);
    return path;
}

QPixmap ShapePixmap(SeriesForm form, QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Allocated in device pixels: 20 units at ratio 2 need 40. Setting the ratio then lets the
    // painting below work in `size` units.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    const std::vector<double> path = ShapePath(form);
    PaintCurve(painter, QRectF(QPointF(0, 0), QSizeF(size)), path);
    return pixmap;
}

CurvePicture::CurvePicture(std::vector<double> points, QWidget* parent)
    : QWidget(parent), points_(std::move(points)) {}

void CurvePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintCurve(painter, QRectF(rect()), points_, line_);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tivarno
