// SPDX-License-Identifier: GPL-3.0-or-later
// The names a screen reader speaks for the controls whose captions alone do not say what they are.
#pragma once

class QWidget;

namespace tivarno {

// Gives the controls of `window` (one of the program's windows, known by its object name) their
// accessible names and ties its labels to their boxes, as the tables in the source say. By rule:
// the indexed option groups of the main window read "<field> – serie <form>" and
// "<field> – operazione <sign>", the edit field of a labelled drop-down list reads
// "<label> – testo", a caption-less push button with a tooltip is named by its tooltip, and a
// frame inside a frame by its own title.
// Controls the tables do not name keep what Qt derives from their captions; a window the tables
// do not know is left as it is. No visible caption changes. Call once, at the end of the window's
// constructor, when all its controls exist.
void NameControls(QWidget& window);

}  // namespace tivarno
