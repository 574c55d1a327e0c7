/*
 * Builds a dialog window with a row of three buttons and turns their clicks, and the closing of
 * the window, into signals without arguments, leaving the response to whatever is connected.
 */
#include "ui/main_window.hpp"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/message_window.hpp"

namespace tivarno {

MainWindow::MainWindow(MessageWindow& messages, QWidget* parent)
    : QDialog(parent, Qt::Window), messages_(messages) {
    setObjectName("Form1");
    setWindowTitle("TIVARNO 2.4");
    auto* layout = new QHBoxLayout(this);
    auto addButton = [&](const char* name, const char* caption, void (MainWindow::*signal)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // A push button inside a dialog is auto-default unless told otherwise, and Enter could
        // then press it.
        button->setAutoDefault(false);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, signal);
    };
    addButton("CmFTable", "f-Table", &MainWindow::fTableRequested);
    addButton("CmEnv", "Envelope", &MainWindow::envelopeRequested);
    addButton("CmEsc", "Esci", &MainWindow::exitRequested);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the window ends in the same signal as "Esci", so one handler can serve both.
    event->accept();
    emit exitRequested();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape must not hide the main window as a dialog's reject would.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace tivarno
