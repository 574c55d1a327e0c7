// SPDX-License-Identifier: GPL-3.0-or-later
#include "ftable/segment_list.hpp"
#include "tests/support/case_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

using enum SeriesForm;

// One user action on the list, and for a click what it must come to.
struct Action {
    enum Kind { Click, Clear, Esci } kind;
    // This and the members below have defaults because Clear and Esci give only the kind, and the
    // test reads them for clicks alone.
    SeriesForm shape = A;
    const char* plannedText = "";
    InsertOutcome outcome = InsertOutcome::Stored;
};

Action Click(SeriesForm shape, const char* plannedText, InsertOutcome outcome) {
    return {Action::Click, shape, plannedText, outcome};
}
Action Clear() {
    return {Action::Clear};
}
Action Esci() {
    return {Action::Esci};
}

constexpr InsertOutcome kStored = InsertOutcome::Stored;
constexpr InsertOutcome kNotFromOrigin = InsertOutcome::NotFromOrigin;
constexpr InsertOutcome kOverEight = InsertOutcome::OverEight;
constexpr InsertOutcome kOverPlanned = InsertOutcome::OverPlanned;

// Slot k holds that shape's values, or all zeros for nullopt.
using Slots = std::vector<std::optional<SeriesForm>>;

// The outcome of each click is checked during the run; slots and counters are compared once, after
// the last action.
struct RunCase {
    std::string name;
    std::vector<Action> actions;
    Slots slotShapes;  // slots 1 to 8
    // Counts refused clicks too, so it may exceed both the number of filled slots and eight.
    int insertedCount;
    // Goes back to 0 with Esci while insertedCount runs on; apart from that the two advance
    // together.
    int shownCount;
    // The number read from the text of the last click, after rounding and clamping, even if that
    // click was refused.
    int plannedCount;
};

std::vector<Action> Repeat(int times, Action action) {
    return std::vector<Action>(times, action);
}

