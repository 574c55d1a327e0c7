// SPDX-License-Identifier: GPL-3.0-or-later
// The f-table designer's rules as its designer holds them: the warning each refused click opens,
// what "Cancella tutto" and "Esci" reset, and when the output box is replaced.
#include "ftable/table_designer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_table.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// Each row is a run of clicks on a fresh designer. The expected warning and count are those left
// by the last click, so a nullopt after an earlier warned click also shows that the old warning is
// gone.
struct WarningCase {
    const char* name;
    std::string planned;
    std::vector<SeriesForm> clicks;  // the last one is the click looked at
    std::optional<TableWarning> warning;
    std::string shownCount;
};

class SegmentClick : public ::testing::TestWithParam<WarningCase> {};

TEST_P(SegmentClick, OpensItsWarning) {
    const WarningCase& c = GetParam();
    TableDesigner d;
    d.inputs.plannedText = c.planned;
    // A press returns a new designer and takes the box texts separately, so both are carried into
    // the next press. A click that warns still counts: rA alone leaves the shown count at 1.
    for (SeriesForm shape : c.clicks) d = PressSegment(d, d.inputs, shape);
    EXPECT_EQ(d.warning, c.warning);
    EXPECT_EQ(d.inputs.shownCountText, c.shownCount);
    EXPECT_FALSE(d.outputReplaced);
}

using enum SeriesForm;

INSTANTIATE_TEST_SUITE_P(
    TableDesigner, SegmentClick,
    ::testing::Values(
        WarningCase{"FirstFromOrigin", "2", {A}, std::nullopt, "1"},
        WarningCase{"FirstNotFromOrigin", "2", {rA}, TableWarning::FirstNotFromOrigin, "1"},
        WarningCase{"PastThePlannedCount", "1", {A, B}, TableWarning::PastPlannedCount, "2"},
        WarningCase{
            "NinthSegment", "9", {A, A, A, A, A, A, A, A, A}, TableWarning::PastEightSegments, "9"},
        WarningCase{"StoredAfterAWarning", "3", {rA, A}, std::nullopt, "2"}),
    RowName{});

TEST(TableDesigner, StartsAsTheWindowOpens) {
    const TableDesigner d;
    // The texts are, in order, planned count, table number, generator and shown count.
    EXPECT_EQ(d.inputs, (TableInputs{"2", "1", "7", "0"}));
    EXPECT_EQ(d.tableSize, 4096);
    EXPECT_EQ(d.list, SegmentList{});
    EXPECT_EQ(d.output, "");
    EXPECT_FALSE(d.warning);
    EXPECT_FALSE(d.refusal);
}

TEST(TableDesigner, BuildReplacesTheOutputOnlyWithAStatement) {
    TableDesigner d;
    d = PressSegment(d, d.inputs, A);
    d = PressSegment(d, d.inputs, B);
    d = ChooseTableSize(d, d.inputs, 512);
    d = PressBuild(d, d.inputs);
    ASSERT_TRUE(d.outputReplaced);
    // rfind with start 0 can match only at the front, which makes this a prefix test.
    EXPECT_EQ(d.output.rfind("f  1  0  512  7  0", 0), 0u) << d.output;
    const std::string statement = d.output;

    TableInputs none = d.inputs;
    // A zero count builds nothing and warns of nothing, and the statement from the earlier press
    // stays in the box.
    none.plannedText = "0";
    d = PressBuild(d, none);
    EXPECT_FALSE(d.outputReplaced);
    EXPECT_FALSE(d.warning);
    EXPECT_EQ(d.output, statement);

    TableInputs nine = d.inputs;
    nine.plannedText = "9";
    d = PressBuild(d, nine);
    EXPECT_FALSE(d.outputReplaced);
    EXPECT_EQ(d.warning, TableWarning::PastEightSegments);

    TableInputs huge = d.inputs;
    // The planned count goes back to 2 so that the table number alone is at fault: 40000 is above
    // 32767, the top of a signed 16-bit number. The refusal must also displace the warning left by
    // the press with nine planned.
    huge.plannedText = "2";
    huge.tableNumberText = "40000";
    d = PressBuild(d, huge);
    EXPECT_EQ(d.refusal, (Overflow{"N.Tab", "40000"}));
    EXPECT_FALSE(d.warning);
    EXPECT_FALSE(d.outputReplaced);
    EXPECT_EQ(d.output, statement);
}

TEST(TableDesigner, CancellaTuttoResetsListPlannedCountAndOutput) {
    TableDesigner d;
    d = ChooseTableSize(d, d.inputs, 1024);
    d = PressSegment(d, d.inputs, A);
    d = PressBuild(d, d.inputs);
    TableInputs typed = d.inputs;
    // Text typed since the last press arrives with the click and must survive the clearing.
    typed.tableNumberText = "5";
    d = PressClearAll(d, typed);
    EXPECT_EQ(d.inputs, (TableInputs{"", "5", "7", "0"}));
    EXPECT_EQ(d.list.insertedCount, 0);
    EXPECT_EQ(d.list.shownCount, 0);
    EXPECT_EQ(d.list.slot(1), SegmentValues{});
    // Clearing counts as a replacement although the new text is empty, unlike a build that yields
    // no statement.
    EXPECT_TRUE(d.outputReplaced);
    EXPECT_EQ(d.output, "");
    EXPECT_EQ(d.tableSize, 1024);
}

TEST(TableDesigner, LeavingCountsAgainButKeepsTheShownText) {
    TableDesigner d;
    d = PressSegment(d, d.inputs, A);
    d = PressSegment(d, d.inputs, B);
    d = LeaveTableDesigner(d, d.inputs);
    EXPECT_EQ(d.list.shownCount, 0);
    EXPECT_EQ(d.list.insertedCount, 2);
    EXPECT_EQ(d.inputs.shownCountText, "2");
    // The shown count restarts from 0 and reads 1, while the inserted count goes from 2 to 3 and
    // is the one held against the plan.
    d = PressSegment(d, d.inputs, A);
    EXPECT_EQ(d.inputs.shownCountText, "1");
    EXPECT_EQ(d.warning, TableWarning::PastPlannedCount);  // the third of two planned
}

}  // namespace
}  // namespace tivarno
