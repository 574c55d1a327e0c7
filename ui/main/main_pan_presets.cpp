// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_pan_presets.hpp"

#include <QGridLayout>
#include <algorithm>
#include <numeric>
#include <utility>

#include "ui/main/main_button_state.hpp"
#include "ui/widgets/colour_button.hpp"
#include "ui/widgets/text.hpp"

namespace tivarno {

namespace {

// Row and column of each direction button in kPanPresets order, and whether it is a wide one
// spanning both columns.
struct Place {
    int row;
    int column;
    bool wide;
};

constexpr std::array<Place, kDirectionCount> kDirectionPlaces{{
    {2, 0, false},  // L----->C
    {1, 0, false},  // L<-----C
    {1, 1, false},  // C----->R
    {2, 1, false},  // C<-----R
    {3, 0, true},   // L---------------------------->R
    {4, 0, true},   // L<----------------------------R
}};

}  // namespace

PanPresetsPanel::PanPresetsPanel(QWidget* parent) : QGroupBox("          Pan Presets", parent) {
    setObjectName("LbPres");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    auto make = [this](const QString& name, const QString& caption) {
        auto* button = new ColourButton(caption, this);
        button->setObjectName(name);
        return button;
    };
    on_ = make("CmOn", "On");
    off_ = make("CmOff", "Off");
    grid->addWidget(on_, 0, 0);
    grid->addWidget(off_, 0, 1);
    connect(on_, &QPushButton::clicked, this, &PanPresetsPanel::onClicked);
    connect(off_, &QPushButton::clicked, this, &PanPresetsPanel::offClicked);

    for (int i = 0; i < kDirectionCount; ++i) {
        const PanPresetRow& row = kPanPresets[static_cast<std::size_t>(i)];
        ColourButton* button = make(Text(row.button), Text(row.caption));
        const Place& place = kDirectionPlaces[static_cast<std::size_t>(i)];
        grid->addWidget(button, place.row, place.column, 1, place.wide ? 2 : 1);
        connect(button, &QPushButton::clicked, this,
                [this, preset = row.preset] { emit directionClicked(preset); });
        directions_[static_cast<std::size_t>(i)] = button;
    }

    // Tab visits the buttons as they are read, row by row and left to right; "Off" stays right
    // after "On", which hands its focus on to it.
    std::array<std::size_t, kDirectionCount> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, {}, [](std::size_t i) {
        return std::pair(kDirectionPlaces[i].row, kDirectionPlaces[i].column);
    });
    QWidget* previous = off_;
    for (std::size_t i : order) {
        setTabOrder(previous, directions_[i]);
        previous = directions_[i];
    }
}

void PanPresetsPanel::showButtons(const PanButtons& buttons) {
    // Buttons that become enabled first, those that become disabled last: the keyboard focus of
    // a button that goes out ("On") then moves to one that came in ("Off").
    std::array<std::pair<ColourButton*, ButtonState>, kDirectionCount + 2> states{
        {{on_, buttons.on}, {off_, buttons.off}}};
    for (std::size_t i = 0; i < directions_.size(); ++i) {
        states[i + 2] = {directions_[i], buttons.directions[i]};
    }
    for (const auto& [button, state] : states) {
        if (state.enabled) ShowButtonState(*button, state);
    }
    for (const auto& [button, state] : states) {
        if (!state.enabled) ShowButtonState(*button, state);
    }
}

}  // namespace tivarno
