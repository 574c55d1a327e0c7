// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/table_statement.hpp"

#include "core/numeric_text.hpp"
#include "ftable/count_text.hpp"
#include "ftable/hundredths.hpp"

namespace tivarno {
namespace {

// Builds the statement text in one pass: the box texts are read, the planned count is checked,
// then the five header fields and the step and value pairs are appended, each with its separator
// in front. An overflow in N.Tab is reported before one in Gen, and either one before a planned
// count outside 1 to 8.
constexpr std::string_view kSeparator = "  ";

}  // namespace

Result<TableStatementResult> BuildTableStatement(SegmentList& list, std::string_view plannedText,
                                                 std::string_view tableNumberText,
                                                 std::string_view generatorText,
                                                 std::int16_t tableSize) {
    list.plannedCount = ReadClampedCount(plannedText);
    const std::optional<std::int16_t> tableNumber = ReadCount(tableNumberText);
    if (!tableNumber) return Overflow{"N.Tab", std::string(tableNumberText)};
    const std::optional<std::int16_t> generator = ReadCount(generatorText);
    if (!generator) return Overflow{"Gen", std::string(generatorText)};

    const int planned = list.plannedCount;
    if (planned > kSlotCount) return TableStatementResult{std::nullopt, true};
    // Past this point `planned` is 1 to 8, which keeps `list.slot(k)` inside the array.
    if (planned < 1) return TableStatementResult{};

    // Two planned segments give 7 * 2 + 1 = 15, so size 4096 has a step of 273.0667, written
    // "273.07".
    const auto divisor = static_cast<std::int16_t>(kNoteCount * planned + 1);
    const float stepLength = static_cast<float>(tableSize) / static_cast<float>(divisor);
    const std::string step = FormatHundredths(stepLength);

    std::string text = "f";
    for (const std::string& field :
         {FormatInteger(*tableNumber), std::string("0"), FormatInteger(tableSize),
          FormatInteger(*generator), std::string("0")}) {
        text += kSeparator;
        text += field;
    }
    auto addPair = [&](float value) {
        text += kSeparator;
        text += step;
        text += kSeparator;
        text += FormatSingle(value);
    };
    for (int k = 1; k <= planned; ++k) {
        // A slot that no click has filled is written as seven zeros.
        for (float value : list.slot(k)) addPair(value);
    }
    if (planned == 1) addPair(0);
    return TableStatementResult{std::move(text), false};
}

}  // namespace tivarno
