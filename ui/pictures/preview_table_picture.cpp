// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_table_picture.hpp"

#include <QPainter>
#include <algorithm>

#include "core/numeric_text.hpp"
#include "preview/preview_caption.hpp"
#include "ui/pictures/axis_line.hpp"
#include "ui/pictures/band_fill.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

using preview_drawing::AxisNumber;
using preview_drawing::Map;

namespace {

// Counts of points are written whole, never rounded.
QString Count(std::size_t count) {
    return Text(FormatDouble(static_cast<double>(count)));
}

}  // namespace

TablePreviewPicture::TablePreviewPicture(QWidget* parent) : PreviewPicture(parent) {
    // Runs the first reading from this class, whose read is not yet reachable in the base
    // constructor.
    showText(QString());
}

QString TablePreviewPicture::read(const std::string& text, bool& drawable) {
    const Preview<TablePicture> preview = PreviewTable(text);
    const TablePicture* table = std::get_if<TablePicture>(&preview);
    // A refusal leaves an empty table, not the one read before.
    table_ = table != nullptr ? *table : TablePicture{};
    drawable = table != nullptr;
    if (drawable) {
        // Found only for a table that was read, since an empty range has no element to
        // dereference. After a refusal the old extremes remain, but paintDrawing does not run
        // then.
        const auto [lowest, highest] =
            std::minmax_element(table_.points.begin(), table_.points.end());
        lowest_ = *lowest;
        highest_ = *highest;
    }
    // Needed at each reading, a refusal included, because the points last drawn through line_ have
    // just been replaced.
    line_.forget();
    return Text(TableCaption(preview));
}

void TablePreviewPicture::paintDrawing(QPainter& painter, const QRectF& area) const {
    const std::vector<double>& points = table_.points;
    const double size = static_cast<double>(points.size());
    // The range is widened to take in 0, so the horizontal axis lies inside the plot: points from
    // 0.2 to 1 are drawn on 0 to 1, points from -1 to -0.5 on -1 to 0.
    const double low = std::min(0.0, lowest_);
    // A table of zeros alone would give low and high both 0; the tiny addition keeps the division
    // in `scale` below from being by 0.
    const double high = std::max({0.0, highest_, low + 1e-12});

    PictureTexts& texts = this->texts();
    const int labelHeight = painter.fontMetrics().height();
    const QRectF plot = area.adjusted(texts.width(painter, "-0.000") + 4, 0, 0, -labelHeight - 2);
    // Index `size`, not size - 1, falls on the right edge, so each point owns an equal step: 1024
    // points over 512 pixels take half a pixel each.
    auto x = [&](double index) { return Map(index, 0, size, plot.left(), plot.right()); };
    auto y = [&](double value) { return Map(value, low, high, plot.bottom(), plot.top()); };

    // The tail that no segment reaches.
    const double border = x(table_.coveredCount);
    // Shaded before the axes and the curve, which must lie on top. With 1000 of 1024 points
    // covered, the shade takes the last 24 steps of the width.
    if (table_.coveredCount < static_cast<std::int32_t>(points.size())) {
        const QRectF tail(QPointF(border, plot.top()), QPointF(plot.right(), plot.bottom()));
        painter.fillRect(tail, QColor(255, 226, 226));
        FillInBands(painter, tail, QBrush(QColor(220, 150, 150), Qt::BDiagPattern));
        painter.setPen(QPen(QColor(190, 0, 0), 1, Qt::DashLine));
        painter.drawLine(QPointF(border, plot.top()), QPointF(border, plot.bottom()));
    }

    const QColor axis(128, 128, 128);
    DrawAxisLine(painter, QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)), axis);
    DrawAxisLine(painter, plot.topLeft(), plot.bottomLeft(), axis);
    painter.setPen(Qt::black);
    texts.draw(painter,
               QRectF(area.left(), plot.top() - 2, plot.left() - area.left() - 4, labelHeight),
               Qt::AlignRight | Qt::AlignTop, AxisNumber(high));
    texts.draw(painter,
               QRectF(area.left(), plot.bottom() - labelHeight + 2, plot.left() - area.left() - 4,
                      labelHeight),
               Qt::AlignRight | Qt::AlignBottom, AxisNumber(low));
    texts.draw(painter, QRectF(plot.left(), plot.bottom() + 2, plot.width(), labelHeight),
               Qt::AlignLeft | Qt::AlignTop, "0");
    texts.draw(painter, QRectF(plot.left(), plot.bottom() + 2, plot.width(), labelHeight),
               Qt::AlignRight | Qt::AlignTop, Count(points.size()));

    // One segment per point and the next, so a step drawn as Csound holds it.
    const double scale = (plot.top() - plot.bottom()) / (high - low);
    // The four numbers are the x of index 0, the width of one step, the y of value 0 and the
    // pixels per unit of value; they must agree with x and y above. With top 0, bottom 100 and a
    // range of -1 to 1, scale is -50, value 0 lies at 50 and value 1 at 0.
    line_.draw(painter, points,
               {plot.left(), plot.width() / size, plot.bottom() - low * scale, scale},
               QPen(QColor(0, 0, 160), 1.2));

    // The count of covered points beside the border, inside the plot.
    const QString covered = Count(table_.coveredCount) + " coperti";
    const int width = texts.width(painter, covered);
    const double left = std::clamp(border - width - 4, plot.left() + 2, plot.right() - width - 2);
    painter.setPen(QColor(190, 0, 0));
    texts.draw(painter, QPointF(left, plot.top() + labelHeight), covered);
}

}  // namespace tivarno
