// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/status_caption.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tivarno {
namespace {

// The caption as a screen reader sees it: a status bar named by its text.
class StatusCaptionAccessible : public QAccessibleWidget {
  public:
    explicit StatusCaptionAccessible(QWidget* caption)
        : QAccessibleWidget(caption, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* CaptionInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(StatusCaption::staticMetaObject.className()) ||
        !object->isWidgetType())
        return nullptr;
    return new StatusCaptionAccessible(static_cast<QWidget*>(object));
}

}  // namespace

StatusCaption::StatusCaption(int lines, QWidget* parent) : QLabel(parent) {
    static const bool installed = (QAccessible::installFactory(&CaptionInterface), true);
    static_cast<void>(installed);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFixedHeight(lines * fontMetrics().lineSpacing() + 2 * margin());
}

void StatusCaption::announce(const QString& text) {
    // QLabel tells of a changed text itself (its name is its text); the same caption again, as
    // a second press gives it, only this way.
    if (text != this->text()) {
        setText(text);
        return;
    }
    if (text.isEmpty()) return;
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace tivarno
