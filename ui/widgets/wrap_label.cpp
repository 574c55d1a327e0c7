#include "ui/widgets/wrap_label.hpp"

#include <QFontMetrics>
#include <QPainter>

namespace tivarno {

WrapLabel::WrapLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void WrapLabel::setText(const QString& text) {
    text_ = text;
    update();
}

QStringList WrapLabel::BreakLines(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (metrics.horizontalAdvance(rest) <= width) {
            lines << rest;
            break;
        }
        // The longest prefix that fits, then back to its last space.
        int fit = 0;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
        int space = rest.lastIndexOf(' ', fit);
        if (space <= 0) {
            // A word wider than the label: break inside it, as a Windows label does.
            int cut = qMax(fit, 1);
            lines << rest.left(cut);
            rest = rest.mid(cut);
        } else {
            lines << rest.left(space);
            rest = rest.mid(space + 1);
        }
    }
    return lines;
}

void WrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    int y = metrics.ascent();
    for (const QString& line : BreakLines(text_, metrics, width())) {
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
}

}  // namespace tivarno
