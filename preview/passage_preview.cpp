// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/passage_preview.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "preview/csound_text.hpp"

namespace tivarno {

// Turns score text into notes, and notes into the bars of a picture. PreviewPassage takes the "i"
// statements in order and returns a refusal at the first field that cannot be read, dropping the
// notes gathered so far. PassageBars merges coinciding notes through a hash map, then sorts the
// bars by loudness.
Preview<std::vector<PassageNote>> PreviewPassage(std::string_view text) {
    std::vector<PassageNote> notes;
    for (std::string_view line : StatementLines(text)) {
        const std::optional<std::vector<std::string_view>> fields = StatementFields(line, 'i');
        if (!fields) continue;
        auto read = ReadStatementValues(*fields);
        if (const std::string_view* bad = std::get_if<std::string_view>(&read)) {
            return Refusal{"Csound non legge " + Quoted(*bad) + " come numero nella riga " +
                           Quoted(line) + "."};
        }
        const std::vector<double>& p = std::get<StatementValues>(read).p;  // p[0] is p1
        auto field = [&](std::size_t index) { return index < p.size() ? p[index] : 0.0; };
        // The amplitude is p4 and comes before the frequency, p5; the initialisers must follow the
        // order of PassageNote's members.
        PassageNote note{field(1), field(2), field(3), field(4), std::nullopt, {}};
        if (p.size() > 5) note.pan = p[5];
        note.misread = std::move(std::get<StatementValues>(read).misread);
        notes.push_back(note);
    }
    if (notes.empty()) return std::monostate{};
    return notes;
}

namespace {

// The fields that make notes coincide.
struct BarKey {
    double start;
    double duration;
    double frequency;
    double amplitude;
    // An absent pan differs from a pan of 0, so such notes make two bars.
    std::optional<double> pan;

    // As the values compare: 0 and -0 coincide, a NaN coincides with nothing.
    bool operator==(const BarKey&) const = default;
};

struct BarKeyHash {
    std::size_t operator()(const BarKey& key) const {
        // +0.0 turns -0 into 0, so that equal keys hash alike.
        auto mix = [](std::size_t seed, double value) {
            return seed * 1000003 ^ std::hash<double>{}(value + 0.0);
        };
        std::size_t seed =
            mix(mix(mix(mix(0, key.start), key.duration), key.frequency), key.amplitude);
        return key.pan ? mix(seed, *key.pan) : seed;
    }
};

}  // namespace

std::vector<PassageBar> PassageBars(const std::vector<PassageNote>& notes) {
    std::vector<PassageBar> bars;
    // Each key's bar, so that a passage of many notes costs a look-up a note, not a search.
    std::unordered_map<BarKey, std::size_t, BarKeyHash> barOf;
    barOf.reserve(notes.size());
    for (const PassageNote& note : notes) {
        const BarKey key{note.start, note.duration, note.frequency, note.amplitude, note.pan};
        // The map holds an index, not a pointer, because bars may reallocate as it grows.
        // bars.size() is where a new key's bar is about to land.
        const auto [at, added] = barOf.try_emplace(key, bars.size());
        if (added) {
            bars.push_back(PassageBar{note, 1});
        } else {
            ++bars[at->second].count;
        }
    }
    // Sorting comes last, since it makes the indices in barOf stale. The absolute value makes
    // -5000 as loud as 5000.
    std::stable_sort(bars.begin(), bars.end(), [](const PassageBar& a, const PassageBar& b) {
        return std::fabs(a.note.amplitude) > std::fabs(b.note.amplitude);
    });
    return bars;
}

}  // namespace tivarno
