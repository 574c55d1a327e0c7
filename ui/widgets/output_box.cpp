// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/output_box.hpp"

namespace tivarno {

OutputBox::OutputBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As a Windows multi-line text box without a horizontal scroll bar: long lines wrap at the
    // box's width instead of scrolling sideways.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the next control, so the controls after the box stay within reach of the
    // keyboard; the texts written here never hold a tab.
    setTabChangesFocus(true);
}

QString OutputBox::text() const {
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

void OutputBox::setText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(t);
    emit written();
}

}  // namespace tivarno
