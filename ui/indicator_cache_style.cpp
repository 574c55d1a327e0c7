#include "ui/indicator_cache_style.hpp"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <array>

namespace tivarno {
namespace {

// Every colour an indicator may be drawn with. Palettes are compared by these colours, not by
// identity: each widget holds its own copy of the same palette.
constexpr std::array<QPalette::ColorRole, 10> kIndicatorRoles{
    QPalette::Window, QPalette::WindowText, QPalette::Base,   QPalette::Text, QPalette::Button,
    QPalette::Light,  QPalette::Midlight,   QPalette::Mid,    QPalette::Dark, QPalette::Shadow,
};

// The cache key of an indicator, or an empty text when a brush is more than a plain colour.
QString IndicatorKey(const QStyleOption& option, qreal ratio) {
    QString key = QStringLiteral("tivarno-radio-%1-%2x%3-%4")
                      .arg(static_cast<uint>(option.state))
                      .arg(option.rect.width())
                      .arg(option.rect.height())
                      .arg(ratio);
    for (QPalette::ColorRole role : kIndicatorRoles) {
        const QBrush& brush = option.palette.brush(role);
        if (brush.style() != Qt::SolidPattern) return {};
        key += QLatin1Char('-') + QString::number(brush.color().rgba(), 16);
    }
    return key;
}

}  // namespace

IndicatorCacheStyle::IndicatorCacheStyle(QStyle* base) : QProxyStyle(base) {}

void IndicatorCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString key = element == PE_IndicatorRadioButton && button && !option->rect.isEmpty() &&
                                painter->transform().type() <= QTransform::TxTranslate
                            ? IndicatorKey(*option, ratio)
                            : QString();
    if (key.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(option->rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QStyleOptionButton atOrigin(*button);
        atOrigin.rect.moveTo(0, 0);
        QPainter pixmapPainter(&pixmap);
        QProxyStyle::drawPrimitive(element, &atOrigin, &pixmapPainter, widget);
        pixmapPainter.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(option->rect.topLeft(), pixmap);
}

}  // namespace tivarno
