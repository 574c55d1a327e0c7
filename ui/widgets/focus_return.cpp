// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/focus_return.hpp"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tivarno {
namespace {

class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QWidget& window) : QObject(&window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Hide) {
            remembered_ = window_.focusWidget();
        } else if (event->type() == QEvent::Show && remembered_ && remembered_->isEnabled() &&
                   remembered_->isVisibleTo(&window_) &&
                   remembered_->focusPolicy() != Qt::NoFocus) {
            remembered_->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

  private:
    QWidget& window_;
    QPointer<QWidget> remembered_;
};

}  // namespace

void ReturnFocusWhenShownAgain(QWidget& window) {
    window.installEventFilter(new FocusReturn(window));
}

}  // namespace tivarno
