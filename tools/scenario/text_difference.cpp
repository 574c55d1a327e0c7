// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/scenario/text_difference.hpp"

#include <algorithm>

namespace tivarno::scenario {

namespace {

// Texts up to this length without a line break are shown on one line each.
constexpr qsizetype kShortText = 60;

// Splits after every LF, so that each piece keeps its own line break; a text ending in a line
// break ends with an empty line, as it reads.
QStringList Pieces(const QString& text) {
    // Gives one piece more than the text has LFs: "a\nb" becomes "a\n" and "b", and "a\n" becomes
    // "a\n" and an empty piece. An empty text gives one empty piece, so the list is never empty
    // and a line number less one can index it.
    QStringList pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        pieces << text.mid(start, end - start);
        start = end;
    }
    if (text.isEmpty() || text.endsWith('\n')) pieces << QString();
    return pieces;
}

// `marked` counts from 0, while the line number in the summary counts from 1.
QStringList Block(const QString& title, const QStringList& pieces, int marked) {
    QStringList lines;
    lines << QStringLiteral("  %1 (%2 %3):")
                 .arg(title)
                 .arg(pieces.size())
                 .arg(pieces.size() == 1 ? "line" : "lines");
    // The text goes in with the last arg(), so a "%1" inside it is not taken for a placeholder.
    for (int i = 0; i < pieces.size(); ++i)
        lines << QStringLiteral("  %1 %2").arg(i == marked ? '>' : ' ').arg(Visible(pieces[i]));
    return lines;
}

}  // namespace

QString Visible(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '"':
                out += QStringLiteral("\\\"");
                break;
            // Doubling the backslash keeps a typed backslash followed by "n" apart from a real LF.
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
                else
                    out += c;
        }
    }
    return out + '"';
}

Difference DescribeDifference(const QString& expected, const QString& actual) {
    const qsizetype common = std::min(expected.size(), actual.size());
    // When one text begins with the other, the loop stops at the end of the shorter one: "ab"
    // against "abc" gives 2, reported as column 3.
    qsizetype at = 0;
    while (at < common && expected[at] == actual[at]) ++at;
    const qsizetype lineStart = at == 0 ? 0 : expected.lastIndexOf('\n', at - 1) + 1;
    const int line = static_cast<int>(expected.left(at).count('\n')) + 1;
    const qsizetype column = at - lineStart + 1;

    Difference out;
    out.summary = QStringLiteral("text differs at line %1, column %2").arg(line).arg(column);
    const bool isShort = !expected.contains('\n') && !actual.contains('\n') &&
                         expected.size() <= kShortText && actual.size() <= kShortText;
    if (isShort) {
        out.details << QStringLiteral("  expected: %1").arg(Visible(expected))
                    << QStringLiteral("  actual:   %1").arg(Visible(actual));
        return out;
    }
    // Both texts share every LF before the difference, so each has a piece at line - 1 to mark.
    out.details << Block("expected", Pieces(expected), line - 1)
                << Block("actual", Pieces(actual), line - 1);
    return out;
}

}  // namespace tivarno::scenario
