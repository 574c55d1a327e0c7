// SPDX-License-Identifier: GPL-3.0-or-later
// Every GEN07 statement the f-table designer writes, built by Csound: each statement in its own
// score section under its own table number, read by an instrument that plays through it.
#include <algorithm>

#include <gtest/gtest.h>

#include "ftable/segment_list.hpp"
#include "ftable/segment_shape.hpp"

#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/program_texts.hpp"

namespace tivarno::testing {
namespace {

constexpr const char* kShapeNames[] = {"A", "rA", "iA", "irA", "B", "rB", "iB", "irB"};
constexpr std::int16_t kTableSizes[] = {512, 1024, 2048, 4096};

// The shape a segment that does not start from the origin continues: rA and B come down from
// the end of A, irA and iB come up from the end of iA.
constexpr SeriesForm Lead(SeriesForm shape) {
    switch (shape) {
        case SeriesForm::rA:
        case SeriesForm::B:
            return SeriesForm::A;
        case SeriesForm::irA:
        case SeriesForm::iB:
            return SeriesForm::iA;
        default:
            return shape;
    }
}

struct TableCase {
    std::string name;
    std::vector<SeriesForm> clicks;
    int planned;
    std::int16_t size;
};

// All shapes, counts and sizes. A shape from the origin fills every slot; any other follows its
// lead in slot 1. With one planned segment such a shape can only be the refused first click,
// after which the program writes the slot as it is: all 0.
std::vector<TableCase> EveryShapeCountAndSize() {
    std::vector<TableCase> cases;
    for (int form = 0; form < kSeriesFormCount; ++form) {
        const SeriesForm shape = static_cast<SeriesForm>(form);
        const bool fromOrigin = ShapeOf(shape).startsFromOrigin;
        for (int planned = 1; planned <= kSlotCount; ++planned) {
            for (std::int16_t size : kTableSizes) {
                TableCase c;
                c.planned = planned;
                c.size = size;
                c.clicks.assign(static_cast<std::size_t>(planned), shape);
                std::string how = "";
                if (!fromOrigin && planned == 1) {
                    how = "_refused_first";
                } else if (!fromOrigin) {
                    c.clicks.front() = Lead(shape);
                    how = std::string("_after_") + kShapeNames[static_cast<int>(Lead(shape))];
                }
                c.name = std::string(kShapeNames[form]) + how + "_" + std::to_string(planned) +
                         "_segments_size_" + std::to_string(size);
                cases.push_back(c);
            }
        }
    }
    return cases;
}

constexpr std::size_t kCasesPerRun = 64;

TEST(CsoundTableStatement, EveryShapeCountAndSizeIsBuiltAtItsSize) {
    std::vector<TableCase> cases = EveryShapeCountAndSize();
    struct Prepared {
        const TableCase* source;
        std::string statement;
    };
    std::vector<std::vector<Prepared>> runs;
    for (const TableCase& c : cases) {
        if (runs.empty() || runs.back().size() == kCasesPerRun) runs.emplace_back();
        const std::string number = std::to_string(runs.back().size() + 1);
        std::optional<std::string> statement =
            BuildTable(c.clicks, std::to_string(c.planned), number, c.size);
        ASSERT_TRUE(statement) << c.name;
        ASSERT_TRUE(statement->starts_with("f  " + number + "  0  ")) << *statement;
        runs.back().push_back({&c, *statement});
    }

    std::vector<std::string> csds;
    for (const std::vector<Prepared>& run : runs) {
        std::vector<std::string> instruments;
        std::string score;
        for (std::size_t k = 0; k < run.size(); ++k) {
            InstrumentPlan plan;
            plan.number = static_cast<int>(k + 1);
            plan.table = plan.number;
            plan.announceTable = true;
            instruments.push_back(InstrumentText(plan));
            score += run[k].statement + "\r\ni" + std::to_string(plan.number) +
                     "  0  0.05  5000  640  0.5\r\ns\r\n";
        }
        csds.push_back(CsdText(instruments, score));
    }

    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const CsoundReport& report = reports[r];
        EXPECT_TRUE(report.Accepted()) << report.output;
        for (std::size_t k = 0; k < runs[r].size(); ++k) {
            const int section = static_cast<int>(k + 1);
            SCOPED_TRACE(runs[r][k].source->name);
            EXPECT_TRUE(report.ErrorsIn(section).empty()) << runs[r][k].statement;
            EXPECT_TRUE(report.WarningsIn(section).empty()) << runs[r][k].statement;
            std::vector<LoadedTable> loaded;
            for (const LoadedTable& table : report.tables)
                if (table.section == section) loaded.push_back(table);
            ASSERT_EQ(loaded.size(), 1u) << runs[r][k].statement;
            EXPECT_EQ(loaded[0].number, section);
            EXPECT_EQ(loaded[0].length, runs[r][k].source->size);
        }
    }
}

// Table numbers the designer writes as typed, and what Csound makes of them.
struct NumberCase {
    const char* name;
    const char* typed;
    const char* statementStart;
    // The table Csound builds, or 0 when it builds none.
    int built;
    // A line Csound prints about the statement, when it prints one of its own.
    const char* message;
};

TEST(CsoundTableStatement, TableNumbersAreReadAsCsoundReadsThem) {
    const NumberCase cases[] = {
        {"half_rounds_down_to_even", "2.5", "f  2  0  ", 2, nullptr},
        {"half_rounds_up_to_even", "3.5", "f  4  0  ", 4, nullptr},
        // An empty N.Tab writes table 0, which Csound takes for its "f 0" statement: it only
        // marks a time and builds nothing.
        {"empty_box_writes_f0", "", "f  0  0  ", 0, nullptr},
        // A negative number asks Csound to delete that table rather than to build one.
        {"negative_deletes", "-3", "f  -3  0  ", 0, "ftable 3: ftable does not exist"},
    };
    std::vector<std::string> csds;
    for (const NumberCase& c : cases) {
        std::optional<std::string> statement =
            BuildTable({SeriesForm::A, SeriesForm::rA}, "2", c.typed, 1024);
        ASSERT_TRUE(statement) << c.name;
        ASSERT_TRUE(statement->starts_with(c.statementStart)) << *statement;
        InstrumentPlan plan;
        plan.table = c.built;
        plan.announceTable = c.built != 0;
        // With no table built the instrument reads a sine of its own, so the run proves only
        // what Csound does with the statement.
        if (c.built == 0) plan.table = 99;
        csds.push_back(CsdText({InstrumentText(plan)}, "f  99  0  1024  10  1\r\n" + *statement +
                                                           "\r\ni1  0  0.05  5000  640  0.5"));
    }
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const CsoundReport& report = reports[i];
        EXPECT_TRUE(report.Accepted()) << report.output;
        EXPECT_TRUE(report.warnings.empty()) << report.output;
        std::vector<std::string> lines = report.LinesIn(1);
        if (cases[i].built != 0) {
            ASSERT_EQ(report.tables.size(), 1u) << report.output;
            EXPECT_EQ(report.tables[0].number, cases[i].built);
            EXPECT_EQ(report.tables[0].length, 1024);
        } else {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "ftable 99:"), 1) << report.output;
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [](const std::string& l) {
                                        return l.starts_with("ftable ") && l != "ftable 99:";
                                    }),
                      cases[i].message ? 1 : 0)
                << report.output;
        }
        if (cases[i].message) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), cases[i].message), lines.end())
                << report.output;
        }
    }
}

}  // namespace
}  // namespace tivarno::testing
