// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/one_line_boxes.hpp"

#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>

namespace tivarno {
namespace {

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// A line edit runs every change through its validator, which may rewrite the text; nothing is
// ever refused.
class OneLineValidator : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        input = OneLine(input, pos);
        return Acceptable;
    }
};

}  // namespace

QString OneLine(const QString& text, int& cursor) {
    QString line;
    line.reserve(text.size());
    int newCursor = cursor;
    bool pendingBreak = false;  // a run of breaks since the last character kept
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == cursor)
            newCursor = static_cast<int>(line.size()) + (pendingBreak && !line.isEmpty());
        if (IsLineBreak(text[i])) {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak && !line.isEmpty()) line += u' ';
        pendingBreak = false;
        line += text[i];
    }
    if (cursor >= text.size()) newCursor = static_cast<int>(line.size());
    cursor = qMin(newCursor, static_cast<int>(line.size()));
    return line;
}

void KeepOnOneLine(QLineEdit* box) {
    box->setValidator(new OneLineValidator(box));
}

void KeepBoxesOnOneLine(QWidget& window) {
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) KeepOnOneLine(box);
}

}  // namespace tivarno
