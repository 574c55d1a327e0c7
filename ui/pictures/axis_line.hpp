// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's axes and ticks: level and upright one-pixel lines filled instead of stroked.
#pragma once

class QColor;
class QPainter;
class QPointF;

namespace tivarno {

// Draws the line from `from` to `to` exactly as painter.drawLine does with a one-unit solid pen
// of `colour`, pixel for pixel. A level or upright line on a painter that is only translated and
// not antialiased is one solid fill of the pixels the pen covers (the pixel of each end's
// coordinates rounded down, both ends included), a tenth of what stroking it costs; any other,
// a single point among them, is stroked. Leaves the painter's pen as it found it. Does not fail.
void DrawAxisLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour);

}  // namespace tivarno
