// SPDX-License-Identifier: GPL-3.0-or-later
// Where the envelope designer Envelope and its controls stand, in twips: the table it is built
// from.
#pragma once

#include <array>

#include "ui/widgets/twips.hpp"

namespace tivarno {

// The window first (its place on the screen and its inner size), then its controls, each relative
// to the frame that holds it. Each pattern option stands under its picture: in "Ad 1 Livello " one
// column per pattern, 840 twips apart; in "A 2 livelli" a row per first two letters and a column
// per last two, 1080 and 1320 twips apart. The staccato section's three places each hold three
// pictures that size themselves to their images.
inline constexpr auto kEnvelopePlaces = std::to_array<TwipsPlace>({
    {"Envelope", 870, 1290, 9900, 7020},
    {"LbNome", 240, 120, 495, 255},
    {"TbEnvNome", 960, 120, 1335, 285},
    {"frame Livelli", 240, 360, 2055, 735},
    {"OpLv1", 360, 240, 495, 375},
    {"OpLv2", 1320, 240, 615, 375},
    {"frame Controlla", 2400, 0, 1335, 1095},
    {"OpAmp", 120, 240, 1095, 255},
    {"OpFrq", 120, 600, 1180, 255},
    {"FrOption", 3840, 0, 1095, 855},
    {"OpLin", 3960, 240, 855, 255},
    {"OpExp", 3960, 600, 855, 195},
    {"frame Operazione", 3840, 1440, 1095, 855},
    {"OpPerX", 240, 240, 615, 255},
    {"OpPiu", 240, 480, 615, 315},
    {"LbK1", 3840, 1080, 255, 255},
    {"TbK1", 4200, 1080, 495, 285},
    {"Fr1Lev", 240, 1080, 3495, 1215},
    {"picture AA", 240, 360, 640, 375},
    {"OpAA", 240, 840, 615, 195},
    {"picture AB", 1080, 360, 640, 375},
    {"OpAB", 1080, 840, 615, 195},
    {"picture BA", 1920, 360, 640, 375},
    {"OpBA", 1920, 840, 615, 195},
    {"picture BB", 2760, 360, 640, 375},
    {"OpBB", 2760, 840, 615, 195},
    {"Fr2Lev", 240, 2280, 5415, 4575},
    {"picture AAAA", 120, 240, 1250, 615},
    {"OpAAAA", 360, 960, 975, 255},
    {"picture AAAB", 1440, 240, 1250, 615},
    {"OpAAAB", 1680, 960, 975, 255},
    {"picture AABA", 2760, 240, 1250, 615},
    {"OpAABA", 3000, 960, 975, 255},
    {"picture AABB", 4080, 240, 1250, 615},
    {"OpAABB", 4320, 960, 975, 255},
    {"picture ABAA", 120, 1320, 1250, 615},
    {"OpABAA", 360, 2040, 975, 255},
    {"picture ABAB", 1440, 1320, 1250, 615},
    {"OpABAB", 1680, 2040, 975, 255},
    {"picture ABBA", 2760, 1320, 1250, 615},
    {"OpABBA", 3000, 2040, 975, 255},
    {"picture ABBB", 4080, 1320, 1250, 615},
    {"OpABBB", 4320, 2040, 975, 255},
    {"picture BAAA", 120, 2400, 1250, 615},
    {"OpBAAA", 360, 3120, 975, 255},
    {"picture BAAB", 1440, 2400, 1250, 615},
    {"OpBAAB", 1680, 3120, 975, 255},
    {"picture BABA", 2760, 2400, 1250, 615},
    {"OpBABA", 3000, 3120, 975, 255},
    {"picture BABB", 4080, 2400, 1250, 615},
    {"OpBABB", 4320, 3120, 975, 255},
    {"picture BBAA", 120, 3480, 1250, 615},
    {"OpBBAA", 360, 4200, 975, 255},
    {"picture BBAB", 1440, 3480, 1250, 615},
    {"OpBBAB", 1680, 4200, 975, 255},
    {"picture BBBA", 2760, 3480, 1250, 615},
    {"OpBBBA", 3000, 4200, 975, 255},
    {"picture BBBB", 4080, 3480, 1250, 615},
    {"OpBBBB", 4320, 4200, 975, 255},
    {"frame Staccati", 5040, 0, 4815, 2295},
    {"label Serie1", 120, 240, 615, 255},
    {"label Serie2", 720, 240, 615, 255},
    {"label Pausa (%)", 1320, 240, 1935, 255},
    {"CbSe1", 120, 480, 615, 315},
    {"CbSe2", 720, 480, 615, 315},
    {"CbPa", 1320, 480, 1935, 315},
    {"PcStac01", 120, 840, 0, 0},
    {"PcStac02", 720, 840, 0, 0},
    {"PcStac03", 1320, 840, 0, 0},
    {"CmAttiva", 3360, 240, 1335, 375},
    {"CmDisattiva", 3360, 600, 1335, 375},
    {"CmCompila2", 3360, 960, 1335, 375},
    {"FrOutput", 5760, 2280, 4095, 3735},
    {"TbOut", 120, 240, 3855, 3375},
    {"CmCompila", 5880, 6360, 1215, 375},
    {"CmEscEnv", 7080, 6360, 1215, 375},
});

}  // namespace tivarno
