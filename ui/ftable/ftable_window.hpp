// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer FTable: segments clicked one at a time, then the GEN07 statement.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "ftable/table_designer.hpp"
#include "ui/ftable/alert_windows.hpp"
#include "ui/ftable/ftable_places.hpp"
#include "ui/widgets/twips.hpp"

class QLineEdit;
class QRadioButton;

namespace tivarno {

class AlertWindow;
class MessageWindow;
class OutputBox;

// Owns its TableDesigner for the life of the program: "Esci" and the close box only hide the
// window. Each handler reads the boxes into TableInputs, calls one designer operation and shows
// the new designer. The three warnings are created on first use, one window each.
class FTableWindow : public QDialog {
    Q_OBJECT

  public:
    // `rowUnderPicture` (the listening row) is placed under the preview picture and owned.
    FTableWindow(MessageWindow& messages, QWidget& rowUnderPicture, QWidget* parent = nullptr);

    // What the output box shows, for listening.
    QString outputText() const;

    // The controls each row of kFTablePlaces placed, to read the built window back against it.
    const PlacedControls& placedControls() const { return places_; }

    // The designer the window shows, to keep it in a saved .csd.
    const TableDesigner& designer() const { return designer_; }
    // Shows `designer` as a saved .csd kept it, with no warning or message open. Cannot fail.
    void restoreDesigner(const TableDesigner& designer);

  signals:
    // What the output box shows changed, by the window or by the user.
    void outputChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void insertSegment(SeriesForm shape);
    void buildTable();
    void clearAll();
    void leave();
    TableInputs readInputs() const;
    // Writes the designer onto the controls and opens its warning or refusal message.
    void showDesigner(const TableDesigner& designer);
    void showWarning(TableWarning warning);

    MessageWindow& messages_;
    TableDesigner designer_;
    PlacedControls places_{kFTablePlaces};

    QLineEdit* plannedBox_;
    QLineEdit* tableNumberBox_;
    QLineEdit* generatorBox_;
    QLineEdit* shownCountBox_;
    OutputBox* outputBox_;
    std::array<QRadioButton*, 4> sizeOptions_{};  // Op512 .. Op4096
    std::array<AlertWindow*, 3> warnings_{};
};

}  // namespace tivarno
