// The three "Attenzione!" windows by which the f-table designer refuses a click or a build.
#pragma once

#include <QDialog>

namespace tivarno {

// Which warning: past the eighth segment, past the planned count, a first segment that does not
// start from the origin. Each is the window of that object name.
enum class Warning { Alert, Alert3, AlertFTable };

// One warning window: a classic word-wrapping label whose runs of spaces push words onto new
// lines, and one button that hides the window. Modeless; it keeps no state.
class AlertWindow : public QDialog {
    Q_OBJECT

  public:
    // Builds the window of `warning` at its place and size, owned by `owner` but a window of its
    // own (it goes with its owner).
    AlertWindow(Warning warning, QWidget* owner);
};

}  // namespace tivarno
