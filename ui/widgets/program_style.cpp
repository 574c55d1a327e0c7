// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/program_style.hpp"

#include <QPainter>
#include <QStyleOption>

namespace tivarno {

ProgramStyle::ProgramStyle(QStyle* base) : IndicatorCacheStyle(base) {}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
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
