// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/focus_return.hpp"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tivarno {
namespace {

// An event filter, owned by the window it watches, notes the focus widget on Hide and refocuses it
// on Show. FocusOnShow finds that filter by object name to answer for a hidden window. Both rely
// on returning(), so prediction and refocus follow the same conditions.
constexpr const char* kFocusReturnName = "FocusReturn";

class FocusReturn : public QObject {
  public:
    explicit FocusReturn(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(kFocusReturnName);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Hide) {
            remembered_ = window_.focusWidget();
        } else if (event->type() == QEvent::Show && returning()) {
            remembered_->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

    // The remembered control, when it can still take the focus back.
    QWidget* returning() const {
        // isVisibleTo disregards that the window itself is hidden, where isVisible would be false.
        return remembered_ && remembered_->isEnabled() && remembered_->isVisibleTo(&window_) &&
                       remembered_->focusPolicy() != Qt::NoFocus
                   ? remembered_.data()
                   : nullptr;
    }

  private:
    QWidget& window_;
    // Turns null by itself if the control is deleted meanwhile.
    QPointer<QWidget> remembered_;
};

}  // namespace

void ReturnFocusWhenShownAgain(QWidget& window) {
    window.installEventFilter(new FocusReturn(window));
}

QWidget* FocusOnShow(const QWidget& window) {
    if (!window.isVisible()) {
        // FocusReturn has no Q_OBJECT for findChild to match, hence the name and the cast.
        const auto* focusReturn = dynamic_cast<const FocusReturn*>(
            window.findChild<QObject*>(kFocusReturnName, Qt::FindDirectChildrenOnly));
        if (focusReturn && focusReturn->returning()) return focusReturn->returning();
    }
    return window.focusWidget();
}

}  // namespace tivarno
