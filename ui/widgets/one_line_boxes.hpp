// SPDX-License-Identifier: GPL-3.0-or-later
// Single-line boxes that take no line breaks, whatever is pasted or dropped into them.
#pragma once

class QLineEdit;
class QString;
class QWidget;

namespace tivarno {

// `text` as one line: line breaks (LF, CR, CR LF, and the Unicode line and paragraph separators)
// at its start or end are dropped, and each run of them inside becomes one space, as a pasted
// column "1\n2\n" reads "1 2". `cursor`, a position in `text`, is moved to the same place in
// the result.
QString OneLine(const QString& text, int& cursor);

// From now on every change to `box`'s text, by typing, pasting, dropping or an input method,
// is kept on one line as OneLine does; the rest of the text is left as it is. The undo history
// is kept except across a change that held a line break.
void KeepOnOneLine(QLineEdit* box);

// KeepOnOneLine for every single-line box inside `window`, the edit fields of its drop-down
// lists included.
void KeepBoxesOnOneLine(QWidget& window);

}  // namespace tivarno
