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
        const double top = std::floor(std::min(a, b));
        const double bottom = std::floor(std::max(a, b)) + 1;
        runs.append(QRectF(static_cast<double>(column.column) / pixelRatio, top / pixelRatio,
                           1 / pixelRatio, (bottom - top) / pixelRatio));
    }
    return runs;
}

void CurveLine::draw(QPainter& painter, std::span<const double> values, const CurvePlace& place,
                     const QPen& pen) {
    if (values.empty()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const bool dense = place.step * ratio < 1;
    if (!valid_ || !(place_ == place) || pixelRatio_ != ratio) {
        line_ = dense ? QPolygonF() : CurvePolygon(values, place);
        runs_ = dense ? CurveColumnRuns(values, place, ratio) : QVector<QRectF>();
        place_ = place;
        pixelRatio_ = ratio;
        valid_ = true;
    }
    painter.save();
    if (dense) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        painter.drawRects(runs_);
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
