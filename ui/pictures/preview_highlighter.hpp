// SPDX-License-Identifier: GPL-3.0-or-later
// The reading colours of an output box: comments in grey, alternate fields in two colours.
#pragma once

#include <QSyntaxHighlighter>

namespace tivarno {

// Colours each line as ReadingSpans chooses. It sets formats only, so the box's text, what
// `text` reads and what the user copies, stays exactly what was written.
class OutputHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit OutputHighlighter(QTextDocument* document);

  protected:
    void highlightBlock(const QString& text) override;
};

}  // namespace tivarno
