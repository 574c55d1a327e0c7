// SPDX-License-Identifier: GPL-3.0-or-later
// Small black-on-white drawings of a series curve on a horizontal and a vertical axis.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <span>
#include <vector>

#include "core/series.hpp"
#include "ui/pictures/curve_line.hpp"

class QPainter;

namespace tivarno {

// Draws the path through `points` (first point at the left edge, equal steps) inside `area` on a
// white ground, with the horizontal axis at 0 and the vertical axis at the left. The height spans
// from the lowest to the highest of the points and 0, so every curve fills its drawing from top
// to bottom with the axis inside it. `line` keeps the curve's line for the next paint of the same
// points in the same area.
void PaintCurve(QPainter& painter, const QRectF& area, std::span<const double> points,
                CurveLine& line);
// The same for a drawing made once.
void PaintCurve(QPainter& painter, const QRectF& area, std::span<const double> points);

// The path of a segment shape: from 0 through its seven stored values.
std::vector<double> ShapePath(SeriesForm form);

// A `size` pixmap of ShapePath(form), crisp at the screen's device pixel ratio.
QPixmap ShapePixmap(SeriesForm form, QSize size);

// A picture box showing one curve, drawn at its own size in paintEvent.
class CurvePicture : public QWidget {
    Q_OBJECT

  public:
    explicit CurvePicture(std::vector<double> points, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<double> points_;
    CurveLine line_;
};

}  // namespace tivarno
