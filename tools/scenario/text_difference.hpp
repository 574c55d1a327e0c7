// SPDX-License-Identifier: GPL-3.0-or-later
// Showing two texts that differ so that a wrong space or line break is easy to see.
#pragma once

#include <QString>
#include <QStringList>

namespace tivarno::scenario {

// `text` in double quotes with CR, LF, tab, quote, backslash and other control characters
// written as JSON escapes ("\r", "\n", "\u0001"); other characters as they are.
QString Visible(const QString& text);

// A report of how `actual` differs from `expected`: a one-line summary naming the first
// difference ("differs at line 3, column 14"), then detail lines. Short single-line texts are
// shown side by side; longer ones line by line, each line quoted with its CR LF visible and the
// first differing line marked with ">".
struct Difference {
    QString summary;
    QStringList details;
};
Difference DescribeDifference(const QString& expected, const QString& actual);

}  // namespace tivarno::scenario
