// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures/preview_attach.hpp"

#include <QDialog>
#include <QTimer>

#include "ui/pictures/preview_envelope_picture.hpp"
#include "ui/pictures/preview_passage_picture.hpp"
#include "ui/pictures/preview_table_picture.hpp"
#include "ui/widgets/output_box.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {

namespace {

// The pictures' widths beside the designers' controls, in twips.
constexpr int kTablePictureWidth = 6000;
constexpr int kEnvelopePictureWidth = 6600;
constexpr int kMargin = 120;
// The row under a picture: its height (a button beside a caption of up to three lines) and the
// gap above it.
constexpr int kRowHeight = 720;
constexpr int kRowGap = 90;

}  // namespace

void FollowOutputBox(OutputBox& box, PreviewPicture& picture) {
    box.setReadingColours(true);
    auto* pause = new QTimer(&picture);
    pause->setObjectName(kTypingPauseName);
    pause->setSingleShot(true);
    pause->setInterval(kTypingPauseMs);
    // Fires once the change has been handled: a key in a line of millions of characters keeps
    // the toolkit busier than the pause lasts, and the pause counts from then.
    auto* handled = new QTimer(&picture);
    handled->setSingleShot(true);
    handled->setInterval(0);
    // Every change restarts the wait; the window's own writing then reads at once instead.
    QObject::connect(&box, &QPlainTextEdit::textChanged, pause, [pause, handled] {
        pause->start();
        handled->start();
    });
    QObject::connect(handled, &QTimer::timeout, pause, [pause] {
        if (pause->isActive()) pause->start();
    });
    QObject::connect(pause, &QTimer::timeout, &picture,
                     [&box, &picture] { picture.showText(box.text()); });
    QObject::connect(&box, &OutputBox::written, &picture, [&box, &picture, pause, handled] {
        pause->stop();
        handled->stop();
        picture.showText(box.text());
    });
    picture.showText(box.text());
}

void PlaceBesideControls(QDialog& window, PreviewPicture& picture, int widthTwips,
                         QWidget& rowUnder) {
    const QSize controls = window.minimumSize();
    const int margin = Twips(kMargin);
    const int width = Twips(widthTwips);
    const int row = Twips(kRowHeight);
    const int bottom = controls.height() - margin;
    picture.setParent(&window);
    picture.setGeometry(controls.width(), margin, width, bottom - margin - row - Twips(kRowGap));
    rowUnder.setParent(&window);
    rowUnder.setGeometry(controls.width(), bottom - row, width, row);
    window.setFixedSize(controls.width() + width + margin, controls.height());
}

TablePreviewPicture* AttachTablePreview(QDialog& window, OutputBox& box, QWidget& rowUnder) {
    auto* picture = new TablePreviewPicture(&window);
    PlaceBesideControls(window, *picture, kTablePictureWidth, rowUnder);
    FollowOutputBox(box, *picture);
    return picture;
}

EnvelopePreviewPicture* AttachEnvelopePreview(QDialog& window, OutputBox& box, QWidget& rowUnder) {
    auto* picture = new EnvelopePreviewPicture(&window);
    PlaceBesideControls(window, *picture, kEnvelopePictureWidth, rowUnder);
    FollowOutputBox(box, *picture);
    return picture;
}

PassagePreviewPicture* MakePassagePreview(OutputBox& box, QWidget* parent) {
    auto* picture = new PassagePreviewPicture(parent);
    FollowOutputBox(box, *picture);
    return picture;
}

}  // namespace tivarno
