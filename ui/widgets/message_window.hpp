// SPDX-License-Identifier: GPL-3.0-or-later
// The small modeless "Attenzione!" window that reports a number out of range.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace tivarno {

// One instance for the whole program, created hidden; every window's failures show here.
class MessageWindow : public QDialog {
    Q_OBJECT

  public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // Shows `message` without blocking any window; a second call reuses the same window.
    void showMessage(const QString& message);

    // The last message shown, or an empty text when none was.
    QString lastMessage() const { return lastMessage_; }

  private:
    QLabel* label_;
    QString lastMessage_;
};

}  // namespace tivarno
