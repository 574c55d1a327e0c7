// SPDX-License-Identifier: GPL-3.0-or-later
// One handler for every way a person chooses an option: the mouse, the keyboard, a screen reader.
#pragma once

#include <QSignalBlocker>
#include <functional>
#include <vector>

class QAbstractButton;
class QObject;
class QRadioButton;
class QWidget;

namespace tivarno {

// Calls `chosen` once each time a person chooses `option`, while `context` lives: a click by the
// mouse or the keyboard, also on the option already selected (which Qt 6.4 reports as `clicked`
// alone), or a screen reader's "Toggle" (reported as `toggled` alone). A click on another option
// runs it as the option becomes selected and not again at the `clicked` that follows. Selecting
// the option from code runs it as well, unless the option's signals are blocked (QuietOptions).
void OnOptionChosen(QAbstractButton& option, QObject& context, std::function<void()> chosen);

// While it lives, the signals of the given options are blocked, so that a window showing its
// session selects options from code without running their handlers.
class QuietOptions {
  public:
    // Every option button of `window` (and of any window it owns).
    explicit QuietOptions(QWidget& window);
    explicit QuietOptions(const std::vector<QRadioButton*>& options);

  private:
    std::vector<QSignalBlocker> blockers_;
};

}  // namespace tivarno
