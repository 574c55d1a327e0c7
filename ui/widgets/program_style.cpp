// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_style.hpp"

#include <QFrame>
#include <QPainter>
#include <QStyleOption>
#include <cmath>

namespace tivarno {
namespace {

// Whether solid fills land on the pixels the base style's one-pixel pens reach: whole-pixel
// places, one device pixel a unit, no antialiasing, no brush inside an outline.
bool FillsAsPensDraw(const QPainter& painter) {
    const QTransform& transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::round(transform.dx()) &&
           transform.dy() == std::round(transform.dy()) &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.brush().style() == Qt::NoBrush;
}

// The sunken rectangle one line wide that the base style draws round a frame and a frame with
// a title (a dark outline one pixel in from the right and bottom, and four light lines), drawn as
// eight solid fills: the same pixels in a tenth of the instructions of the pens' strokes.
void FillSunkenRect(QPainter& painter, const QRect& r, const QPalette& palette) {
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    const int w = r.width();
    const int h = r.height();
    const QColor dark = palette.dark().color();
    const QColor light = palette.light().color();
    painter.fillRect(QRect(x1, y1, w - 1, 1), dark);
    painter.fillRect(QRect(x1, y2 - 1, w - 1, 1), dark);
    painter.fillRect(QRect(x1, y1 + 1, 1, h - 3), dark);
    painter.fillRect(QRect(x2 - 1, y1 + 1, 1, h - 3), dark);
    painter.fillRect(QRect(x1 + 1, y1 + 1, w - 3, 1), light);
    painter.fillRect(QRect(x1 + 1, y1 + 2, 1, h - 4), light);
    painter.fillRect(QRect(x1, y2, w, 1), light);
    painter.fillRect(QRect(x2, y1, 1, h - 1), light);
}

// Whether `frame` is drawn as a sunken rectangle of one line that FillSunkenRect can draw: five
// pixels or more each way (in a smaller one the base style's lines shrink to single points,
// which its pens draw otherwise).
bool IsPlainSunkenRect(const QStyleOptionFrame& frame, const QPainter& painter) {
    return frame.lineWidth == 1 && frame.midLineWidth == 0 && frame.rect.width() >= 5 &&
           frame.rect.height() >= 5 && painter.device()->devicePixelRatio() == 1 &&
           FillsAsPensDraw(painter);
}

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base) : IndicatorCacheStyle(base) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_FrameGroupBox && frame && !(frame->features & QStyleOptionFrame::Flat) &&
        IsPlainSunkenRect(*frame, *painter)) {
        FillSunkenRect(*painter, frame->rect, frame->palette);
        return;
    }
    IndicatorCacheStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == CE_ShapedFrame && frame && frame->frameShape == QFrame::Box &&
        (frame->state & State_Sunken) && IsPlainSunkenRect(*frame, *painter)) {
        FillSunkenRect(*painter, frame->rect, frame->palette);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_PushButtonBevel && button &&
        (button->features & QStyleOptionButton::DefaultButton)) {
        // The base style makes room for the frame only around an autoDefault button (the
        // feature changes nothing else in the drawing), and its frame leaves out the bottom
        // line: the frame is drawn here, a line of the shadow colour round the bevel.
        QStyleOptionButton framed(*button);
        framed.features |= QStyleOptionButton::AutoDefaultButton;
        IndicatorCacheStyle::drawControl(element, &framed, painter, widget);
        painter->save();
        painter->setPen(button->palette.shadow().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(button->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    IndicatorCacheStyle::drawControl(element, option, painter, widget);
}

QRect ProgramStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || !combo->frame ||
        (subControl != SC_ComboBoxArrow && subControl != SC_ComboBoxEditField)) {
        return IndicatorCacheStyle::subControlRect(control, option, subControl, widget);
    }
    constexpr int kFrame = 2;           // the sunken frame's width on every side
    constexpr int kVerticalMargin = 3;  // the base style's, above and below the edit field
    const QRect r = combo->rect;
    const int arrowLeft = r.right() + 1 - kFrame - kArrowWidth;
    const QRect area =
        subControl == SC_ComboBoxArrow
            ? QRect(arrowLeft, r.top() + kFrame, kArrowWidth, r.height() - 2 * kFrame)
            : QRect(r.left() + kEditMargin, r.top() + kVerticalMargin,
                    arrowLeft - r.left() - kEditMargin, r.height() - 2 * kVerticalMargin);
    return visualRect(combo->direction, r, area);
}

}  // namespace tivarno
