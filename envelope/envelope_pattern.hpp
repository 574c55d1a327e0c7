// SPDX-License-Identifier: GPL-3.0-or-later
// The twenty envelope patterns and the stage values their letters select.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tivarno {

// One stage of seven values rising to a peak, or of six falling from it (the peak left out).
using RiseStage = std::array<float, 7>;
using FallStage = std::array<float, 6>;

// Stage values by letter, A at index 0 and B at index 1. The rise of A is series A, that of B
// series B in ascending order; the high stages add 21; each fall is its rise reversed without
// the peak.
inline constexpr std::array<RiseStage, 2> kRiseStages{{
    {1, 2, 3, 5, 8, 13, 21},
    {8, 13, 16, 18, 19, 20, 21},
}};
inline constexpr std::array<RiseStage, 2> kHighRiseStages{{
    {22, 23, 24, 26, 29, 34, 42},
    {29, 34, 37, 39, 40, 41, 42},
}};
inline constexpr std::array<FallStage, 2> kHighFallStages{{
    {34, 29, 26, 24, 23, 22},
    {41, 40, 39, 37, 34, 29},
}};
inline constexpr std::array<FallStage, 2> kFallStages{{
    {13, 8, 5, 3, 2, 1},
    {20, 19, 18, 16, 13, 8},
}};

// A pattern is named by one letter A or B per stage: rise and fall for one level; rise, high
// rise, high fall and fall for two levels.
struct EnvelopePattern {
    std::string_view name;
    std::uint8_t levelCount;
    std::int16_t segmentCount;

    // The stage table index (0 for A, 1 for B) of stage `stage`, counted from 0.
    constexpr int letter(int stage) const { return name[static_cast<std::size_t>(stage)] == 'B'; }
};

// The one-level patterns, in the order of their options from left to right.
inline constexpr std::array<EnvelopePattern, 4> kOneLevelPatterns{{
    {"AA", 1, 14},
    {"AB", 1, 14},
    {"BA", 1, 14},
    {"BB", 1, 14},
}};

// The two-level patterns, row by row: the first two letters give the row, the last two the
// column of their option.
inline constexpr std::array<EnvelopePattern, 16> kTwoLevelPatterns{{
    {"AAAA", 2, 27},
    {"AAAB", 2, 27},
    {"AABA", 2, 27},
    {"AABB", 2, 27},
    {"ABAA", 2, 27},
    {"ABAB", 2, 27},
    {"ABBA", 2, 27},
    {"ABBB", 2, 27},
    {"BAAA", 2, 27},
    {"BAAB", 2, 27},
    {"BABA", 2, 27},
    {"BABB", 2, 27},
    {"BBAA", 2, 27},
    {"BBAB", 2, 27},
    {"BBBA", 2, 27},
    {"BBBB", 2, 27},
}};

}  // namespace tivarno
