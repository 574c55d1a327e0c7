// SPDX-License-Identifier: GPL-3.0-or-later
// The "Pan Presets" frame of the main window: On, Off and the six direction buttons.
#pragma once

#include <QGroupBox>
#include <array>

#include "score/pan_preset.hpp"

namespace tivarno {

class ColourButton;

// Eight coloured buttons in the outline of the main window: On and Off on top, then two rows of
// two short direction buttons, then the two wide ones. The frame only shows button states and
// reports clicks; what a click does is decided by the pan preset operations.
class PanPresetsPanel : public QGroupBox {
    Q_OBJECT

  public:
    explicit PanPresetsPanel(QWidget* parent = nullptr);

    // Copies enabled state and colour onto every button.
    void showButtons(const PanButtons& buttons);

  signals:
    void onClicked();
    void offClicked();
    void directionClicked(PanPreset preset);

  private:
    ColourButton* on_;
    ColourButton* off_;
    std::array<ColourButton*, kDirectionCount> directions_{};
};

}  // namespace tivarno
