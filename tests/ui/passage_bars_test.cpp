// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's bars drawn as cells where they are dense cover what the bars drawn one by one
// cover, and are the bars drawn one by one where they are not.
#include "ui/pictures/passage_bars.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ui/pictures/picture_texts.hpp"

namespace tivarno {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 140;

QImage Drawn(const std::vector<PlacedBar>& bars, BarDrawing drawing, double ratio) {
    QImage image(static_cast<int>(kWidth * ratio), static_cast<int>(kHeight * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    PictureTexts texts;
    DrawPassageBars(painter, bars, drawing, texts);
    return image;
}

// Bars of a sparse passage: spaced notes, a chord of three begun together, a ×4 of equal notes.
std::vector<PlacedBar> SparseBars(double fromX) {
    return {
        {QRectF(fromX, 20.5, 30, 12), QColor(0, 80, 230), 1},
        {QRectF(fromX + 40.25, 50, 25.5, 8), QColor(220, 40, 0), 4},
        {QRectF(fromX + 80, 30, 40, 14), QColor(0, 160, 60), 1},
        {QRectF(fromX + 80, 40, 40, 6), QColor(128, 128, 128), 1},
        {QRectF(fromX + 80, 90.3, 40, 3), QColor(0, 80, 230), 1},
    };
}

// Many short bars across [0, 150): several begin in every pixel column, of every thickness.
std::vector<PlacedBar> DenseBars() {
    std::vector<PlacedBar> bars;
    std::srand(7);
    for (int k = 0; k < 3000; ++k) {
        const double left = std::rand() % 14900 / 100.0;
        const double width = std::max(2.0, std::rand() % 600 / 100.0);
        const double top = 10 + std::rand() % 10000 / 100.0;
        const double thickness = 2 + std::rand() % 1600 / 100.0;
        bars.push_back(
            {QRectF(left, top, width, thickness), QColor::fromHsv(std::rand() % 360, 200, 200), 1});
    }
    return bars;
}

bool Touched(const QImage& image, int x, int y) {
    return image.pixel(x, y) != qRgb(255, 255, 255);
}

// Within one device pixel of a pixel `image` touches.
bool NearTouched(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (image.rect().contains(px, py) && Touched(image, px, py)) return true;
        }
    }
    return false;
}

struct RatioCase {
    const char* name;
    double ratio;
};

class PassageBarsAt : public ::testing::TestWithParam<RatioCase> {};

TEST_P(PassageBarsAt, SparseBarsAreDrawnOneByOne) {
    const double ratio = GetParam().ratio;
    const std::vector<PlacedBar> bars = SparseBars(20);
    EXPECT_EQ(Drawn(bars, BarDrawing::CellsWhereDense, ratio),
              Drawn(bars, BarDrawing::EachBar, ratio));
}

// Where bars are dense, the cells touch every device pixel the bars drawn one by one touch, and
// none more than a device pixel away from those (antialiasing leaves a pixel the outline barely
// grazes untouched); where they are sparse, beside them, the drawing is the same pixel for pixel.
TEST_P(PassageBarsAt, DenseBarsCoverWhatEachBarCovers) {
    const double ratio = GetParam().ratio;
    std::vector<PlacedBar> bars = DenseBars();
    const std::vector<PlacedBar> sparse = SparseBars(170);
    bars.insert(bars.end(), sparse.begin(), sparse.end());
    const QImage cells = Drawn(bars, BarDrawing::CellsWhereDense, ratio);
    const QImage each = Drawn(bars, BarDrawing::EachBar, ratio);
    const int split = static_cast<int>(165 * ratio);
    int uncovered = 0;
    int astray = 0;
    int differing = 0;
    for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < cells.width(); ++x) {
            if (x >= split) {
                differing += cells.pixel(x, y) != each.pixel(x, y);
                continue;
            }
            uncovered += Touched(each, x, y) && !Touched(cells, x, y);
            astray += Touched(cells, x, y) && !NearTouched(each, x, y);
        }
    }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(astray, 0);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, PassageBarsAt,
                         ::testing::Values(RatioCase{"OneDevicePixelAUnit", 1.0},
                                           RatioCase{"TwoDevicePixelsAUnit", 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tivarno
