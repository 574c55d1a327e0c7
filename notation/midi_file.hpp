// SPDX-License-Identifier: GPL-3.0-or-later
// The passage as a Standard MIDI File that keeps each note's cents as a pitch bend.
#pragma once

#include <string_view>

#include "notation/notation_passage.hpp"

namespace tivarno {

// A type 1 file, 480 ticks a quarter: a first track with the tempo and the title, a second with
// the passage. Each note is its nearest key at velocity round(127 × p4 / 32768) (1..127), after
// a pitch bend of its cents (bend range ±2 semitones, declared by RPN 0 on every channel used)
// and, when the statement carries p6, a pan (controller 10, p6 = 1 fully left). Notes sounding
// at once take channels of their own, channel 10 skipped; past 15 at once a note shares the
// channel that frees first, without its bend, and a notice says so. Failure as PlacePassage's.
ExportResult WriteMidiFile(std::string_view passageText);

}  // namespace tivarno
