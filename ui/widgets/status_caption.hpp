// SPDX-License-Identifier: GPL-3.0-or-later
// A caption whose changes a screen reader reads out, in a fixed room of a few lines.
#pragma once

#include <QLabel>

namespace tivarno {

// A word-wrapping plain-text label as tall as `lines` lines of its font, whatever it shows, so a
// longer caption moves nothing around it. Screen readers find it in the role of a status bar,
// whose changes they read out as they come, named by its text; `announce` sends them one
// name-changed event with each caption, the same one shown again included. Qt 6.4 has no
// announcement of its own. Give it no accessible name: QLabel then tells of no change.
class StatusCaption : public QLabel {
    Q_OBJECT

  public:
    StatusCaption(int lines, QWidget* parent = nullptr);

    // Shows `text` and tells the screen readers.
    void announce(const QString& text);
};

}  // namespace tivarno
