// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/passage_bars.hpp"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/pictures/picture_texts.hpp"

namespace tivarno {

namespace {

// The device pixels a bar's rectangle and its edge touch: the edge, a unit wide on the outline,
// reaches half a unit beyond the rectangle.
QRect TouchedPixels(const QRectF& place, double ratio) {
    const int left = static_cast<int>(std::floor((place.left() - 0.5) * ratio));
    const int top = static_cast<int>(std::floor((place.top() - 0.5) * ratio));
    const int right = static_cast<int>(std::ceil((place.right() + 0.5) * ratio));
    const int bottom = static_cast<int>(std::ceil((place.bottom() + 0.5) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

void DrawBar(QPainter& painter, const PlacedBar& bar, int labelHeight, PictureTexts& texts) {
    painter.fillRect(bar.place, bar.colour);
    // A dark edge parts a softer bar from the louder one under it.
    painter.setPen(QPen(bar.colour.darker(200), 1));
    painter.drawRect(bar.place);
    if (bar.count > 1) {
        painter.setPen(Qt::black);
        const QRectF place(bar.place.right() - 40, bar.place.top() - labelHeight, 40, labelHeight);
        const QString count = QString("×%1").arg(bar.count);
        texts.draw(painter, place, Qt::AlignRight | Qt::AlignBottom, count);
    }
}

// The bars that begin in a dense device pixel column.
std::vector<bool> DenseBars(const std::vector<PlacedBar>& bars, double ratio) {
    std::vector<bool> dense(bars.size(), false);
    if (bars.empty()) return dense;
    std::vector<int> columns(bars.size());
    for (std::size_t k = 0; k < bars.size(); ++k) {
        columns[k] = static_cast<int>(std::floor(bars[k].place.left() * ratio));
    }
    const auto [first, last] = std::minmax_element(columns.begin(), columns.end());
    const int lowest = *first;
    // Per column, the left end of the first bar that begins there, and whether another differs.
    std::vector<double> leftEnd(static_cast<std::size_t>(*last - lowest + 1), NAN);
    std::vector<bool> denseColumn(leftEnd.size(), false);
    for (std::size_t k = 0; k < bars.size(); ++k) {
        const auto column = static_cast<std::size_t>(columns[k] - lowest);
        const double left = bars[k].place.left();
        if (std::isnan(leftEnd[column])) {
            leftEnd[column] = left;
        } else if (leftEnd[column] != left) {
            denseColumn[column] = true;
        }
    }
    for (std::size_t k = 0; k < bars.size(); ++k) {
        dense[k] = denseColumn[static_cast<std::size_t>(columns[k] - lowest)];
    }
    return dense;
}

// The dense bars as cells in an image of their bounding box, transparent around them, drawn at
// its place.
void DrawCells(QPainter& painter, const std::vector<PlacedBar>& bars,
               const std::vector<bool>& dense, double ratio) {
    std::vector<QRect> cells;
    QRect box;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        if (!dense[k]) continue;
        cells.push_back(TouchedPixels(bars[k].place, ratio));
        box = box.united(cells.back());
    }
    if (cells.empty()) return;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rows by stride from the first: asking the image for each row costs more than the pixels.
    const auto stride = static_cast<std::ptrdiff_t>(image.bytesPerLine() / sizeof(QRgb));
    auto* first = reinterpret_cast<QRgb*>(image.bits());
    std::size_t cell = 0;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        if (!dense[k]) continue;
        const QRect pixels = cells[cell++].translated(-box.topLeft());
        const QRgb colour = qPremultiply(bars[k].colour.rgba());
        for (int row = pixels.top(); row <= pixels.bottom(); ++row) {
            QRgb* line = first + row * stride;
            std::fill(line + pixels.left(), line + pixels.right() + 1, colour);
        }
    }
    image.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(box.left() / ratio, box.top() / ratio), image);
}

}  // namespace

void DrawPassageBars(QPainter& painter, const std::vector<PlacedBar>& bars, BarDrawing drawing,
                     PictureTexts& texts) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const std::vector<bool> dense = drawing == BarDrawing::CellsWhereDense
                                        ? DenseBars(bars, ratio)
                                        : std::vector<bool>(bars.size(), false);
    painter.save();
    DrawCells(painter, bars, dense, ratio);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int labelHeight = painter.fontMetrics().height();
    for (std::size_t k = 0; k < bars.size(); ++k) {
        if (!dense[k]) DrawBar(painter, bars[k], labelHeight, texts);
    }
    painter.restore();
}

}  // namespace tivarno
