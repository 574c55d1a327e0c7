// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style fills the sunken rectangles of frames and frames with a title that its base
// style strokes with pens: the pixels must be those the base style draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <functional>
#include <memory>

#include "tests/support/case_table.hpp"
#include "ui/widgets/indicator_cache_style.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

struct FrameCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    QSize size;
};

std::unique_ptr<QWidget> SunkenBox() {
    auto frame = std::make_unique<QFrame>();
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

std::unique_ptr<QWidget> TitledFrame() {
    return std::make_unique<QGroupBox>("Operazione");
}

std::unique_ptr<QWidget> UntitledFrame() {
    return std::make_unique<QGroupBox>();
}

// The widget's pixels drawn by `style`, at `offset` inside a larger picture (the place a child
// is painted at in its window).
QImage Drawn(QWidget& widget, QStyle* style, QPoint offset) {
    widget.setStyle(style);
    QImage image(widget.size() + QSize(offset.x() + 3, offset.y() + 3),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, offset);
    return image;
}

class SunkenFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SunkenFrames, AreTheBaseStylesPixels) {
    // The program's style is the application's; the base style alone is the reference.
    IndicatorCacheStyle base(QStyleFactory::create("Windows"));
    const std::unique_ptr<QWidget> widget = GetParam().make();
    widget->resize(GetParam().size);
    for (const QPoint offset : {QPoint(0, 0), QPoint(5, 2)}) {
        SCOPED_TRACE(offset.x());
        const QImage program = Drawn(*widget, QApplication::style(), offset);
        const QImage reference = Drawn(*widget, &base, offset);
        EXPECT_EQ(program, reference);
    }
    widget->setStyle(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, SunkenFrames,
                         ::testing::Values(FrameCase{"box_too_small_to_fill", SunkenBox, {4, 4}},
                                           FrameCase{"box_smallest_filled", SunkenBox, {5, 5}},
                                           FrameCase{"box_low", SunkenBox, {40, 5}},
                                           FrameCase{"box_odd", SunkenBox, {5, 7}},
                                           FrameCase{"box_series_row", SunkenBox, {214, 22}},
                                           FrameCase{"titled_frame", TitledFrame, {120, 60}},
                                           FrameCase{"untitled_frame", UntitledFrame, {33, 17}}),
                         tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
