// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the score generator with any sequence of box texts, option clicks, presets and buttons.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Reads `input` (FuzzInput) as the main window's user would act: texts into the first-line,
// value and factor boxes, operation and series option clicks (with their labels recorded),
// chord or succession, the pan preset buttons, "Assegna" and "Compila". After each button the
// outcome must be a whole passage writing the fields up to LastField in the chosen mode, or an
// overflow naming one of the window's boxes; stored values stay finite. Empty optional: every
// step held; otherwise the first that did not.
std::optional<std::string> CheckScorePassageActions(std::string_view input);

}  // namespace tivarno
