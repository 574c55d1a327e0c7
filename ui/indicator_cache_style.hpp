// A style that draws each look of an option button's indicator once and then copies it.
#pragma once

#include <QProxyStyle>

namespace tivarno {

// Wraps `base` (taking it over, as QProxyStyle does) and draws everything as `base` does. The
// round indicator of an option button is drawn antialiased from several paths, which made the
// main window's eighty-odd options most of its first paint; here each indicator is drawn once
// per size, state and colours into a cached pixmap, and every later one is that pixmap copied
// to the same whole-pixel place: the pixels are those `base` draws, but for a level or two of
// rounding on the antialiased rim. A painter that scales or rotates gets the plain drawing.
class IndicatorCacheStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit IndicatorCacheStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tivarno
