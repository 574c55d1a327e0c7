// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/curve_line.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace tivarno {
namespace {

// Checks CurveLine pixel by pixel against pictures built independently of its draw method, on
// white images of one fixed size. Crowded curves are compared with EverySegment, a slow reference
// that marks each segment's pixels, and sparse ones with an ordinary antialiased path. Point k
// lies at x = left + k * step and y = base + value * scale; with base 110 and scale -100, value 0
// is at row 110 and value 1 at row 10. The last test covers the state a CurveLine holds between
// draws, which stays until forget() is called.
constexpr int kWidth = 300;
constexpr int kHeight = 120;

QImage White() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The picture's own drawing of the curve.
QImage Drawn(const std::vector<double>& values, const CurvePlace& place) {
    QImage image = White();
    QPainter painter(&image);
    // A new CurveLine for each picture, so no drawing kept from other values can be shown.
    CurveLine line;
    line.draw(painter, values, place, QPen(Qt::black, 1.5));
    return image;
}

// The line one pixel wide drawn segment by segment, from every point: in each pixel column a
// segment crosses, the rows from its lowest to its highest y there.
QImage EverySegment(const std::vector<double>& values, const CurvePlace& place) {
    // The values must be finite, because the rows are cast to int; fewer than two values leave the
    // image white.
    QImage image = White();
    auto x = [&](std::size_t k) { return place.left + static_cast<double>(k) * place.step; };
    for (std::size_t k = 1; k < values.size(); ++k) {
        const double from = x(k - 1);
        const double to = x(k);
        // The end is included: a segment from x = 10 to 11 also visits column 11, where left and
        // right are both 11, and marks the row of its end point there.
        for (auto column = static_cast<long long>(std::floor(from));
             static_cast<double>(column) <= to; ++column) {
            // The segment's values at the column's edges, clipped to the segment.
            const double left = std::max(from, static_cast<double>(column));
            const double right = std::min(to, static_cast<double>(column + 1));
            if (left > right) continue;
            // End points give back the stored value untouched, since interpolation could round it:
            // 0.5 maps to row 60 exactly, but a value slightly above it would fall in row 59.
            auto value = [&](double at) {
                if (at == from) return values[k - 1];
                if (at == to) return values[k];
                return values[k - 1] + (values[k] - values[k - 1]) * ((at - from) / (to - from));
            };
            const double a = place.base + value(left) * place.scale;
            const double b = place.base + value(right) * place.scale;
            // Rows grow downwards and the scale may be negative, so the ends are ordered first:
            // values 0.5 and 0.75 give y = 60 and 35, and rows 35 to 60 are marked.
            for (auto row = static_cast<int>(std::floor(std::min(a, b)));
                 row <= static_cast<int>(std::floor(std::max(a, b))); ++row) {
                // Curves may leave the image: value 2 in the held steps below gives y = -90, and
                // only the rows inside are marked.
                if (column >= 0 && column < kWidth && row >= 0 && row < kHeight) {
                    image.setPixel(static_cast<int>(column), row, qRgb(0, 0, 0));
                }
            }
        }
    }
    return image;
}

// Both images must have the same size, as the loops follow the first one's; each differing pixel
// adds 1.
int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

struct Curve {
    const char* name;
    std::size_t count;
    std::function<double(std::size_t)> value;
};

// Stays below 1 for k < count, which the envelope's table lookup below relies on.
double Fraction(std::size_t k, std::size_t count) {
    return static_cast<double>(k) / static_cast<double>(count);
}

TEST(CurveLine, DenseCurvesAreDrawnAsEverySegmentWouldBe) {
    const double pi = std::numbers::pi;
    const Curve curves[] = {
        {"a rising line", 4096, [](std::size_t k) { return Fraction(k, 4096); }},
        {"a constant", 4096, [](std::size_t) { return 0.5; }},
        {"one sine period", 4096,
         [pi](std::size_t k) { return 0.5 + 0.5 * std::sin(2 * pi * Fraction(k, 4096)); }},
        {"eight sine periods", 4096,
         [pi](std::size_t k) { return 0.5 + 0.5 * std::sin(16 * pi * Fraction(k, 4096)); }},
        {"an exponential rise", 8192,
         [](std::size_t k) { return std::expm1(4 * Fraction(k, 8192)) / std::expm1(4); }},
        {"a Fibonacci envelope", 4096,
         [](std::size_t k) {
             const double peaks[] = {0, 1, 2, 3, 5, 8, 13, 21, 13, 8, 5, 3, 2, 1, 0};
             // At most 4095 / 4096 * 14, just under 14, so step is at most 13 and step + 1 stays
             // within the 15 peaks. At k = 2048 it is 7, the peak of 21, which the division brings
             // to 1.
             const double at = Fraction(k, 4096) * 14;
             const auto step = static_cast<std::size_t>(at);
             return (peaks[step] +
                     (peaks[step + 1] - peaks[step]) * (at - static_cast<double>(step))) /
                    21;
         }},
        {"a million points of a sine", 1 << 20,
         [pi](std::size_t k) { return 0.5 + 0.5 * std::sin(2 * pi * Fraction(k, 1 << 20)); }},
        {"a zigzag", 4096, [](std::size_t k) { return static_cast<double>(k % 2); }},
        {"steps held for one point", 4096,
         [](std::size_t k) { return static_cast<double>((k / 2) % 3); }},
    };
    struct Place {
        double left;
        double width;
    };
    // Whole, half and uneven positions, so points fall differently against the pixel columns. With
    // 4096 points over 280 pixels a column holds about 14.6 of them.
    const Place places[] = {{10, 280}, {10.5, 273.3}, {37.25, 201.7}};
    for (const Curve& curve : curves) {
        std::vector<double> values;
        for (std::size_t k = 0; k < curve.count; ++k) values.push_back(curve.value(k));
        for (const Place& at : places) {
            const CurvePlace place{at.left, at.width / static_cast<double>(values.size()), 110,
                                   -100};
            // Drawn passes a pen 1.5 wide, yet the reference is one pixel wide with hard edges: at
            // this density neither the pen's width nor antialiasing may show.
            EXPECT_EQ(DifferingPixels(Drawn(values, place), EverySegment(values, place)), 0)
                << curve.name << " at " << at.left << " + " << at.width;
        }
    }
}

TEST(CurveLine, ValuesBeyondTheRangeLeaveOnlyTheirColumnsEmpty) {
    // 4096 points across 280 pixels, an infinity and a NaN among them in the middle.
    std::vector<double> values(4096, 0.5);
    // Point 2048 lies at x = 10 + 140 = 150. About 14 finite points share its column, and the
    // column must still stay empty; the NaN falls further right, in column 153.
    values[2048] = std::numeric_limits<double>::infinity();
    values[2100] = std::numeric_limits<double>::quiet_NaN();
    const CurvePlace place{10, 280.0 / 4096, 110, -100};
    const QImage drawn = Drawn(values, place);
    EXPECT_EQ(drawn.pixel(20, 60), qRgb(0, 0, 0)) << "a finite column is drawn";
    EXPECT_EQ(drawn.pixel(10 + 2048 * 280 / 4096, 60), qRgb(255, 255, 255))
        << "the infinite point's column is left empty";
}

TEST(CurveLine, SparseCurvesKeepTheirPen) {
    // Eight points across 280 pixels: drawn with the pen as given, antialiased and 1.5 wide.
    const std::vector<double> values{0, 1, 0.5, 0.25, 1, 0, 0.75, 0.5};
    const CurvePlace place{10, 40, 110, -100};
    QImage expected = White();
    {
        // Drawn sets no antialiasing hint, so CurveLine has to turn it on itself to match. The
        // points come from CurvePolygon, which leaves the pen and the rendering under test. The
        // block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 1.5));
        QPainterPath path;
        path.addPolygon(CurvePolygon(values, place));
        painter.drawPath(path);
    }
    EXPECT_EQ(DifferingPixels(Drawn(values, place), expected), 0);
}

TEST(CurveLine, ADrawingFollowsNewValuesOnlyOnceTold) {
    const std::vector<double> rising{0, 0.25, 0.5, 0.75, 1};
    const std::vector<double> falling{1, 0.75, 0.5, 0.25, 0};
    const CurvePlace place{10, 50, 110, -100};
    CurveLine line;
    // Each call starts from a white image, so old values can only reappear through what the shared
    // CurveLine has kept.
    auto draw = [&](const std::vector<double>& values) {
        QImage image = White();
        QPainter painter(&image);
        line.draw(painter, values, place, QPen(Qt::black, 1));
        return image;
    };
    const QImage first = draw(rising);
    // Must run before forget(): the falling values are passed, but the rising curve is expected
    // again. Whoever changes the values has to call forget() to see them.
    EXPECT_EQ(DifferingPixels(draw(falling), first), 0) << "the same place keeps the drawing";
    line.forget();
    EXPECT_GT(DifferingPixels(draw(falling), first), 0) << "forgotten, it draws the new values";
}

}  // namespace
}  // namespace tivarno
