// SPDX-License-Identifier: GPL-3.0-or-later
// Every envelope line the envelope designer writes, run by Csound inside an instrument that uses
// it: each line has its own instrument and its note its own score section.
#include <algorithm>

#include <gtest/gtest.h>

#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_design.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/program_texts.hpp"

namespace tivarno::testing {
namespace {

constexpr const char* kOpcodeNames[] = {"linseg", "expseg"};
constexpr const char* kTargetNames[] = {"amplitude", "frequency"};
constexpr const char* kOperationNames[] = {"multiply", "add"};

constexpr EnvelopeOpcode kOpcodes[] = {EnvelopeOpcode::Linear, EnvelopeOpcode::Exponential};
constexpr EnvelopeTarget kTargets[] = {EnvelopeTarget::Amplitude, EnvelopeTarget::Frequency};
constexpr EnvelopeOperation kOperations[] = {EnvelopeOperation::Multiply, EnvelopeOperation::Add};

EnvelopeUse UseFor(EnvelopeTarget target) {
    return target == EnvelopeTarget::Amplitude ? EnvelopeUse::Amplitude : EnvelopeUse::Frequency;
}

// The note every line is played in: p3, p4, p5 and p6.
constexpr const char* kNoteFields = "  0  0.5  5000  640  0.5";
constexpr double kAmplitude = 5000;
constexpr double kPan = 0.5;

struct LineCase {
    std::string name;
    std::string text;
    EnvelopeUse use;
    // The loudest sample the note can reach on either channel: the envelope's peak (or p4 when
    // the envelope drives the frequency) times the table's peak 1 and the pan.
    double peak;
};

// The amplitude at the top of a line of `levels` levels with K1 1: the top stage value 21 or
// 42 times p4/21 or p4/42, or that value plus p4/21 or p4/42.
double TopAmplitude(int levels, EnvelopeOperation operation) {
    const double top = 21.0 * levels;
    return operation == EnvelopeOperation::Multiply ? top * (kAmplitude / top)
                                                    : top + kAmplitude / top;
}

constexpr std::size_t kCasesPerRun = 40;

// Plays every line in one note of its own section and expects each section free of errors and
// warnings, its note performed, and the peak Csound measured in it within 10% below the line's
// top (the oscillator seldom samples its table's peak at the envelope's top).
void ExpectEveryLineAccepted(const std::vector<LineCase>& cases) {
    std::vector<std::string> csds;
    const std::string table = ReadFixture("table_two_segments.txt");
    for (std::size_t first = 0; first < cases.size(); first += kCasesPerRun) {
        std::vector<std::string> instruments;
        std::string score = table;
        for (std::size_t i = first; i < std::min(cases.size(), first + kCasesPerRun); ++i) {
            InstrumentPlan plan;
            plan.number = static_cast<int>(i - first + 1);
            plan.envelope = cases[i].text;
            plan.use = cases[i].use;
            instruments.push_back(InstrumentText(plan));
            score += "\r\ni" + std::to_string(plan.number) + kNoteFields + "\r\ns";
        }
        csds.push_back(CsdText(instruments, score));
    }
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t r = 0; r < reports.size(); ++r) {
        const CsoundReport& report = reports[r];
        EXPECT_TRUE(report.Accepted()) << report.output;
        EXPECT_TRUE(report.ErrorsIn(0).empty() && report.WarningsIn(0).empty()) << report.output;
        for (std::size_t i = r * kCasesPerRun; i < std::min(cases.size(), (r + 1) * kCasesPerRun);
             ++i) {
            const int section = static_cast<int>(i - r * kCasesPerRun + 1);
            SCOPED_TRACE(cases[i].name);
            EXPECT_TRUE(report.ErrorsIn(section).empty()) << cases[i].text;
            EXPECT_TRUE(report.WarningsIn(section).empty()) << cases[i].text;
            EXPECT_EQ(std::count_if(report.notes.begin(), report.notes.end(),
                                    [&](const PerformedNote& n) { return n.section == section; }),
                      1)
                << cases[i].text;
            const std::size_t index = static_cast<std::size_t>(section - 1);
            ASSERT_LT(index, report.sectionPeaks.size()) << report.output;
            const double peak = report.sectionPeaks[index].value_or(-1);
            EXPECT_LE(peak, cases[i].peak * 1.001) << cases[i].text;
            EXPECT_GE(peak, cases[i].peak * 0.9) << cases[i].text;
        }
    }
}

std::string ChoicesName(const EnvelopeChoices& choices) {
    return std::string(kOpcodeNames[static_cast<int>(choices.opcode)]) + "_" +
           kTargetNames[static_cast<int>(choices.target)] + "_" +
           kOperationNames[static_cast<int>(choices.operation)];
}

TEST(CsoundEnvelopeLine, EveryPatternWithBothOpcodesTargetsAndOperations) {
    std::vector<const EnvelopePattern*> patterns;
    for (const EnvelopePattern& pattern : kOneLevelPatterns) patterns.push_back(&pattern);
    for (const EnvelopePattern& pattern : kTwoLevelPatterns) patterns.push_back(&pattern);
    std::vector<LineCase> cases;
    for (const EnvelopePattern* pattern : patterns) {
        for (EnvelopeOpcode opcode : kOpcodes) {
            for (EnvelopeTarget target : kTargets) {
                for (EnvelopeOperation operation : kOperations) {
                    EnvelopeChoices choices;
                    choices.opcode = opcode;
                    choices.target = target;
                    choices.operation = operation;
                    const std::string name =
                        std::string(pattern->name) + "_" + ChoicesName(choices);
                    std::optional<std::string> text =
                        CompileEnvelopeLine(pattern->levelCount, pattern, choices);
                    ASSERT_TRUE(text) << name;
                    const double top = target == EnvelopeTarget::Amplitude
                                           ? TopAmplitude(pattern->levelCount, operation)
                                           : kAmplitude;
                    cases.push_back({name, *text, UseFor(target), top * kPan});
                }
            }
        }
    }
    ExpectEveryLineAccepted(cases);
}

TEST(CsoundEnvelopeLine, EveryStaccatoChoiceWithBothOpcodesAndOperations) {
    std::vector<LineCase> cases;
    for (std::size_t attack = 0; attack < kAttackEntries.size(); ++attack) {
        for (std::size_t decay = 0; decay < kDecayEntries.size(); ++decay) {
            for (std::size_t pause = 0; pause < kPauseEntries.size(); ++pause) {
                for (EnvelopeOpcode opcode : kOpcodes) {
                    for (EnvelopeOperation operation : kOperations) {
                        EnvelopeChoices choices;
                        choices.opcode = opcode;
                        choices.operation = operation;
                        const std::string name = std::string(kAttackEntries[attack].entry) + "_" +
                                                 std::string(kDecayEntries[decay].entry) + "_" +
                                                 std::string(kPauseEntries[pause].entry) + "_" +
                                                 ChoicesName(choices);
                        std::optional<std::string> text =
                            CompileStaccatoLine(static_cast<int>(attack), static_cast<int>(decay),
                                                static_cast<int>(pause), choices);
                        ASSERT_TRUE(text) << name;
                        cases.push_back({name, *text, EnvelopeUse::Amplitude,
                                         TopAmplitude(1, operation) * kPan});
                    }
                }
            }
        }
    }
    ExpectEveryLineAccepted(cases);
}

}  // namespace
}  // namespace tivarno::testing
