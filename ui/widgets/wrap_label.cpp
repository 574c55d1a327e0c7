// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/wrap_label.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace tivarno {
namespace {

// What a screen reader finds in the label: static text whose name is the whole text, as it
// would find in a QLabel.
class WrapLabelAccessible : public QAccessibleWidget {
  public:
    explicit WrapLabelAccessible(WrapLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && label_->accessibleName().isEmpty()) return label_->text();
        return QAccessibleWidget::text(kind);
    }

  private:
    WrapLabel* label_;
};

QAccessibleInterface* WrapLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(WrapLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<WrapLabel*>(object)) return new WrapLabelAccessible(label);
    }
    return nullptr;
}

}  // namespace

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    static const bool installed = (QAccessible::installFactory(WrapLabelInterface), true);
    Q_UNUSED(installed);
}

void WrapLabel::setText(const QString& text) {
    text_ = text;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QStringList WrapLabel::BreakLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            lines << rest;
            break;
        }
        // The longest prefix that fits, then back to its last space.
        int fit = 0;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
        int space = rest.lastIndexOf(' ', fit);
        if (space <= 0) {
            // A word wider than the label: break inside it, as a Windows label does.
            int cut = qMax(fit, 1);
            lines << rest.left(cut);
            rest = rest.mid(cut);
        } else {
            lines << rest.left(space);
            rest = rest.mid(space + 1);
        }
    }
    return lines;
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int y = metrics.ascent();
    for (const QString& line : BreakLines(text_, metrics, width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace tivarno
