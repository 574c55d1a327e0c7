// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/notation_passage.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/numeric_text.hpp"
#include "preview/passage_preview.hpp"

namespace tivarno {

namespace {

// Also keeps a unit of 0, from a list with no times or only zeros, away from the division in
// ChooseTimeGrid.
constexpr std::int64_t kFinestUnitMicroseconds = 1000;
// With a sixteenth as the unit, 30 to 300 quarters a minute admit units from 500 down to 50
// milliseconds.
constexpr double kSlowestTempo = 30;
constexpr double kFastestTempo = 300;
constexpr std::int64_t kSixteenthTicks = kTicksPerQuarter / 4;
// Times beyond this many seconds are not counted in microseconds (the count would overflow).
constexpr double kLongestCountedTime = 1e9;

// A time as a whole number of microseconds, when it is one (to a nanosecond).
std::optional<std::int64_t> WholeMicroseconds(double seconds) {
    const double micro = std::fabs(seconds) * 1e6;
    // Written as a negation so that NaN is refused as well.
    if (!(std::fabs(seconds) < kLongestCountedTime)) return std::nullopt;
    const double whole = std::round(micro);
    if (std::fabs(micro - whole) > 1e-3) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// Takes the first comment line that has something to say: ";; Studio" gives "Studio", while a bare
// ";" or a rule such as "; -----" is passed over. Empty when there is none.
std::string Title(std::string_view text) {
    std::size_t from = 0;
    while (from <= text.size()) {
        // CR LF yields an extra empty line here, which the test for ';' skips.
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == text.npos) to = text.size();
        std::string_view line = text.substr(from, to - from);
        from = to + 1;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == line.npos || line[first] != ';') continue;
        line.remove_prefix(first + 1);
        const std::size_t begin = line.find_first_not_of(" \t;");
        if (begin == line.npos) continue;
        const std::size_t end = line.find_last_not_of(" \t");
        line = line.substr(begin, end + 1 - begin);
        if (line.find_first_not_of('-') == line.npos) continue;
        return std::string(line);
    }
    return {};
}

std::string LeftOut(int number, const std::string& why) {
    return "Suono " + std::to_string(number) + " lasciato fuori: " + why + ".";
}

}  // namespace

// Looks for a tempo whose sixteenth is the greatest common divisor of all times. For 0.5, 0.25 and
// 0.75 s that is 250000 µs, a quarter of one second, tempo 60. If a time is not a whole number of
// microseconds, or the unit or tempo is out of range, the default grid is used.
TimeGrid ChooseTimeGrid(const std::vector<double>& times) {
    // gcd(0, x) is x, so starting from 0 lets the first time set the unit, and times of 0 do not
    // affect it.
    std::int64_t unit = 0;
    bool whole = true;
    for (double time : times) {
        const std::optional<std::int64_t> micro = WholeMicroseconds(time);
        if (!micro) {
            whole = false;
            break;
        }
        unit = std::gcd(unit, *micro);
    }
    if (whole && unit >= kFinestUnitMicroseconds) {
        const double tempo = 60e6 / static_cast<double>(4 * unit);
        if (tempo >= kSlowestTempo && tempo <= kFastestTempo) {
            return TimeGrid{4 * unit, kSixteenthTicks};
        }
    }
    return TimeGrid{};
}

double QuartersPerMinute(const TimeGrid& grid) {
    return 60e6 / static_cast<double>(grid.microsecondsPerQuarter);
}

