// SPDX-License-Identifier: GPL-3.0-or-later
// A frequency as musicians read it: the nearest equal-tempered note (A4 = 440 Hz) and the cents.
#pragma once

#include <optional>
#include <string>

namespace tivarno {

// The nearest equal-tempered note and how far the frequency lies from it.
struct NotePitch {
    // MIDI's numbering extended both ways: 69 is A4, 60 is C4; outside 0..127 for frequencies
    // beyond MIDI's range.
    int key = 0;
    // The deviation from the key in cents, rounded to 0.1, within -50..+50 (never -0).
    double cents = 0;

    friend bool operator==(const NotePitch&, const NotePitch&) = default;
};

// The note spelled with sharps: step "C" .. "B", `sharp` for the black keys, and the octave
// (C4 is middle C; the octave of key 0 is -1).
struct NoteSpelling {
    char step = 'C';
    bool sharp = false;
    int octave = 4;
};

// Empty optional: `frequency` is not positive or not finite, or lies more than a hundred octaves
// from the keys of MIDI (1e300 Hz), so it has no note.
std::optional<NotePitch> NearestNote(double frequency);

NoteSpelling SpellNote(int key);

// "A4", "C#-1", "G#10".
std::string NoteName(int key);

// The cents with their sign and one decimal: "+46.6", "-3.0", "+0.0".
std::string FormatCents(double cents);

// "A4 +46.6": the note and its cents, as the exports name a note.
std::string PitchName(const NotePitch& pitch);

// "A4 +47 c": the note and its cents to the whole cent, for a picture's label beside the
// frequency; empty for a frequency with no note.
std::string PitchLabel(double frequency);

}  // namespace tivarno
