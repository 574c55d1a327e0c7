// SPDX-License-Identifier: GPL-3.0-or-later
// A window that, shown again, gives the keyboard focus back to the control that had it.
#pragma once

class QWidget;

namespace tivarno {

// From now on, when `window` is hidden, the control that had its focus is remembered, and when
// it is shown again that control gets the focus back, if it can still take it (enabled, shown,
// accepting focus); otherwise the window's own choice stands. Without this, a window hidden
// while another of the program's windows was active (one of its warnings) can come back with
// the focus in its output box, which keeps Enter for itself.
void ReturnFocusWhenShownAgain(QWidget& window);

// The control that has `window`'s keyboard focus or, while the window is hidden, the one that
// will have it when the window is shown again (the remembered control, where it can still take
// the focus; Qt may move the focus of a hidden window elsewhere meanwhile). Null when none has.
QWidget* FocusOnShow(const QWidget& window);

}  // namespace tivarno