// Shared first step of both exports: reads the notes, picks one grid for them all, then checks and
// rounds each note. A note that cannot be written leaves a notice and the rest go on.
std::variant<PlacedPassage, Refusal> PlacePassage(std::string_view text,
                                                  const ExportLimits& limits) {
    const Preview<std::vector<PassageNote>> preview = PreviewPassage(text);
    if (const Refusal* refusal = std::get_if<Refusal>(&preview)) return *refusal;
    if (std::holds_alternative<std::monostate>(preview)) {
        return Refusal{"Nessun suono da esportare: lo Score non contiene istruzioni «i»."};
    }
    const std::vector<PassageNote>& notes = std::get<std::vector<PassageNote>>(preview);

    PlacedPassage passage;
    passage.title = Title(text);
    std::vector<double> times;
    // Durations count as well as starts, so that ends also fall on the grid.
    for (const PassageNote& note : notes) {
        times.push_back(note.start);
        times.push_back(note.duration);
    }
    passage.grid = ChooseTimeGrid(times);
    const double ticksPerSecond =
        1e6 * kTicksPerQuarter / static_cast<double>(passage.grid.microsecondsPerQuarter);
    // Rounds to whole steps, then returns ticks. At 960 ticks a second and 120 a step, 0.3 s is
    // 2.4 steps and becomes 240 ticks.
    const auto onGrid = [&](double seconds) {
        const double steps =
            std::round(seconds * ticksPerSecond / static_cast<double>(passage.grid.ticksPerStep));
        return static_cast<std::int64_t>(steps) * passage.grid.ticksPerStep;
    };

    for (std::size_t i = 0; i < notes.size(); ++i) {
        const PassageNote& note = notes[i];
        // Counts the notes left out too, so numbers in notices match the order of the score.
        const int number = static_cast<int>(i + 1);
        const std::optional<NotePitch> pitch = NearestNote(note.frequency);
        if (!pitch) {
            passage.notices.push_back(
                LeftOut(number, FormatDouble(note.frequency) + " Hz non ha un'altezza"));
            continue;
        }
        if (pitch->key < limits.lowestKey || pitch->key > limits.highestKey) {
            passage.notices.push_back(LeftOut(number, PitchName(*pitch) + " (" +
                                                          FormatDouble(note.frequency) +
                                                          " Hz) è fuori " + limits.keysName));
            continue;
        }
        // Must come before onGrid, which casts to an integer; a sum that is NaN fails the
        // comparison and is left out.
        if (note.start < 0 || !(std::fabs(note.start + note.duration) < kLongestCountedTime)) {
            passage.notices.push_back(
                LeftOut(number, "comincia a " + FormatDouble(note.start) + " s"));
            continue;
        }
        const std::int64_t start = onGrid(note.start);
        // The duration is rounded by itself, so equal durations get equal lengths wherever they
        // start.
        const std::int64_t end = start + onGrid(note.duration);
        if (end <= start) {
            passage.notices.push_back(
                LeftOut(number, "dura " + FormatDouble(note.duration) +
                                    " s, meno di un passo della griglia del tempo"));
            continue;
        }
        if (end > limits.latestTick) {
            const double latest = static_cast<double>(limits.latestTick) / ticksPerSecond;
            passage.notices.push_back(LeftOut(
                number, "finisce a " + FormatDouble(note.start + note.duration) +
                            " s, oltre il limite del file (" + FormatDouble(latest) + " s)"));
            continue;
        }
        // An amplitude of 16384 gives 63.5, rounded to 64. The lower bound is 1 because MIDI reads
        // a note-on with velocity 0 as a note-off.
        const double velocity = std::round(127 * note.amplitude / 32768);
        // Distance from the chosen key, where 69 is 440 Hz: 452 Hz lies about 46.6 cents above it.
        // The MIDI bend uses this value; the texts use pitch.cents.
        const double exactCents = 1200 * std::log2(note.frequency / 440) - 100 * (pitch->key - 69);
        passage.notes.push_back(PlacedNote{number, start, end, *pitch, exactCents,
                                           static_cast<int>(std::clamp(velocity, 1.0, 127.0)),
                                           note.pan});
    }
    // A successful result therefore has at least one note, which ScoreWriter relies on; the
    // refusal carries all the reasons.
    if (passage.notes.empty()) {
        std::string why = "Nessun suono da esportare.";
        for (const std::string& notice : passage.notices) why += " " + notice;
        return Refusal{why};
    }
    // WriteMidiFile hands out channels in this order; notes that start together keep their order
    // in the score.
    std::stable_sort(
        passage.notes.begin(), passage.notes.end(),
        [](const PlacedNote& a, const PlacedNote& b) { return a.startTick < b.startTick; });
    return passage;
}

}  // namespace tivarno
