// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/colour_button.hpp"

#include <QPalette>

namespace tivarno {

// Paints the button through its palette, with colour_ starting as the palette's own Button colour.
ColourButton::ColourButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    colour_ = palette().color(QPalette::Button);
}

void ColourButton::setColour(const QColor& colour) {
    colour_ = colour;
    // Changing a copy keeps the palette's other roles.
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

}  // namespace tivarno
