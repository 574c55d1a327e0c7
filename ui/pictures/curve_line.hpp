// SPDX-License-Identifier: GPL-3.0-or-later
// How the pictures draw a curve of any length: at the cost of its pixel columns, not its points.
#pragma once

#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QVector>
#include <span>

class QPainter;

namespace tivarno {

// Where a curve's points go: point k at x = left + k * step, its value v at y = base + v * scale.
struct CurvePlace {
    double left = 0;
    double step = 1;
    double base = 0;
    double scale = 1;

    bool operator==(const CurvePlace&) const = default;
};

// The line through every point of `values`.
QPolygonF CurvePolygon(std::span<const double> values, const CurvePlace& place);

// The pixels of the line through `values` at `pixelRatio` device pixels a unit: one run a device
// pixel column, from the row of the line's lowest point in that column to the row of its highest
// (rows and columns hold [n, n + 1)), given in units; a column whose extremes are not finite has
// no run. What a line a pixel wide covers, found from each column's extremes rather than from
// every point.
QVector<QRectF> CurveColumnRuns(std::span<const double> values, const CurvePlace& place,
                                double pixelRatio);

// A curve's drawing, remembered between repaints while neither the values nor their place change.
class CurveLine {
  public:
    // The values have changed: the next draw builds the drawing afresh.
    void forget() { valid_ = false; }

    // Draws `values` at `place`. A curve with at most one point a device pixel column is drawn
    // through every point with `pen`, antialiased; a denser one, where a wide or antialiased pen
    // only blurs the columns into each other, as its column runs in the pen's colour, kept as an
    // image, so that a repaint costs the image's area whatever the points. Leaves the painter as
    // it found it.
    void draw(QPainter& painter, std::span<const double> values, const CurvePlace& place,
              const QPen& pen);

  private:
    QPolygonF line_;
    QImage runs_;
    QPointF runsAt_;
    CurvePlace place_;
    double pixelRatio_ = 0;
    bool valid_ = false;
};

}  // namespace tivarno
