// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/band_fill.hpp"

#include <QBrush>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace tivarno {

namespace {

// Below the 96 rows from which the raster engine shares a fill out.
constexpr double kBandRows = 64;

}  // namespace

void FillInBands(QPainter& painter, const QRectF& area, const QBrush& brush) {
    const QTransform toDevice = painter.deviceTransform();
    if (brush.style() == Qt::SolidPattern || toDevice.type() > QTransform::TxScale) {
        painter.fillRect(area, brush);
        return;
    }
    // The bands meet at whole device rows, so that each row falls in one band as it fell in the
    // one rectangle (the engine fills the rows whose centres lie inside).
    const QRectF device = toDevice.mapRect(area.normalized());
    const QTransform toPainter = toDevice.inverted();
    for (double top = device.top(); top < device.bottom();) {
        const double bottom = std::min(device.bottom(), std::floor(top) + kBandRows);
        painter.fillRect(
            toPainter.mapRect(QRectF(device.left(), top, device.width(), bottom - top)), brush);
        top = bottom;
    }
}

}  // namespace tivarno
