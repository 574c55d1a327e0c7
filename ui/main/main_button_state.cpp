// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/main_button_state.hpp"

#include "ui/widgets/colour_button.hpp"

namespace tivarno {

// Copies the enabled state, then the colour; setColour() is skipped when the colour is unchanged,
// as in repeated refreshes.
void ShowButtonState(ColourButton& button, const ButtonState& state) {
    button.setEnabled(state.enabled);
    const QColor colour(state.colour.r, state.colour.g, state.colour.b);
    if (button.colour() != colour) button.setColour(colour);
}

}  // namespace tivarno
