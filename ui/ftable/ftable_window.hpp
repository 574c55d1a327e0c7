// The f-table designer FTable: segments clicked one at a time, then the GEN07 statement.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "ftable/segment_list.hpp"
#include "ui/ftable/alert_windows.hpp"

class QLineEdit;

namespace tivarno {

class AlertWindow;
class MessageWindow;
class OutputBox;

// Owns the segment list and the table size for the life of the program: "Esci" and the close
// box only hide the window. The three warnings are created on first use, one window each.
class FTableWindow : public QDialog {
    Q_OBJECT

  public:
    explicit FTableWindow(MessageWindow& messages, QWidget* parent = nullptr);

    // What the output box shows, for listening.
    QString outputText() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void insertSegment(SeriesForm shape);
    void buildTable();
    void clearAll();
    void leave();
    void showWarning(Warning warning);

    MessageWindow& messages_;
    SegmentList list_;
    std::int16_t tableSize_ = 4096;

    QLineEdit* plannedBox_;
    QLineEdit* tableNumberBox_;
    QLineEdit* generatorBox_;
    QLineEdit* shownCountBox_;
    OutputBox* outputBox_;
    std::array<AlertWindow*, 3> warnings_{};
};

}  // namespace tivarno
