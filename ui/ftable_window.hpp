// The designer window FTable.
#pragma once

#include <QDialog>

namespace tivarno {

class MessageWindow;

class FTableWindow : public QDialog {
    Q_OBJECT

public:
    explicit FTableWindow(MessageWindow& messages, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Held by reference: the message window must outlive this one.
    MessageWindow& messages_;
};

}  // namespace tivarno
