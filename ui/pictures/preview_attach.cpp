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

}  // namespace

void FollowOutputBox(OutputBox& box, PreviewPicture& picture) {
    box.setReadingColours(true);
    auto* pause = new QTimer(&picture);
    pause->setObjectName(kTypingPauseName);
    pause->setSingleShot(true);
    pause->setInterval(kTypingPauseMs);
    // Every change restarts the wait; the window's own writing then reads at once instead.
    QObject::connect(&box, &QPlainTextEdit::textChanged, pause, qOverload<>(&QTimer::start));
    QObject::connect(pause, &QTimer::timeout, &picture,
                     [&box, &picture] { picture.showText(box.text()); });
    QObject::connect(&box, &OutputBox::written, &picture, [&box, &picture, pause] {
        pause->stop();
        picture.showText(box.text());
    });
    picture.showText(box.text());
}

void PlaceBesideControls(QDialog& window, PreviewPicture& picture, int widthTwips) {
    const QSize controls = window.minimumSize();
    const int margin = Twips(kMargin);
    picture.setParent(&window);
    picture.setGeometry(controls.width(), margin, Twips(widthTwips),
                        controls.height() - 2 * margin);
    window.setFixedSize(controls.width() + Twips(widthTwips) + margin, controls.height());
}

void AttachTablePreview(QDialog& window, OutputBox& box) {
    auto* picture = new TablePreviewPicture(&window);
    PlaceBesideControls(window, *picture, kTablePictureWidth);
    FollowOutputBox(box, *picture);
}

void AttachEnvelopePreview(QDialog& window, OutputBox& box) {
    auto* picture = new EnvelopePreviewPicture(&window);
    PlaceBesideControls(window, *picture, kEnvelopePictureWidth);
    FollowOutputBox(box, *picture);
}

QWidget* MakePassagePreview(OutputBox& box, QWidget* parent) {
    auto* picture = new PassagePreviewPicture(parent);
    FollowOutputBox(box, *picture);
    return picture;
}

}  // namespace tivarno
