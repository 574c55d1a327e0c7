// SPDX-License-Identifier: GPL-3.0-or-later
// The passage as a MusicXML 4.0 score that keeps each note's cents.
#pragma once

#include <string_view>

#include "notation/notation_passage.hpp"

namespace tivarno {

// A score-partwise file with one part in 4/4, a treble or bass clef by the passage's range, the
// tempo as a metronome mark, the passage's title, and `creator` ("TIVARNO 2.4") as its creator
// and encoder. Each note is spelled with sharps; its <alter> adds the cents / 100 to the sharp,
// and the cents stand above it as words ("+46.6 c"), since editors round decimal alters.
// Durations are standard note values on the tempo's grid, tied where one does not fit (and
// across barlines); on the fallback grid a remainder finer than a 128th is a 128th of a
// tuplet. Notes sounding at once are chords, tied across where some of them end. Notes outside
// the octaves 0..9 are left out with a notice. Lines end in CR LF. Failure as PlacePassage's.
ExportResult WriteMusicXml(std::string_view passageText, std::string_view creator);

}  // namespace tivarno