// The rows pin down the order of the checks. The first click after a start or a clear is judged
// only by whether its shape leaves the origin; later clicks are tested against eight, then against
// the planned count.
std::vector<RunCase> RunCases() {
    // A click raises the count first, and the new count is its slot. With A stored, B refused and
    // rA stored, the count goes 1, 2, 3, so slot 2 stays empty and rA lands in slot 3. Esci does
    // not touch this count: after two stored clicks and Esci, the next click is still the third
    // and exceeds a plan of 2, though the shown count reads 1.
    std::vector<RunCase> cases = {
        {"TwoPlannedAThenRa",
         {Click(A, "2", kStored), Click(rA, "2", kStored)},
         {A, rA, {}, {}, {}, {}, {}, {}},
         2,
         2,
         2},
        {"ThirdAndFourthClickOverPlanned",
         {Click(A, "2", kStored), Click(rA, "2", kStored), Click(B, "2", kOverPlanned),
          Click(B, "2", kOverPlanned)},
         {A, rA, {}, {}, {}, {}, {}, {}},
         4,
         4,
         2},
        {"FirstClickNotFromOriginThenNextGoesToSlotTwo",
         {Click(B, "2", kNotFromOrigin), Click(A, "2", kStored)},
         {{}, A, {}, {}, {}, {}, {}, {}},
         2,
         2,
         2},
        {"NotFromOriginWinsWhateverPlanned",
         {Click(iB, "9", kNotFromOrigin)},
         {{}, {}, {}, {}, {}, {}, {}, {}},
         1,
         1,
         9},
        {"FirstClickStoredEvenWithNothingPlanned",
         {Click(irB, "", kStored)},
         {irB, {}, {}, {}, {}, {}, {}, {}},
         1,
         1,
         0},
        {"FirstClickStoredWithNegativePlanned",
         {Click(rB, "-3", kStored), Click(A, "-3", kOverPlanned)},
         {rB, {}, {}, {}, {}, {}, {}, {}},
         2,
         2,
         -3},
        {"RefusedClickSkipsItsSlotAndALaterClickWritesItsOwn",
         {Click(A, "3", kStored), Click(B, "1", kOverPlanned), Click(rA, "3", kStored)},
         {A, {}, rA, {}, {}, {}, {}, {}},
         3,
         3,
         3},
        {"JoinIsNotChecked",
         {Click(A, "3", kStored), Click(A, "3", kStored), Click(iB, "3", kStored)},
         {A, A, iB, {}, {}, {}, {}, {}},
         3,
         3,
         3},
        {"PlannedReadAgainAtEveryClick",
         {Click(A, "1", kStored), Click(rA, "1", kOverPlanned), Click(B, "5", kStored)},
         {A, {}, B, {}, {}, {}, {}, {}},
         3,
         3,
         5},
        {"PlannedTextRoundsHalfToEven",
         {Click(A, "2.5", kStored), Click(rA, "2.5", kStored), Click(B, "2.5", kOverPlanned),
          Click(B, "3.5", kStored), Click(B, "3.5", kOverPlanned)},
         {A, rA, {}, B, {}, {}, {}, {}},
         5,
         5,
         4},
        {"AfterClearAllEmptyPlannedStoresOnlyTheFirst",
         {Click(A, "3", kStored), Click(rA, "3", kStored), Clear(), Click(A, "", kStored),
          Click(rA, "", kOverPlanned)},
         {A, {}, {}, {}, {}, {}, {}, {}},
         2,
         2,
         0},
        {"ClearAllLeadsBackToFirstClickRules",
         {Click(A, "2", kStored), Clear(), Click(B, "2", kNotFromOrigin)},
         {{}, {}, {}, {}, {}, {}, {}, {}},
         1,
         1,
         2},
        {"EsciThenNextClickCountsFromOneButGoesOn",
         {Click(A, "4", kStored), Click(rA, "4", kStored), Click(rB, "4", kStored), Esci(),
          Click(B, "4", kStored)},
         {A, rA, rB, B, {}, {}, {}, {}},
         4,
         1,
         4},
        {"EsciDoesNotResetTheChecks",
         {Click(A, "2", kStored), Click(rA, "2", kStored), Esci(), Click(B, "2", kOverPlanned)},
         {A, rA, {}, {}, {}, {}, {}, {}},
         3,
         1,
         2},
        {"HugePlannedTextClampsAndStillStopsAtEight",
         {Click(A, "1E400", kStored), Click(rA, "1E400", kStored)},
         {A, rA, {}, {}, {}, {}, {}, {}},
         2,
         2,
         32767},
        {"HugeNegativePlannedTextClampsBelow",
         {Click(A, "-1E400", kStored), Click(rA, "-1E400", kOverPlanned)},
         {A, {}, {}, {}, {}, {}, {}, {}},
         2,
         2,
         -32768},
    };

    // Nine are planned, so only the limit of eight slots can refuse the ninth click. The counters
    // in the row already include that click, which is added below.
    RunCase nine{"NinthClickOverEight",
                 Repeat(8, Click(A, "9", kStored)),
                 {A, A, A, A, A, A, A, A},
                 9,
                 9,
                 9};
    nine.actions.push_back(Click(A, "9", kOverEight));
    cases.push_back(nine);

    // The ninth click breaks both limits, since 9 is above eight and above the planned 8, and the
    // limit of eight is the one reported. The tenth is refused as well, yet its text is still
    // read, which leaves the planned count at 2.
    RunCase eightPlanned{"OverEightWinsOverOverPlanned",
                         Repeat(8, Click(rB, "8", kStored)),
                         {rB, rB, rB, rB, rB, rB, rB, rB},
                         10,
                         10,
                         2};
    eightPlanned.actions.push_back(Click(A, "8", kOverEight));
    eightPlanned.actions.push_back(Click(A, "2", kOverEight));
    cases.push_back(eightPlanned);

    // 40000 clamps to 32767, so the plan never refuses a click here. After the clear, rB is a
    // first click again and takes slot 1, and none of the eight earlier shapes may remain.
    RunCase full{"FullListRefusesUntilClearAll",
                 Repeat(9, Click(A, "40000", kStored)),
                 {rB, {}, {}, {}, {}, {}, {}, {}},
                 1,
                 1,
                 32767};
    // Repeat marked all nine clicks as stored; index 8 is the ninth, the one that must be refused.
    full.actions[8].outcome = kOverEight;
    full.actions.push_back(Clear());
    full.actions.push_back(Click(rB, "40000", kStored));
    cases.push_back(full);
    return cases;
}

class SegmentListRun : public ::testing::TestWithParam<RunCase> {};

// Plays one row on a fresh list. Only clicks are numbered, so a failure message names the click as
// counted in the row.
TEST_P(SegmentListRun, OutcomesSlotsAndCounters) {
    const RunCase& c = GetParam();
    SegmentList list;
    int click = 0;
    for (const Action& action : c.actions) {
        switch (action.kind) {
            // The braces are needed because SCOPED_TRACE declares a local object, and a jump to a
            // later case label may not pass over its initialization.
            case Action::Click: {
                ++click;
                SCOPED_TRACE("click " + std::to_string(click));
                EXPECT_EQ(InsertSegment(list, action.shape, action.plannedText), action.outcome);
                break;
            }
            case Action::Clear:
                ClearAll(list);
                break;
            case Action::Esci:
                ResetShownCount(list);
                break;
        }
    }
    for (int k = 1; k <= kSlotCount; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        // Slots are numbered from 1, the expected shapes from 0.
        const std::optional<SeriesForm> shape = c.slotShapes[static_cast<std::size_t>(k - 1)];
        // An empty slot is all zeros, so this also proves that a refused click wrote nothing into
        // its slot.
        EXPECT_EQ(list.slot(k), shape ? ShapeOf(*shape).values : SegmentValues{});
    }
    EXPECT_EQ(list.insertedCount, c.insertedCount);
    EXPECT_EQ(list.shownCount, c.shownCount);
    EXPECT_EQ(list.plannedCount, c.plannedCount);
}

