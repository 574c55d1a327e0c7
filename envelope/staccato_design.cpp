// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/staccato_design.hpp"

#include <algorithm>

namespace tivarno {

namespace {

// Records staccato list choices into a design. Each chooser works on its own copy, checks the
// position with Within before using it as an index, and returns the copy unchanged if no row is
// there. The signed comparison is what turns away a negative position.
template <typename Entries>
bool Within(const Entries& entries, int position) {
    return position >= 0 && position < static_cast<int>(entries.size());
}

}  // namespace

StaccatoDesign ChooseAttackSeries(StaccatoDesign design, int position) {
    if (!Within(kAttackEntries, position)) return design;
    const AttackEntry& row = kAttackEntries[static_cast<std::size_t>(position)];
    design.attackSeries = row.values;
    design.attackLabel = std::string(row.label);
    return design;
}

StaccatoDesign ChooseDecaySeries(StaccatoDesign design, int position) {
    if (!Within(kDecayEntries, position)) return design;
    const DecayEntry& row = kDecayEntries[static_cast<std::size_t>(position)];
    design.decaySeries = row.values;
    design.decayLabel = std::string(row.label);
    return design;
}

StaccatoDesign ChoosePause(StaccatoDesign design, int position) {
    if (!Within(kPauseEntries, position)) return design;
    const PauseEntry& row = kPauseEntries[static_cast<std::size_t>(position)];
    // Both fractions are set here and not with the series, so the segment durations depend on the
    // pause: "50%" gives 0.036, 0.042 and a divisor of 2.
    design.attackFraction = row.attackFraction;
    design.decayFraction = row.decayFraction;
    design.pauseDivisor = row.pauseDivisor;
    design.pauseLabel = std::string(row.label);
    return design;
}

}  // namespace tivarno
