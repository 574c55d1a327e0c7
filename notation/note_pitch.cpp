// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/note_pitch.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace tivarno {

namespace {

struct PitchClass {
    char step;
    bool sharp;
};

constexpr std::array<PitchClass, 12> kPitchClasses{{{'C', false},
                                                    {'C', true},
                                                    {'D', false},
                                                    {'D', true},
                                                    {'E', false},
                                                    {'F', false},
                                                    {'F', true},
                                                    {'G', false},
                                                    {'G', true},
                                                    {'A', false},
                                                    {'A', true},
                                                    {'B', false}}};

std::string FormatFixed(double value, int decimals) {
    // Rounded values near zero would otherwise print "-0.0".
    if (value == 0) value = 0;
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, written.ptr);
    return (value >= 0 ? "+" : "") + text;
}

// The farthest key from MIDI's 0 that is named, a hundred octaves either way.
constexpr double kFarthestKey = 1200;

}  // namespace

std::optional<NotePitch> NearestNote(double frequency) {
    if (!(frequency > 0) || !std::isfinite(frequency)) return std::nullopt;
    const double semitones = 69 + 12 * std::log2(frequency / 440);
    const double key = std::round(semitones);
    // Far past any hearing (1e300 Hz is some 12,000 semitones up) no key is worth a name, and
    // none would fit the key's integer.
    if (!(std::abs(key) <= kFarthestKey)) return std::nullopt;
    double cents = std::round((semitones - key) * 1000) / 10;
    if (cents == 0) cents = 0;
    return NotePitch{static_cast<int>(key), cents};
}

NoteSpelling SpellNote(int key) {
    // Floor division, so that keys below 0 fall in the octaves below -1.
    const int octave = (key >= 0 ? key / 12 : (key - 11) / 12) - 1;
    const PitchClass pitchClass = kPitchClasses[static_cast<std::size_t>(key - (octave + 1) * 12)];
    return NoteSpelling{pitchClass.step, pitchClass.sharp, octave};
}

std::string NoteName(int key) {
    const NoteSpelling spelling = SpellNote(key);
    char octave[16];
    const auto written = std::to_chars(octave, octave + sizeof octave, spelling.octave);
    return std::string(1, spelling.step) + (spelling.sharp ? "#" : "") +
           std::string(octave, written.ptr);
}

std::string FormatCents(double cents) {
    return FormatFixed(cents, 1);
}

std::string PitchName(const NotePitch& pitch) {
    return NoteName(pitch.key) + " " + FormatCents(pitch.cents);
}

std::string PitchLabel(double frequency) {
    const std::optional<NotePitch> pitch = NearestNote(frequency);
    if (!pitch) return {};
    return NoteName(pitch->key) + " " + FormatFixed(std::round(pitch->cents), 0) + " c";
}

}  // namespace tivarno
