// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/axis_line.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tivarno {

void DrawAxisLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour) {
    const bool level = from.y() == to.y();
    const bool upright = from.x() == to.x();
    // Equal flags mean a slanted line (both false) or a single point (both true).
    if (level == upright || painter.deviceTransform().type() > QTransform::TxTranslate ||
        painter.testRenderHint(QPainter::Antialiasing)) {
        const QPen pen = painter.pen();
        painter.setPen(colour);
        painter.drawLine(from, to);
        painter.setPen(pen);
        return;
    }
    // In device pixels, where the pen's pixels are whole.
    const QPointF a = painter.deviceTransform().map(from);
    const QPointF b = painter.deviceTransform().map(to);
    // Floor before the cast, since a cast alone rounds towards zero: -0.5 must give pixel -1, not
    // 0.
    const int left = static_cast<int>(std::floor(std::min(a.x(), b.x())));
    const int right = static_cast<int>(std::floor(std::max(a.x(), b.x())));
    const int top = static_cast<int>(std::floor(std::min(a.y(), b.y())));
    const int bottom = static_cast<int>(std::floor(std::max(a.y(), b.y())));
    // fillRect adds the translation again, so it is taken off first. From (10, 5) to (14, 5)
    // shifted by (0.5, 0), the pixels are 10 to 14: the rectangle starts at 9.5, is 5 wide and 1
    // high, and lands on device column 10.
    const QPointF shift = painter.deviceTransform().map(QPointF(0, 0));
    painter.fillRect(QRectF(left - shift.x(), top - shift.y(), right - left + 1, bottom - top + 1),
                     colour);
}

}  // namespace tivarno
