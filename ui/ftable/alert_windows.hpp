// SPDX-License-Identifier: GPL-3.0-or-later
// The three "Attenzione!" windows by which the f-table designer refuses a click or a build.
#pragma once

#include <QDialog>

#include "ftable/table_designer.hpp"

namespace tivarno {

// One warning window: a label that word-wraps as a Windows label does whose runs of spaces push
// words onto new lines, and one button that hides the window. Modeless; it keeps no state.
class AlertWindow : public QDialog {
    Q_OBJECT

  public:
    // Builds the window of `warning` at its place and size, owned by `owner` but a window of its
    // own (it goes with its owner).
    AlertWindow(TableWarning warning, QWidget* owner);
};

}  // namespace tivarno
