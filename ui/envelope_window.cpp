/*
 * Sets up a top-level dialog with a title bar and close button; Escape hides it directly, so
 * QDialog's reject() does not run, and other keys go to QDialog.
 */
#include "ui/envelope_window.hpp"

#include <QKeyEvent>

#include "ui/message_window.hpp"

namespace tivarno {

EnvelopeWindow::EnvelopeWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
    setObjectName("Envelope");
    setWindowTitle("Envelope designer");
}

void EnvelopeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tivarno
