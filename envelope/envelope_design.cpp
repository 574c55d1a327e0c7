// SPDX-License-Identifier: GPL-3.0-or-later
#include "envelope/envelope_design.hpp"

#include <algorithm>

namespace tivarno {

// Builds an envelope design step by step and lists the values its statement runs through. Each
// setter changes its own copy and returns it, so a caller that drops the result loses the choice.
// The level count and the stages are written separately, and EnvelopeBreakpoints goes by the level
// count alone when it decides which stages to read.
EnvelopeDesign SelectLevels(EnvelopeDesign design, std::uint8_t levelCount) {
    design.levelCount = levelCount;
    return design;
}

EnvelopeDesign SelectPattern(EnvelopeDesign design, const EnvelopePattern& pattern) {
    design.segmentCount = pattern.segmentCount;
    design.patternLabel = std::string(pattern.name);
    design.stage1 = kRiseStages[pattern.letter(0)];
    if (pattern.levelCount == 1) {
        const FallStage& fall = kFallStages[pattern.letter(1)];
        // Six values go into a seven-value array, hence the copy instead of an assignment. For
        // "AB" letter(1) is 1, so stage2 begins 20, 19, 18, 16, 13, 8.
        std::copy(fall.begin(), fall.end(), design.stage2.begin());
    } else {
        design.stage2 = kHighRiseStages[pattern.letter(1)];
        design.stage3 = kHighFallStages[pattern.letter(2)];
        design.stage4 = kFallStages[pattern.letter(3)];
    }
    return design;
}

EnvelopeDesign SetOperationTag(EnvelopeDesign design, EnvelopeOperation operation) {
    design.operationTag = operation == EnvelopeOperation::Multiply ? "<X>" : "<+>";
    return design;
}

std::vector<float> EnvelopeBreakpoints(const EnvelopeDesign& design) {
    std::vector<float> points;
    if (design.levelCount == 1) {
        points.insert(points.end(), design.stage1.begin(), design.stage1.end());
        // The + 6 leaves out the slot that a one-level pattern does not write.
        points.insert(points.end(), design.stage2.begin(), design.stage2.begin() + 6);
    } else if (design.levelCount == 2) {
        points.insert(points.end(), design.stage1.begin(), design.stage1.end());
        points.insert(points.end(), design.stage2.begin(), design.stage2.end());
        points.insert(points.end(), design.stage3.begin(), design.stage3.end());
        points.insert(points.end(), design.stage4.begin(), design.stage4.end());
    }
    return points;
}

std::vector<float> PatternBreakpoints(const EnvelopePattern& pattern) {
    return EnvelopeBreakpoints(SelectPattern(SelectLevels({}, pattern.levelCount), pattern));
}

}  // namespace tivarno
