// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a score button state (enabled, colour) on a coloured push button of the main window.
#pragma once

#include "core/button_state.hpp"

namespace tivarno {

class ColourButton;

// Sets the button's enabled state and its background colour.
void ShowButtonState(ColourButton& button, const ButtonState& state);

}  // namespace tivarno
