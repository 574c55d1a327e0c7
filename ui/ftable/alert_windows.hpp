// SPDX-License-Identifier: GPL-3.0-or-later
// The three "Attenzione!" windows by which the f-table designer refuses a click or a build.
#pragma once

#include <QDialog>

#include "ftable/table_designer.hpp"
#include "ui/ftable/alert_places.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

// One warning window: a label that word-wraps as a Windows label does whose runs of spaces push
// words onto new lines, and one button that hides the window. Modeless; it keeps no state.
class AlertWindow : public QDialog {
    Q_OBJECT

  public:
    // Builds the window of `warning` at its place and size, owned by `owner` but a window of its
    // own (it goes with its owner).
    AlertWindow(TableWarning warning, QWidget* owner);

    // The controls each row of its kAlertPlaces table placed, to read it back against the table.
    const PlacedControls& placedControls() const { return places_; }

  private:
    PlacedControls places_;
};

}  // namespace tivarno
