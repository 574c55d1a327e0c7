// SPDX-License-Identifier: GPL-3.0-or-later
// The staccato section's choices: attack series, decay series and pause, with their list rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivarno {

// Filled by the three lists; starts empty and is never reset (not by "Disattiva" either).
struct StaccatoDesign {
    std::array<std::int16_t, 7> attackSeries{};
    std::array<float, 6> decaySeries{};
    std::optional<double> attackFraction;
    std::optional<double> decayFraction;
    float pauseDivisor = 0;
    std::string attackLabel;
    std::string decayLabel;
    std::string pauseLabel;

    friend bool operator==(const StaccatoDesign&, const StaccatoDesign&) = default;
};

// One row of a list: the entry's text, what choosing it records, and the index of the picture
// of its place that it shows.
struct AttackEntry {
    std::string_view entry;
    std::array<std::int16_t, 7> values;
    std::string_view label;
    int picture;
};
struct DecayEntry {
    std::string_view entry;
    std::array<float, 6> values;
    std::string_view label;
    int picture;
};
struct PauseEntry {
    std::string_view entry;
    double attackFraction;
    double decayFraction;
    float pauseDivisor;
    std::string_view label;
    int picture;
};

// The lists in entry order. The labels join without separators, hence their blank and hyphen.
inline constexpr std::array<AttackEntry, 2> kAttackEntries{{
    {"A", {1, 2, 3, 5, 8, 13, 21}, "A", 1},
    {"B", {8, 13, 16, 18, 19, 20, 21}, "B", 2},
}};
inline constexpr std::array<DecayEntry, 2> kDecayEntries{{
    {"rA", {13, 8, 5, 3, 2, 1}, "-rA", 1},
    {"rB", {20, 19, 18, 16, 13, 8}, "-rB", 2},
}};
inline constexpr std::array<PauseEntry, 3> kPauseEntries{{
    {"20%", 0.057, 0.066, 5, " 20%", 0},
    {"50%", 0.036, 0.042, 2, " 50%", 1},
    {"80%", 0.014, 0.016, 1.25f, " 80%", 2},
}};

// Each records the row at list `position`; a position outside the list changes nothing.
StaccatoDesign ChooseAttackSeries(StaccatoDesign design, int position);
StaccatoDesign ChooseDecaySeries(StaccatoDesign design, int position);
StaccatoDesign ChoosePause(StaccatoDesign design, int position);

}  // namespace tivarno