INSTANTIATE_TEST_SUITE_P(Runs, SegmentListRun, ::testing::ValuesIn(RunCases()), RowName{});

// The first click of a run with each shape, nothing planned: only the four shapes that leave the
// origin are stored, and the planned count is not consulted.
struct FirstClickCase {
    SeriesForm shape;
    InsertOutcome outcome;
    SegmentValues slotOne;
};

// The enumerator's value is the index, so the names must stay in the order of SeriesForm, one for
// each shape. They become part of the test names.
std::string ShapeName(SeriesForm shape) {
    constexpr std::array<const char*, kSeriesFormCount> names{"A", "rA", "iA", "irA",
                                                              "B", "rB", "iB", "irB"};
    return names[static_cast<std::size_t>(shape)];
}

class FirstClick : public ::testing::TestWithParam<FirstClickCase> {};

// A refused first click still uses up its turn: both counters reach 1, and the next click is
// judged by the later rules.
TEST_P(FirstClick, OnlyShapesFromTheOriginStart) {
    const FirstClickCase& c = GetParam();
    SegmentList list;
    EXPECT_EQ(InsertSegment(list, c.shape, "0"), c.outcome);
    EXPECT_EQ(list.slot(1), c.slotOne);
    EXPECT_EQ(list.insertedCount, 1);
    EXPECT_EQ(list.shownCount, 1);
}

// The inverted shapes are the plain ones negated: iA is A with minus signs, and irB is rB
// likewise. A refused shape leaves zeros in slot 1. Tests are named by shape because these cases
// have no name member for RowName to use.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FirstClick,
    ::testing::Values(FirstClickCase{A, kStored, {1, 2, 3, 5, 8, 13, 21}},
                      FirstClickCase{rA, kNotFromOrigin, {}},
                      FirstClickCase{iA, kStored, {-1, -2, -3, -5, -8, -13, -21}},
                      FirstClickCase{irA, kNotFromOrigin, {}},
                      FirstClickCase{B, kNotFromOrigin, {}},
                      FirstClickCase{rB, kStored, {8, 13, 16, 18, 19, 20, 21}},
                      FirstClickCase{iB, kNotFromOrigin, {}},
                      FirstClickCase{irB, kStored, {-8, -13, -16, -18, -19, -20, -21}}),
    [](const auto& info) { return ShapeName(info.param.shape); });

TEST(SegmentList, StartsEmpty) {
    const SegmentList list;
    for (int k = 1; k <= kSlotCount; ++k) EXPECT_EQ(list.slot(k), SegmentValues{});
    EXPECT_EQ(list.insertedCount, 0);
    EXPECT_EQ(list.shownCount, 0);
}

// A clear empties the slots and both counters but leaves the planned count at 5. That has no
// effect on later clicks, since each reads the planned text afresh.
TEST(SegmentList, ClearAllKeepsPlannedCountUntilTheNextRead) {
    SegmentList list;
    InsertSegment(list, A, "5");
    ClearAll(list);
    EXPECT_EQ(list.plannedCount, 5);
    EXPECT_EQ(list.insertedCount, 0);
    EXPECT_EQ(list.shownCount, 0);
    EXPECT_EQ(list.slot(1), SegmentValues{});
}

TEST(SegmentList, CountersStopAtTheTopOfTheRangeAndRefuse) {
    SegmentList list;
    InsertSegment(list, A, "8");
    // Set directly to one below the top, which saves thousands of clicks; the next click reaches
    // 32767 and later ones must hold there. A count that turned negative instead would no longer
    // be above eight.
    list.insertedCount = 32766;
    list.shownCount = 32766;
    const SegmentList before = list;

    EXPECT_EQ(InsertSegment(list, A, "8"), kOverEight);
    EXPECT_EQ(list.insertedCount, 32767);
    EXPECT_EQ(list.shownCount, 32767);
    for (int click = 0; click < 3; ++click) {
        EXPECT_EQ(InsertSegment(list, rB, "8"), kOverEight);
        EXPECT_EQ(list.insertedCount, 32767);
        EXPECT_EQ(list.shownCount, 32767);
    }
    // Slot 1 still holds A and the others are empty, so none of the refused clicks wrote anywhere.
    EXPECT_EQ(list.segmentSlots, before.segmentSlots);
}

// Each counter stops at the top on its own. After Esci the shown count climbs from 0 again, while
// the inserted count stays at 32767 and keeps refusing clicks until a clear.
TEST(SegmentList, ShownCountAdvancesAfterEsciWhileInsertedCountIsAtTheTop) {
    SegmentList list;
    list.insertedCount = 32767;
    list.shownCount = 32767;
    ResetShownCount(list);
    EXPECT_EQ(InsertSegment(list, A, "2"), kOverEight);
    EXPECT_EQ(list.shownCount, 1);
    EXPECT_EQ(list.insertedCount, 32767);
}

}  // namespace
}  // namespace tivarno
