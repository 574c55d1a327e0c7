/*
 * Gives the designer window its name, title and frame, and makes Escape hide it while other keys
 * keep QDialog's handling.
 */
#include "ui/ftable_window.hpp"

#include <QKeyEvent>

#include "ui/message_window.hpp"

namespace tivarno {

FTableWindow::FTableWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
    setObjectName("FTable");
    setWindowTitle("f-Table Designer");
}

void FTableWindow::keyPressEvent(QKeyEvent* event) {
    // Hiding directly bypasses reject(), so Escape emits neither rejected nor finished.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tivarno
