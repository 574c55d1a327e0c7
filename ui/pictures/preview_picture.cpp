// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_picture.hpp"

#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "preview/preview_caption.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

namespace {

// An inch, in the metres that an image's resolution is given in.
constexpr double kInchInMetres = 0.0254;

// Moves the entry of `entries` that `matches` to their front, or puts one made by `make` there,
// and keeps at most PreviewPicture::kKeptPictures of them.
template <typename Entry, typename Matches, typename Make>
void BringToFront(std::vector<Entry>& entries, Matches matches, Make make) {
    const auto found = std::find_if(entries.begin(), entries.end(), matches);
    if (found == entries.begin() && found != entries.end()) return;
    Entry entry = found != entries.end() ? std::move(*found) : make();
    if (found != entries.end()) entries.erase(found);
    entries.insert(entries.begin(), std::move(entry));
    if (entries.size() > PreviewPicture::kKeptPictures)
        entries.resize(PreviewPicture::kKeptPictures);
}

}  // namespace

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent), kept_{Kept{}} {
    setObjectName("PcAnteprima");
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(240, 160);
    // The picture covers every pixel of its place: nothing beneath it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPicture::showText(const QString& boxText) {
    if (shown_ && boxText == kept_.front().text) return;
    shown_ = true;
    // Kept beside the one shown: the short texts whose pictures were drawn.
    std::erase_if(kept_, [](const Kept& kept) {
        return kept.picture.isNull() || kept.text.size() > kKeptTextLength;
    });
    BringToFront(
        kept_, [&boxText](const Kept& kept) { return kept.text == boxText; },
        [&boxText] {
            return Kept{boxText, QImage()};
        });
    readText(boxText);
    update();
}

void PreviewPicture::readAgain() {
    // What the pictures kept show was read with the reader's earlier setting.
    kept_.resize(1);
    kept_.front().picture = QImage();
    readText(kept_.front().text);
    update();
}

void PreviewPicture::readText(const QString& boxText) {
    drawable_ = false;
    caption_ = read(boxText.toStdString(), drawable_);
    setToolTip(caption_);
}

void PreviewPicture::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            // It shows in the pictures: they are drawn afresh.
            for (Kept& kept : kept_) kept.picture = QImage();
            ground_ = QImage();
            captions_.clear();
            update();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Every pixel of the images is opaque: copied, not blended.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!showsDrawing()) {
        painter.drawImage(0, 0, ground());
        painter.drawImage(captionLine().topLeft(), captionImage());
        return;
    }
    QImage& picture = kept_.front().picture;
    if (!fits(picture, size())) picture = drawPicture();
    painter.drawImage(0, 0, picture);
}

bool PreviewPicture::showsDrawing() const {
    const QRectF drawing = drawingArea();
    return drawable_ && drawing.width() > 20 && drawing.height() > 20;
}

QRectF PreviewPicture::drawingArea() const {
    return QRectF(rect()).adjusted(8, 8, -8, -captionLine().height() - 4);
}

QRect PreviewPicture::captionLine() const {
    const int captionHeight = fontMetrics().height() + 6;
    return QRect(6, height() - captionHeight, width() - 12, captionHeight);
}

QImage PreviewPicture::newImage(QSize size) const {
    const qreal ratio = devicePixelRatioF();
    // The format of the window's own backing store, so that every pixel blends as it would
    // there, and its resolution, so that the font has the size it has on the window.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(logicalDpiX() / kInchInMetres));
    image.setDotsPerMeterY(qRound(logicalDpiY() / kInchInMetres));
    return image;
}

bool PreviewPicture::fits(const QImage& image, QSize size) const {
    return !image.isNull() && image.deviceIndependentSize() == QSizeF(size) &&
           image.devicePixelRatio() == devicePixelRatioF();
}

const QImage& PreviewPicture::ground() {
    if (!fits(ground_, size())) {
        ground_ = newImage(size());
        QPainter painter(&ground_);
        paintGround(painter);
    }
    return ground_;
}

const QImage& PreviewPicture::captionImage() {
    const QRect line = captionLine();
    BringToFront(
        captions_,
        [this](const Caption& c) { return c.text == caption_ && c.drawable == drawable_; },
        [this] {
            return Caption{caption_, drawable_, QImage()};
        });
    QImage& image = captions_.front().line;
    if (!fits(image, line.size())) {
        image = newImage(line.size());
        QPainter painter(&image);
        painter.setFont(font());
        painter.setLayoutDirection(layoutDirection());
        // The ground beneath the line as the whole picture has it, the frame's foot included.
        painter.translate(-line.topLeft());
        paintGround(painter);
        // One line: a caption longer than the picture is cut, its whole text stays in the tooltip.
        painter.setPen(drawable_ ? Qt::black : QColor(128, 0, 0));
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(caption_, Qt::ElideRight, line.width()));
    }
    return image;
}

QImage PreviewPicture::drawPicture() {
    QImage picture = ground().copy();
    QPainter painter(&picture);
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    painter.save();
    paintDrawing(painter, drawingArea());
    painter.restore();
    // Nothing of the drawing reaches the caption's line, which is the same for every drawing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(captionLine().topLeft(), captionImage());
    return picture;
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
