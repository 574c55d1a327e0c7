// The program's style: the classic look, with the two details its base style leaves out.
#pragma once

#include "ui/widgets/indicator_cache_style.hpp"

namespace tivarno {

// Draws as IndicatorCacheStyle over `base` does, and also:
// - the default frame around a window's current default button even when the button is not
//   `autoDefault` (every push button here is not, so that Enter always goes to the one default
//   button; the base style frames only autoDefault buttons);
// - a drop-down list's arrow kArrowWidth pixels wide beside an edit field that starts
//   kEditMargin pixels inside the frame, as the classic lists do, so that the narrow staccato
//   lists show their whole text ("Ser1").
class ProgramStyle : public IndicatorCacheStyle {
    Q_OBJECT

  public:
    explicit ProgramStyle(QStyle* base);

    static constexpr int kArrowWidth = 10;
    static constexpr int kEditMargin = 2;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
};

}  // namespace tivarno
