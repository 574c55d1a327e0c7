// SPDX-License-Identifier: GPL-3.0-or-later
// An editable drop-down list that reports only an entry the user really chose.
#pragma once

#include <QComboBox>

namespace tivarno {

// Typing never chooses: there is no completer, typed text is never added as an entry, and Enter
// or leaving the edit field do not report the entry whose text they match. The popup, Up/Down
// and the wheel choose as usual and report `chosen`.
class ChoiceCombo : public QComboBox {
    Q_OBJECT

  public:
    explicit ChoiceCombo(QWidget* parent = nullptr);

    // Shows `text` in the edit field with no entry current, so choosing any entry reports it.
    void showText(const QString& text);

  signals:
    // The user chose entry `index` from the list.
    void chosen(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Set while Enter or focus-out reach the edit field, whose matching text QComboBox would
    // otherwise report as activated.
    bool fromEditField_ = false;
};

}  // namespace tivarno
