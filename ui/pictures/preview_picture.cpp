// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_picture.hpp"

#include <QPainter>
#include "preview/preview_caption.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("PcAnteprima");
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(240, 160);
    // Its ground covers every pixel: the window need not paint its own beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPicture::showText(const QString& boxText) {
    if (shown_ && boxText == shownText_) return;
    shownText_ = boxText;
    shown_ = true;
    readAgain();
}

void PreviewPicture::readAgain() {
    drawable_ = false;
    caption_ = read(shownText_.toStdString(), drawable_);
    setToolTip(caption_);
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    // The ground is filled afresh: solid fills cost less than copying a kept image of the
    // picture's size, which would also hold as many bytes as the picture has pixels.
    QPainter painter(this);
    paintGround(painter);
    const int captionHeight = fontMetrics().height() + 6;
    if (const std::optional<QRectF> drawing = drawingArea()) {
        // Drawn on the window itself: its antialiased edges blend there as they always have.
        painter.save();
        paintDrawing(painter, *drawing);
        painter.restore();
    }
    // One line: a caption longer than the picture is cut, its whole text stays in the tooltip.
    const QRect line(6, height() - captionHeight, width() - 12, captionHeight);
    painter.setPen(drawable_ ? Qt::black : QColor(128, 0, 0));
    texts_.draw(painter, line, Qt::AlignLeft | Qt::AlignVCenter,
                texts_.elided(painter, caption_, line.width()));
    texts_.forgetUnused();
}

std::optional<QRectF> PreviewPicture::drawingArea() const {
    const int captionHeight = fontMetrics().height() + 6;
    const QRectF drawing = QRectF(rect()).adjusted(8, 8, -8, -captionHeight - 4);
    if (!drawable_ || drawing.width() <= 20 || drawing.height() <= 20) return std::nullopt;
    return drawing;
}

void PreviewPicture::paintGround(QPainter& painter) const {
    painter.fillRect(rect(), Qt::white);
    // The one-pixel frame as four solid fills, which cost far less than stroking its outline.
    const QColor frame(128, 128, 128);
    painter.fillRect(QRect(0, 0, width(), 1), frame);
    painter.fillRect(QRect(0, height() - 1, width(), 1), frame);
    painter.fillRect(QRect(0, 0, 1, height()), frame);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), frame);
}

namespace preview_drawing {

QString AxisNumber(double value) {
    return Text(FormatShort(value));
}

double Map(double value, double low, double high, double to0, double to1) {
    if (!(high > low)) return (to0 + to1) / 2;
    return to0 + (value - low) / (high - low) * (to1 - to0);
}

}  // namespace preview_drawing

}  // namespace tivarno
