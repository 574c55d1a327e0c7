// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of score passage the main window writes, performed by Csound: each passage is one
// section of a score and plays through its own instrument, so what Csound reports about a
// section or an instrument belongs to one case.
#include <gtest/gtest.h>

#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/program_texts.hpp"

namespace tivarno::testing {
namespace {

constexpr const char* kOperationNames[] = {"eq", "x", "plus"};
constexpr const char* kModeNames[] = {"succession", "chord"};
constexpr const char* kFormNames[] = {"A", "rA", "iA", "irA", "B", "rB", "iB", "irB"};

struct PassageCase {
    std::string name;
    ScoreInputs inputs;
    std::optional<PanPreset> preset;
};

// Cases per .csd: enough to keep csound's start-up cost small, few enough to run side by side.
constexpr std::size_t kCasesPerRun = 24;

// Compiles every case through the program's logic, plays them all and checks each passage's
// section: accepted, seven notes with the fields written, the end the comment gives.
void ExpectEveryPassagePerformedAsWritten(std::vector<PassageCase> cases) {
    struct Prepared {
        const PassageCase* source;
        std::string passage;
    };
    std::vector<std::vector<Prepared>> runs;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (i % kCasesPerRun == 0) runs.emplace_back();
        // The instrument number tells the cases of one run apart.
        cases[i].inputs.instrumentText = std::to_string(runs.back().size() + 1);
        PassageOutcome outcome = CompilePassage(cases[i].inputs, cases[i].preset);
        ASSERT_TRUE(outcome.text) << cases[i].name << ": " << outcome.failure;
        runs.back().push_back({&cases[i], *outcome.text});
    }

    std::vector<std::string> csds;
    const std::string table = ReadFixture("table_two_segments.txt");
    const std::string envelope = ReadFixture("envelope_opening_aa.txt");
    for (const std::vector<Prepared>& run : runs) {
        std::vector<std::string> instruments;
        std::string score = table;
        for (std::size_t k = 0; k < run.size(); ++k) {
            InstrumentPlan plan;
            plan.number = static_cast<int>(k + 1);
            plan.lastPField = PFieldCount(run[k].passage).value_or(0);
            plan.envelope = envelope;
            instruments.push_back(InstrumentText(plan));
            score += "\r\n" + run[k].passage + "\r\ns";
        }
        csds.push_back(CsdText(instruments, score));
    }

    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const CsoundReport& report = reports[r];
        EXPECT_TRUE(report.Accepted()) << report.output;
        EXPECT_TRUE(report.ErrorsIn(0).empty() && report.WarningsIn(0).empty()) << report.output;
        for (std::size_t k = 0; k < runs[r].size(); ++k) {
            SCOPED_TRACE(runs[r][k].source->name);
            EXPECT_TRUE(PerformedAsWritten(report, static_cast<int>(k + 1),
                                           ReadPassage(runs[r][k].passage)))
                << runs[r][k].passage;
        }
    }
}

std::string ModeName(bool chord) {
    return kModeNames[chord ? 1 : 0];
}

TEST(CsoundScorePassage, EveryOperationAndSeriesOfP3ToP6InBothModes) {
    std::vector<PassageCase> cases;
    for (bool chord : {false, true}) {
        for (int field = 0; field <= kP6; ++field) {
            for (int operation = 0; operation < 3; ++operation) {
                // "=" ignores the series group: one case stands for all eight.
                const int forms = operation == 0 ? 1 : kSeriesFormCount;
                for (int form = 0; form < forms; ++form) {
                    PassageCase c;
                    c.name = std::string(kFieldNames[field]) + "_" + kOperationNames[operation] +
                             (operation == 0 ? "" : "_" + std::string(kFormNames[form])) + "_" +
                             ModeName(chord);
                    c.inputs = ScoreInputs::AtStart();
                    c.inputs.chordMode = chord;
                    c.inputs.fields[field].operationOption = operation;
                    c.inputs.fields[field].seriesOption = form;
                    cases.push_back(c);
                }
            }
        }
    }
    ExpectEveryPassagePerformedAsWritten(cases);
}

TEST(CsoundScorePassage, EveryPanPresetInBothModes) {
    constexpr const char* kPresetNames[] = {"LeftToCentre",  "CentreToLeft", "CentreToRight",
                                            "RightToCentre", "LeftToRight",  "RightToLeft",
                                            "Centre"};
    std::vector<PassageCase> cases;
    for (bool chord : {false, true}) {
        for (const PanPresetRow& row : kPanPresets) {
            PassageCase c;
            c.name =
                std::string(kPresetNames[static_cast<int>(row.preset)]) + "_" + ModeName(chord);
            c.inputs = ScoreInputs::AtStart();
            c.inputs.chordMode = chord;
            c.preset = row.preset;
            cases.push_back(c);
        }
    }
    ExpectEveryPassagePerformedAsWritten(cases);
}

TEST(CsoundScorePassage, EveryLastFieldFromP5ToP10InBothModes) {
    // Free fields with values that differ from field to field, on series that run both ways.
    const std::string freeValues[] = {"2", "0.5", "-3", "100"};
    const int freeOperations[] = {1, 2, 1, 2};
    const int freeForms[] = {0, 1, 6, 3};
    std::vector<PassageCase> cases;
    for (bool chord : {false, true}) {
        for (int last = 2; last < kFieldCount; ++last) {
            PassageCase c;
            c.name = "last_" + std::string(kFieldNames[last]) + "_" + ModeName(chord);
            c.inputs = ScoreInputs::AtStart();
            c.inputs.chordMode = chord;
            if (last < kP6) c.inputs.fields[kP6].valueText.clear();
            for (int field = kP7; field <= last; ++field) {
                FieldInputs& free = c.inputs.fields[field];
                free.valueText = freeValues[field - kP7];
                free.operationOption = freeOperations[field - kP7];
                free.seriesOption = freeForms[field - kP7];
            }
            cases.push_back(c);
        }
    }
    ExpectEveryPassagePerformedAsWritten(cases);
}

TEST(CsoundScorePassage, AStartTimeAndAFractionalInstrumentArePerformedWhereWritten) {
    // One passage alone, so that its instrument number can be the fractional one typed.
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.instrumentText = "2.5";
    inputs.startText = "1.25";
    inputs.fields[kP3].operationOption = 1;
    inputs.fields[kP3].seriesOption = static_cast<int>(SeriesForm::rB);
    PassageOutcome outcome = CompilePassage(inputs);
    ASSERT_TRUE(outcome.text) << outcome.failure;
    InstrumentPlan plan;
    plan.number = 2;
    plan.envelope = ReadFixture("envelope_opening_aa.txt");
    CsoundReport report = RunCsound(CsdText(
        {InstrumentText(plan)}, ReadFixture("table_two_segments.txt") + "\r\n" + *outcome.text));
    EXPECT_TRUE(report.Accepted()) << report.output;
    EXPECT_TRUE(PerformedAsWritten(report, 1, ReadPassage(*outcome.text))) << *outcome.text;
}

}  // namespace
}  // namespace tivarno::testing
