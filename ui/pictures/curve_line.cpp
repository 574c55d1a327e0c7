// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/curve_line.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "preview/pixel_columns.hpp"

namespace tivarno {

QPolygonF CurvePolygon(std::span<const double> values, const CurvePlace& place) {
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) {
        line.append({place.left + static_cast<double>(k) * place.step,
                     place.base + values[k] * place.scale});
    }
    return line;
}

QVector<QRectF> CurveColumnRuns(std::span<const double> values, const CurvePlace& place,
                                double pixelRatio) {
    const std::vector<PixelColumn> columns =
        PixelColumns(values, place.left * pixelRatio, place.step * pixelRatio);
    QVector<QRectF> runs;
    runs.reserve(static_cast<qsizetype>(columns.size()));
    for (const PixelColumn& column : columns) {
        const double a = (place.base + column.low * place.scale) * pixelRatio;
        const double b = (place.base + column.high * place.scale) * pixelRatio;
        // A value beyond the double range has no row; the column is left empty.
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        const double top = std::floor(std::min(a, b));
        const double bottom = std::floor(std::max(a, b)) + 1;
        runs.append(QRectF(static_cast<double>(column.column) / pixelRatio, top / pixelRatio,
                           1 / pixelRatio, (bottom - top) / pixelRatio));
    }
    return runs;
}

namespace {

// The runs (whole device pixels) as an image of their bounding box, transparent around them;
// `at` is set to the box's top left corner.
QImage RunsImage(const QVector<QRectF>& runs, const QColor& colour, double ratio, QPointF& at) {
    QRectF box;
    for (const QRectF& run : runs) box = box.united(run);
    auto device = [ratio](double units) { return static_cast<int>(std::lround(units * ratio)); };
    const QRect pixels(device(box.left()), device(box.top()), device(box.width()),
                       device(box.height()));
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb pixel = qPremultiply(colour.rgba());
    // Rows by stride from the first: asking the image for each row costs more than the pixel.
    const auto stride = static_cast<std::ptrdiff_t>(image.bytesPerLine() / sizeof(QRgb));
    auto* first = reinterpret_cast<QRgb*>(image.bits());
    for (const QRectF& run : runs) {
        const int x = device(run.left()) - pixels.left();
        const int top = device(run.top()) - pixels.top();
        const int bottom = top + device(run.height());
        for (QRgb* at = first + top * stride + x; at < first + bottom * stride; at += stride) {
            *at = pixel;
        }
    }
    image.setDevicePixelRatio(ratio);
    at = QPointF(pixels.left() / ratio, pixels.top() / ratio);
    return image;
}

}  // namespace

void CurveLine::draw(QPainter& painter, std::span<const double> values, const CurvePlace& place,
                     const QPen& pen) {
    if (values.empty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool dense = place.step * ratio < 1;
    if (!valid_ || !(place_ == place) || pixelRatio_ != ratio) {
        line_ = dense ? QPolygonF() : CurvePolygon(values, place);
        runs_ = dense
                    ? RunsImage(CurveColumnRuns(values, place, ratio), pen.color(), ratio, runsAt_)
                    : QImage();
        place_ = place;
        pixelRatio_ = ratio;
        valid_ = true;
    }
    painter.save();
    if (dense) {
        painter.drawImage(runsAt_, runs_);
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        // A path, not a polyline: its joins are the ones these pictures have always had.
        QPainterPath path;
        path.addPolygon(line_);
        painter.drawPath(path);
    }
    painter.restore();
}

}  // namespace tivarno
