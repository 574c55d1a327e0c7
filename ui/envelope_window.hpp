// The designer window Envelope.
#pragma once

#include <QDialog>

namespace tivarno {

class MessageWindow;

class EnvelopeWindow : public QDialog {
    Q_OBJECT

public:
    explicit EnvelopeWindow(MessageWindow& messages, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Bound at construction and not owned, so the message window must outlive each use made of it
    // here.
    MessageWindow& messages_;
};

}  // namespace tivarno
