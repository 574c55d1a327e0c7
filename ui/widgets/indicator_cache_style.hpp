// SPDX-License-Identifier: GPL-3.0-or-later
// A style that draws each look of an option button's indicator once and then copies it.
#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <QRgb>
#include <array>
#include <map>

namespace tivarno {

// Wraps `base` (taking it over, as QProxyStyle does) and draws everything as `base` does. The
// round indicator of an option button is drawn antialiased from several paths, which made the
// main window's eighty-odd options most of its first paint; here each indicator is drawn once
// per size, state and colours into a pixmap kept by the style, and every later one is that
// pixmap copied to the same whole-pixel place: the pixels are those `base` draws, but for a
// level or two of rounding on the antialiased rim. A painter that scales, rotates or moves by
// part of a pixel, or a palette brush that is more than a colour, gets the plain drawing.
class IndicatorCacheStyle : public QProxyStyle {
    Q_OBJECT

  public:
    explicit IndicatorCacheStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // What an indicator's pixels depend on.
    struct Look {
        unsigned state = 0;
        int width = 0;
        int height = 0;
        qreal ratio = 1;
        std::array<QRgb, 10> colours{};

        auto operator<=>(const Look&) const = default;
    };

  private:
    mutable std::map<Look, QPixmap> indicators_;
};

}  // namespace tivarno
