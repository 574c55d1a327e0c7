// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style: the classic look, with the two details its base style leaves out.
#pragma once

#include "ui/widgets/indicator_cache_style.hpp"

namespace tivarno {

// Draws as IndicatorCacheStyle over `base` does, and also:
// - the default frame around a window's current default button even when the button is not
//   `autoDefault` (every push button here is not, so that Enter always goes to the one default
//   button; the base style frames only autoDefault buttons);
// - a drop-down list's arrow kArrowWidth pixels wide (the base style's is 16) beside an edit
//   field that starts kEditMargin pixels inside the list (the base's 3) and reaches the arrow,
//   so that the staccato lists, 41 pixels wide, show their whole text ("Ser1", "Ser2"). Places
//   and sizes of the lists stay as they are.
// The sunken rectangle one line wide round a frame or a frame with a title, which the base style
// strokes with its pens, it fills: the same pixels, in a tenth of the time (at whole pixels and
// one device pixel a unit; otherwise as the base style draws it).
class ProgramStyle : public IndicatorCacheStyle {
    Q_OBJECT

  public:
    explicit ProgramStyle(QStyle* base);

    static constexpr int kArrowWidth = 10;
    static constexpr int kEditMargin = 2;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
};

}  // namespace tivarno
