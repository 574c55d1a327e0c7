// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope designer's lasting choices and the choices read from the window at each compile.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "envelope/envelope_pattern.hpp"

namespace tivarno {

enum class EnvelopeOpcode { Linear, Exponential };   // linseg, expseg
enum class EnvelopeTarget { Amplitude, Frequency };  // p4, p5
enum class EnvelopeOperation { Multiply, Add };      // "X", "+"

// Filled by the window's option clicks; starts with no level, no pattern, zero stages and an
// empty operation tag, and is never reset.
struct EnvelopeDesign {
    std::uint8_t levelCount = 0;
    std::int16_t segmentCount = 0;
    std::string patternLabel;
    std::array<float, 7> stage1{};
    std::array<float, 7> stage2{};
    std::array<float, 6> stage3{};
    std::array<float, 6> stage4{};
    std::string operationTag;

    friend bool operator==(const EnvelopeDesign&, const EnvelopeDesign&) = default;
};

// What the window shows at the moment of compiling, texts exactly as typed; the defaults are
// what it shows when it opens.
struct EnvelopeChoices {
    std::string envelopeName = "kamp1";
    std::string k1Text = "1";
    EnvelopeOpcode opcode = EnvelopeOpcode::Linear;
    EnvelopeTarget target = EnvelopeTarget::Amplitude;
    EnvelopeOperation operation = EnvelopeOperation::Multiply;

    friend bool operator==(const EnvelopeChoices&, const EnvelopeChoices&) = default;
};

// Sets the number of levels (1 or 2; any other count compiles as no level) and nothing else: the
// last pattern's stages, segment count and label stay, whatever number of levels they were made
// for.
EnvelopeDesign SelectLevels(EnvelopeDesign design, std::uint8_t levelCount);

// Writes the pattern's stages, segment count and name. A one-level pattern writes stage1 and the
// first six values of stage2, leaving the seventh of stage2, stage3 and stage4 as they were.
EnvelopeDesign SelectPattern(EnvelopeDesign design, const EnvelopePattern& pattern);

// Sets the operation tag: "<X>" for multiply, "<+>" for add.
EnvelopeDesign SetOperationTag(EnvelopeDesign design, EnvelopeOperation operation);

// The stage values the statement passes through, in order: for one level stage1 and the first
// six of stage2 (13 values), for two levels all four stages (26); none before a level is chosen.
std::vector<float> EnvelopeBreakpoints(const EnvelopeDesign& design);

// The breakpoints of `pattern` alone, as a fresh design with its own number of levels gives them.
std::vector<float> PatternBreakpoints(const EnvelopePattern& pattern);

}  // namespace tivarno
