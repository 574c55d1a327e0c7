// SPDX-License-Identifier: GPL-3.0-or-later
// Where the f-table designer's three warning windows and their controls stand, in twips.
#pragma once

#include <array>

#include "ui/widgets/twips.hpp"

namespace tivarno {

// One table per warning, in the order of TableWarning: the window (its place on the screen and
// its inner size), its label and its button.
inline constexpr std::size_t kAlertWindowRow = 0;
inline constexpr std::size_t kAlertButtonRow = 2;
inline constexpr std::array<std::array<TwipsPlace, 3>, 3> kAlertPlaces{{
    {{{"Alert", 4590, 3285, 2820, 1710},
      {"Label1", 120, 120, 2535, 855},
      {"Command1", 600, 1200, 1455, 375}}},
    {{{"Alert3", 4920, 3810, 2280, 2085},
      {"Label1", 120, 120, 2055, 1215},
      {"CmEscAlert3", 600, 1560, 1095, 375}}},
    {{{"AlertFTable", 4320, 1560, 3090, 2325},
      {"Label1", 120, 240, 2775, 1335},
      {"CmEscAlert2", 840, 1800, 1455, 375}}},
}};

}  // namespace tivarno
