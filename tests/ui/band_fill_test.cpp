// SPDX-License-Identifier: GPL-3.0-or-later
// A patterned fill made in bands covers the very pixels the one fill covers, in the same colours.
#include "ui/pictures/band_fill.hpp"

#include <gtest/gtest.h>

#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>

namespace tivarno {
namespace {

// Fills one rectangle twice on equal white images, through FillInBands and through a single
// fillRect, and demands identical images. Filled builds the image and painter for a case and calls
// the fill it is given, so both runs share the size, ratio, translation and brush. The table
// varies the rectangle's edges and the painter's scaling, and the test runs four brushes over each
// row.
struct BandCase {
    const char* name;
    QRectF area;
    double ratio;       // the image's device pixel ratio
    QPointF translate;  // the painter's translation, in its units
};

void PrintTo(const BandCase& c, std::ostream* out) {
    *out << c.name;
}

QImage Filled(const BandCase& c, const QBrush& brush,
              const std::function<void(QPainter&, const QRectF&, const QBrush&)>& fill) {
    QImage image(static_cast<int>(420 * c.ratio), static_cast<int>(340 * c.ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Applied on top of the image's ratio, so it counts in units: at ratio 1.5 a top edge of 10.6
    // moved by 1 lands at device row 17.4.
    painter.translate(c.translate);
    fill(painter, c.area, brush);
    return image;
}

class BandFillTest : public testing::TestWithParam<BandCase> {};

TEST_P(BandFillTest, CoversWhatOneFillCovers) {
    const BandCase& c = GetParam();
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0, QColor(255, 0, 0));
    // The half-transparent end makes overlapping bands visible: a row painted twice would be
    // blended twice and come out darker or bluer than in the single fill, which an opaque brush
    // would hide.
    gradient.setColorAt(1, QColor(0, 0, 255, 128));
    // The hatch and the dense pattern would show a band that restarts the pattern at its own top,
    // and the gradient one that restarts the colours; the plain colour has neither to shift.
    for (const QBrush& brush : {QBrush(QColor(220, 150, 150), Qt::BDiagPattern),
                                QBrush(QColor(0, 0, 0), Qt::Dense4Pattern), QBrush(gradient),
                                QBrush(QColor(10, 200, 10))}) {
        const QImage banded = Filled(
            c, brush, [](QPainter& p, const QRectF& r, const QBrush& b) { FillInBands(p, r, b); });
        const QImage whole = Filled(
            c, brush, [](QPainter& p, const QRectF& r, const QBrush& b) { p.fillRect(r, b); });
        EXPECT_EQ(banded, whole) << "brush style " << brush.style();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, BandFillTest,
    testing::Values(BandCase{"TallWholeRows", QRectF(10, 0, 300, 322), 1, {}},
                    BandCase{"FractionalEdges", QRectF(37.3, 8.5, 250.6, 290.49), 1, {}},
                    BandCase{"EdgesAtHalfRows", QRectF(12, 63.5, 100, 128.5), 1, {}},
                    BandCase{"FewerRowsThanABand", QRectF(5, 5, 60, 40.7), 1, {}},
                    BandCase{"EmptyHeight", QRectF(5, 50, 60, 0), 1, {}},
                    BandCase{"TranslatedPainter", QRectF(0.25, 0.75, 200, 250), 1, {6.5, 3}},
                    BandCase{"DoubleRatio", QRectF(20.3, 10.6, 300, 300.2), 2, {}},
                    BandCase{"RatioOneAndAHalf", QRectF(20.3, 10.6, 300, 290.9), 1.5, {1, 1}}),
    [](const testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivarno
