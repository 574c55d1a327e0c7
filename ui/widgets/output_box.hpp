// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-line output box: holds a whole output text with CR LF line breaks.
#pragma once

#include <QPlainTextEdit>

namespace tivarno {

// The logic writes CR LF between lines; the editor keeps plain line feeds. `text` gives back and
// takes the CR LF form, so what a window wrote reads back exactly. The user may edit freely.
// Long lines wrap at the box's width; the vertical scroll bar is always shown unless a window
// turns it off.
class OutputBox : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

  public:
    explicit OutputBox(QWidget* parent = nullptr);

    QString text() const;
    // Writes `text` as the window's own output; `written` follows, after `textChanged`.
    void setText(const QString& text);

  signals:
    // The window wrote the box through setText, as opposed to the user editing it.
    void written();
};

}  // namespace tivarno
