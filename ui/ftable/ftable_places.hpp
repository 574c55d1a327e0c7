// SPDX-License-Identifier: GPL-3.0-or-later
// Where the f-table designer FTable and its controls stand, in twips: the table it is built from.
#pragma once

#include <array>

#include "ui/widgets/twips.hpp"

namespace tivarno {

// The window first (its place on the screen and its inner size), then its controls top to bottom,
// each relative to the frame that holds it. The series frame has eight columns, 600 twips apart,
// of picture, caption and segment button, one per shape in SeriesForm order.
inline constexpr auto kFTablePlaces = std::to_array<TwipsPlace>({
    {"FTable", 2685, 735, 6630, 5880},    {"FrGeneral", 120, 120, 4815, 1215},
    {"Label1", 120, 240, 1215, 255},      {"TbNseg", 120, 600, 375, 285},
    {"TbNTab", 720, 600, 375, 285},       {"size frame", 1440, 120, 2415, 975},
    {"Op512", 120, 240, 735, 195},        {"Op1024", 120, 600, 735, 195},
    {"Op2048", 1440, 240, 855, 195},      {"Op4096", 1440, 600, 855, 195},
    {"Label13", 4080, 480, 375, 255},     {"TbGen", 4080, 720, 255, 285},
    {"FrSerie", 120, 1320, 4815, 2055},   {"Picture1", 120, 240, 375, 375},
    {"Picture2", 720, 240, 375, 375},     {"Picture3", 1320, 240, 375, 375},
    {"Picture4", 1920, 240, 375, 375},    {"Picture5", 2520, 240, 375, 375},
    {"Picture6", 3120, 240, 375, 375},    {"Picture7", 3720, 240, 375, 375},
    {"Picture8", 4320, 240, 375, 375},    {"Label2", 120, 600, 375, 255},
    {"Label3", 720, 600, 375, 255},       {"Label4", 1320, 600, 375, 255},
    {"Label5", 1920, 600, 375, 255},      {"Label6", 2520, 600, 375, 255},
    {"Label7", 3120, 600, 375, 255},      {"Label8", 3720, 600, 375, 255},
    {"Label9", 4320, 600, 375, 255},      {"CmA", 120, 960, 375, 375},
    {"CmrA", 720, 960, 375, 375},         {"CmiA", 1320, 960, 375, 375},
    {"CmirA", 1920, 960, 375, 375},       {"CmB", 2520, 960, 375, 375},
    {"CmrB", 3120, 960, 375, 375},        {"CmiB", 3720, 960, 375, 375},
    {"CmirB", 4320, 960, 375, 375},       {"Label10", 120, 1440, 1335, 255},
    {"TbSegIns", 1440, 1560, 375, 285},   {"Label12", 240, 1680, 855, 255},
    {"CmCancel", 5040, 1440, 1335, 495},  {"CmSomma", 5040, 2160, 1335, 495},
    {"CmEsci", 5040, 2880, 1335, 495},    {"output frame", 120, 3480, 6375, 2295},
    {"TbOutTable", 120, 240, 6135, 1935},
});

}  // namespace tivarno
