// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/listening_placement.hpp"

#include <QDialog>
#include <QPushButton>

#include "ui/listening/listening_controls.hpp"
#include "ui/pictures/preview_picture.hpp"
#include "ui/widgets/twips.hpp"

namespace tivarno {
namespace {

// The row's height, in twips: the button beside a caption of up to three lines.
constexpr int kRowHeight = 720;
constexpr int kGap = 90;

}  // namespace

void PlaceUnderPicture(QDialog& window, ListeningControls& controls) {
    auto* picture = window.findChild<PreviewPicture*>();
    if (picture == nullptr) return;
    const QRect area = picture->geometry();
    const int row = Twips(kRowHeight);
    picture->setGeometry(area.x(), area.y(), area.width(), area.height() - row - Twips(kGap));
    controls.setParent(&window);
    controls.setGeometry(area.x(), area.bottom() + 1 - row, area.width(), row);
    for (QPushButton* button : controls.findChildren<QPushButton*>()) {
        button->setFocusPolicy(Qt::ClickFocus);
    }
}

}  // namespace tivarno
