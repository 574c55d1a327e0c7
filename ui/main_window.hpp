// The main window Form1: the first line of the score, series, operations, factors and presets.
#pragma once

#include <QDialog>

namespace tivarno {

class MessageWindow;

class MainWindow : public QDialog {
    Q_OBJECT

public:
    explicit MainWindow(MessageWindow& messages, QWidget* parent = nullptr);

signals:
    void fTableRequested();
    void envelopeRequested();
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MessageWindow& messages_;
};

}  // namespace tivarno
