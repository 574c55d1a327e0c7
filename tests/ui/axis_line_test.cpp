// SPDX-License-Identifier: GPL-3.0-or-later
// An axis line filled covers the very pixels that drawLine strokes with a one-unit pen, at every
// fraction of a pixel, either way round, on a translated, scaled or antialiased painter.
#include "ui/pictures/axis_line.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <ostream>
#include <string>

namespace tivarno {
namespace {

// Draws the same line into two equal white images, once through DrawAxisLine and once with a pen
// and drawLine, and demands identical images. Drawn prepares the image and painter for a case and
// hands the shifted end points to the drawing it is given, so nothing but that drawing can make
// the two differ. The parameterized test repeats this for each row of the table at 36 offsets; a
// separate test checks the painter's pen after the calls.
struct LineCase {
    const char* name;
    QPointF from;
    QPointF to;
    QPointF translate = {};
    double ratio = 1;  // the image's device pixel ratio
    bool antialiased = false;
};

// GoogleTest finds this through the type's namespace and prints the name in failure messages
// instead of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

QImage Drawn(const LineCase& c, const QPointF& offset,
             const std::function<void(QPainter&, QPointF, QPointF)>& draw) {
    // The size is in device pixels: 120 by 90 units at ratio 2 need 240 by 180. The ratio is set
    // before the painter begins, since the painter takes its scaling from the image then.
    QImage image(static_cast<int>(120 * c.ratio), static_cast<int>(90 * c.ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
    painter.translate(c.translate);
    draw(painter, c.from + offset, c.to + offset);
    return image;
}

class AxisLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(AxisLineTest, CoversWhatThePenCovers) {
    const LineCase& c = GetParam();
    const QColor grey(128, 128, 128);
    // Each case at every quarter and some odd fractions of a pixel across and down.
    for (const double dx : {0.0, 0.25, 0.5, 0.75, 0.001, 0.999}) {
        for (const double dy : {0.0, 0.25, 0.5, 0.75, 0.001, 0.999}) {
            const QImage filled = Drawn(c, {dx, dy}, [&](QPainter& p, QPointF a, QPointF b) {
                DrawAxisLine(p, a, b, grey);
            });
            const QImage stroked = Drawn(c, {dx, dy}, [&](QPainter& p, QPointF a, QPointF b) {
                p.setPen(grey);
                p.drawLine(a, b);
            });
            // A stroke that left the image blank would let the comparison below pass for nothing,
            // so it must first differ from a drawing that paints nothing.
            ASSERT_NE(stroked, Drawn(c, {}, [](QPainter&, QPointF, QPointF) {}));
            EXPECT_EQ(filled, stroked) << "moved by " << dx << ", " << dy;
        }
    }
}

TEST(AxisLine, LeavesThePenAsItFoundIt) {
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    const QPen pen(Qt::red, 3, Qt::DotLine);
    painter.setPen(pen);
    // An upright and a slanted line, both asked for in black while the pen is red, so a pen left
    // changed by either shows.
    DrawAxisLine(painter, {2, 2}, {2, 12}, Qt::black);
    DrawAxisLine(painter, {2, 2}, {12, 12}, Qt::black);
    EXPECT_EQ(painter.pen(), pen);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AxisLineTest,
    testing::Values(LineCase{"Level", {10, 60}, {100, 60}},
                    LineCase{"LevelRightToLeft", {100.5, 60}, {10.25, 60}},
                    LineCase{"Upright", {30, 5}, {30, 80}},
                    LineCase{"UprightUpwards", {30.5, 80.75}, {30.5, 5.5}},
                    LineCase{"ShortTick", {40.5, 70.5}, {40.5, 73.5}},
                    LineCase{"OnePoint", {40.5, 70.5}, {40.5, 70.5}},
                    LineCase{"TranslatedByAFraction", {10, 60}, {100, 60}, {3.5, 0.25}},
                    LineCase{"Slanted", {10, 10}, {100, 70}},
                    LineCase{"DoubleRatio", {10, 60}, {100, 60}, {}, 2},
                    LineCase{"Antialiased", {30, 5}, {30, 80}, {}, 1, true}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivarno
