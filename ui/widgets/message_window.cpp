// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_window.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tivarno {

// Builds a dialog of one label and an OK button that only hides it, so the same window can serve
// the next message.
MessageWindow::MessageWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("Message");
    setWindowTitle("Attenzione!");
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName("LbMessage");
    // Keeps Qt from guessing rich text, so markup characters in a message appear literally.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setMinimumWidth(260);
    layout->addWidget(label_);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("CmMessageOk");
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}

void MessageWindow::showMessage(const QString& message) {
    lastMessage_ = message;
    label_->setText(message);
    show();
    // show() does not restack a window that is already open.
    raise();
}

}  // namespace tivarno
