// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/indicator_cache_style.hpp"

#include <QPainter>
#include <QStyleOption>
#include <cmath>
#include <optional>

namespace tivarno {
namespace {

// Every colour an indicator may be drawn with. Palettes are compared by these colours, not by
// identity: each widget holds its own copy of the same palette.
constexpr std::array<QPalette::ColorRole, 10> kIndicatorRoles{
    QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
    QPalette::Light,  QPalette::Midlight,   QPalette::Mid,  QPalette::Dark, QPalette::Shadow,
};

// None when a brush of the option's palette is more than a plain colour.
std::optional<IndicatorCacheStyle::Look> LookOf(const QStyleOption& option, qreal ratio) {
    IndicatorCacheStyle::Look look;
    look.state = static_cast<unsigned>(option.state);
    look.width = option.rect.width();
    look.height = option.rect.height();
    look.ratio = ratio;
    for (std::size_t i = 0; i < kIndicatorRoles.size(); ++i) {
        const QBrush& brush = option.palette.brush(kIndicatorRoles[i]);
        if (brush.style() != Qt::SolidPattern) return std::nullopt;
        look.colours[i] = brush.color().rgba();
    }
    return look;
}

}  // namespace

IndicatorCacheStyle::IndicatorCacheStyle(QStyle* base) : QProxyStyle(base) {}

void IndicatorCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QTransform& transform = painter->transform();
    // A copy lands on the pixels of a direct drawing only at a whole-pixel offset.
    const bool copyable = element == PE_IndicatorRadioButton && button && !option->rect.isEmpty() &&
                          transform.type() <= QTransform::TxTranslate &&
                          transform.dx() == std::round(transform.dx()) &&
                          transform.dy() == std::round(transform.dy());
    const qreal ratio = painter->device()->devicePixelRatio();
    const std::optional<Look> look = copyable ? LookOf(*option, ratio) : std::nullopt;
    if (!look) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    auto [entry, drawn] = indicators_.try_emplace(*look);
    QPixmap& pixmap = entry->second;
    if (drawn) {
        pixmap = QPixmap(option->rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QStyleOptionButton atOrigin(*button);
        atOrigin.rect.moveTo(0, 0);
        QPainter pixmapPainter(&pixmap);
        QProxyStyle::drawPrimitive(element, &atOrigin, &pixmapPainter, widget);
    }
    painter->drawPixmap(option->rect.topLeft(), pixmap);
}

}  // namespace tivarno
