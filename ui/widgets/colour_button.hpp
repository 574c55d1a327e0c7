// SPDX-License-Identifier: GPL-3.0-or-later
// A push button whose background is one exact colour, enabled or disabled.
#pragma once

#include <QColor>
#include <QPushButton>

namespace tivarno {

class ColourButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor colour READ colour WRITE setColour)

  public:
    explicit ColourButton(const QString& text = {}, QWidget* parent = nullptr);

    // Sets the background in every colour group, so a disabled button keeps its colour.
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

  private:
    QColor colour_;
};

}  // namespace tivarno
