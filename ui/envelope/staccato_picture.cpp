// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/envelope/staccato_picture.hpp"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <vector>

#include "envelope/staccato_design.hpp"
#include "ui/widgets/text.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

namespace {

// Both sizes and the pause widths below are in twips; the constructor passes them through Twips()
// before using them.
constexpr int kCurveWidth = 570;
constexpr int kPictureHeight = 1260;
// Subscripted by the picture index without a check, so a pause picture needs an index from 0 to 2.
constexpr std::array<int, 3> kPauseWidths{360, 1260, 1860};
// The value that falls on the top edge of the curve area, and where each decay curve starts. A
// list value above 21 would be drawn over that edge.
constexpr double kPeak = 21;

// From silence up through the attack values.
std::vector<double> AttackPath(int entry) {
    std::vector<double> path{0};
    for (auto v : kAttackEntries[static_cast<std::size_t>(entry)].values) path.push_back(v);
    return path;
}

// From the peak down through the decay values to silence.
std::vector<double> DecayPath(int entry) {
    // The added peak and closing zero mean there are at least two points, as DrawPath needs to
    // have a segment to draw.
    std::vector<double> path{kPeak};
    for (auto v : kDecayEntries[static_cast<std::size_t>(entry)].values) path.push_back(v);
    path.push_back(0);
    return path;
}

void DrawPath(QPainter& painter, const QRectF& area, const std::vector<double>& path) {
    // The points are spread evenly from edge to edge, one step per segment: 4 points in an area 60
    // wide lie 20 apart.
    const double step = area.width() / static_cast<double>(path.size() - 1);
    // Painter coordinates grow downwards, so values are subtracted from the bottom: 0 lies on the
    // bottom edge, 10.5 halfway up and 21 at the top.
    auto y = [&](double v) { return area.bottom() - v / kPeak * area.height(); };
    QPainterPath line(QPointF(area.left(), y(path[0])));
    for (std::size_t i = 1; i < path.size(); ++i) {
        line.lineTo(area.left() + step * static_cast<double>(i), y(path[i]));
    }
    painter.drawPath(line);
}

void DrawCurves(QPainter& painter, const QRectF& whole, const QString& title,
                const std::vector<std::vector<double>>& paths) {
    QRectF area = whole.adjusted(3, 3, -3, -3);
    if (!title.isEmpty()) {
        const QRectF titleArea(area.left(), area.top(), area.width(),
                               painter.fontMetrics().height());
        painter.drawText(titleArea, Qt::AlignCenter, title);
        // The curve area shrinks from above, so that a curve at its peak does not run into the
        // title.
        area.setTop(titleArea.bottom() + 4);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    // Switched on after the two axes, which are drawn without smoothing.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::array<QColor, 2> colours{Qt::black, Qt::darkBlue};
    // The first curve is solid black and the second dashed dark blue, which keeps them apart where
    // they cross.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        painter.setPen(QPen(colours[i % colours.size()], 1, i ? Qt::DashLine : Qt::SolidLine));
        DrawPath(painter, area, paths[i]);
    }
}

void DrawPause(QPainter& painter, const QRectF& whole, int entry) {
    const QRectF area = whole.adjusted(2, 2, -2, -2);
    const std::string_view share = kPauseEntries[static_cast<std::size_t>(entry)].entry;
    // Cutting half the height off the bottom centres the text in the upper half, clear of the line
    // below it.
    painter.drawText(area.adjusted(0, 0, 0, -area.height() / 2), Qt::AlignCenter, Text(share));
    painter.setPen(QPen(Qt::black, 1));
    const double y = area.bottom() - 4;
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

}  // namespace

StaccatoPicture::StaccatoPicture(StaccatoPlace place, int index, QWidget* parent)
    : QWidget(parent), place_(place), index_(index) {
    const int width =
        place == StaccatoPlace::Pause ? kPauseWidths[static_cast<std::size_t>(index)] : kCurveWidth;
    setFixedSize(Twips(width), Twips(kPictureHeight));
}

void StaccatoPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle on the right and
    // below; without the -1 those two sides would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRectF whole(rect());
    if (place_ == StaccatoPlace::Pause) {
        DrawPause(painter, whole, index_);
        return;
    }
    const bool attack = place_ == StaccatoPlace::Attack;
    auto path = attack ? AttackPath : DecayPath;
    // Only index 0 overlays both curves. The others are shifted by one, so index 1 draws list
    // entry 0 and index 2 draws entry 1.
    if (index_ == 0) {
        DrawCurves(painter, whole, attack ? "A-B" : "rA-rB", {path(0), path(1)});
    } else {
        DrawCurves(painter, whole, {}, {path(index_ - 1)});
    }
}

}  // namespace tivarno
