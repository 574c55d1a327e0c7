// SPDX-License-Identifier: GPL-3.0-or-later
// Texts the program writes on purpose although Csound refuses them or warns about them: each
// case records what Csound says, so that the behaviour is on record rather than hidden.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "envelope/envelope_pattern.hpp"
#include "envelope/staccato_design.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"
#include "tests/csound/program_texts.hpp"

namespace tivarno::testing {
namespace {

EnvelopeChoices Choices(EnvelopeOpcode opcode, EnvelopeTarget target, EnvelopeOperation operation,
                        const char* k1 = "1") {
    EnvelopeChoices choices;
    choices.opcode = opcode;
    choices.target = target;
    choices.operation = operation;
    choices.k1Text = k1;
    return choices;
}

constexpr auto kLin = EnvelopeOpcode::Linear;
constexpr auto kExp = EnvelopeOpcode::Exponential;
constexpr auto kAmp = EnvelopeTarget::Amplitude;
constexpr auto kFrq = EnvelopeTarget::Frequency;
constexpr auto kMul = EnvelopeOperation::Multiply;
constexpr auto kAdd = EnvelopeOperation::Add;

// One-level pattern AA chosen, then level 2 without a new pattern (the design is the same
// whichever of the two options comes first).
std::optional<std::string> AaThenTwoLevels(EnvelopeChoices choices) {
    return CompileEnvelopeLine(2, &kOneLevelPatterns[0], choices);
}

struct EnvelopeRecord {
    const char* name;
    std::function<std::optional<std::string>()> compile;
    EnvelopeUse use;
    // Csound's first error line about the line, or "" when it performs the note; and its first
    // warning line, or "" when it gives none. The wrapper puts the statement on line 9.
    const char* error;
    const char* warning;
};

constexpr const char* kSyntaxError = "error: syntax error, unexpected ')'  (token \")\")";

TEST(CsoundRefusedText, EnvelopeLinesCsoundRefusesOrWarnsAbout) {
    const EnvelopeRecord records[] = {
        // A level but no pattern: every duration after the first is p3/0 and every value 0.
        {"linseg_level_but_no_pattern",
         [] { return CompileEnvelopeLine(1, nullptr, Choices(kLin, kAmp, kMul)); },
         EnvelopeUse::Amplitude, "", "WARNING: Division by zero"},
        {"expseg_level_but_no_pattern",
         [] { return CompileEnvelopeLine(1, nullptr, Choices(kExp, kAmp, kMul)); },
         EnvelopeUse::Amplitude, "INIT ERROR in instr 1 (opcode expseg) line 9: ival2 is zero",
         "WARNING: Division by zero"},
        // A one-level pattern read with two levels: its missing stages are 0.
        {"linseg_aa_then_two_levels", [] { return AaThenTwoLevels(Choices(kLin, kAmp, kMul)); },
         EnvelopeUse::Amplitude, "", ""},
        {"expseg_aa_then_two_levels", [] { return AaThenTwoLevels(Choices(kExp, kAmp, kMul)); },
         EnvelopeUse::Amplitude, "INIT ERROR in instr 1 (opcode expseg) line 9: ival15 is zero",
         ""},
        {"expseg_abba_then_one_level",
         [] { return CompileEnvelopeLine(1, &kTwoLevelPatterns[6], Choices(kExp, kAmp, kMul)); },
         EnvelopeUse::Amplitude, "", ""},
        // Adding a negative K1 to the frequency glides down, through zero when K1 is large.
        {"expseg_frequency_glide_down",
         [] {
             return CompileEnvelopeLine(1, &kOneLevelPatterns[0], Choices(kExp, kFrq, kAdd, "-5"));
         },
         EnvelopeUse::Frequency, "", ""},
        {"expseg_frequency_glide_below_zero",
         [] {
             return CompileEnvelopeLine(1, &kOneLevelPatterns[0],
                                        Choices(kExp, kFrq, kAdd, "-100"));
         },
         EnvelopeUse::Frequency,
         "INIT ERROR in instr 1 (opcode expseg) line 9: ival6 sign conflict", ""},
        {"expseg_frequency_k1_zero",
         [] {
             return CompileEnvelopeLine(1, &kOneLevelPatterns[0], Choices(kExp, kFrq, kAdd, "0"));
         },
         EnvelopeUse::Frequency, "", ""},
        // The staccato section before any list choice writes empty durations "(p3*)".
        {"linseg_staccato_before_any_choice",
         [] {
             return CompileStaccatoLine(std::nullopt, std::nullopt, std::nullopt,
                                        Choices(kLin, kAmp, kMul));
         },
         EnvelopeUse::Amplitude, kSyntaxError, ""},
        {"expseg_staccato_before_any_choice",
         [] {
             return CompileStaccatoLine(std::nullopt, std::nullopt, std::nullopt,
                                        Choices(kExp, kAmp, kMul));
         },
         EnvelopeUse::Amplitude, kSyntaxError, ""},
        // The staccato section does not check K1.
        {"linseg_staccato_k1_negative",
         [] { return CompileStaccatoLine(0, 0, 0, Choices(kLin, kAmp, kMul, "-1")); },
         EnvelopeUse::Amplitude, "", ""},
        {"expseg_staccato_k1_negative",
         [] { return CompileStaccatoLine(0, 0, 0, Choices(kExp, kAmp, kMul, "-1")); },
         EnvelopeUse::Amplitude,
         "INIT ERROR in instr 1 (opcode expseg) line 9: ival2 sign conflict", ""},
        {"expseg_staccato_k1_zero",
         [] { return CompileStaccatoLine(0, 0, 0, Choices(kExp, kAmp, kMul, "0")); },
         EnvelopeUse::Amplitude, "INIT ERROR in instr 1 (opcode expseg) line 9: ival2 is zero", ""},
    };
    std::vector<std::string> csds;
    std::vector<std::string> texts;
    const std::string table = ReadFixture("table_two_segments.txt");
    for (const EnvelopeRecord& record : records) {
        std::optional<std::string> text = record.compile();
        ASSERT_TRUE(text) << record.name;
        texts.push_back(*text);
        InstrumentPlan plan;
        plan.envelope = *text;
        plan.use = record.use;
        csds.push_back(CsdText({InstrumentText(plan)}, table + "\r\ni1  0  0.5  5000  640  0.5"));
    }
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(records[i].name);
        const CsoundReport& report = reports[i];
        const std::string error = report.errors.empty() ? "" : report.errors.front().text;
        const std::string warning = report.warnings.empty() ? "" : report.warnings.front().text;
        EXPECT_EQ(error, records[i].error) << texts[i];
        EXPECT_EQ(warning, records[i].warning) << texts[i];
        const bool refused = *records[i].error != '\0';
        EXPECT_EQ(report.Accepted(), !refused) << report.output;
        // Refused at init the note is deleted; refused by the parser nothing is played.
        EXPECT_EQ(report.notes.size(), refused ? 0u : 1u) << report.output;
    }
}

TEST(CsoundRefusedText, StaccatoWithAListLeftUnchosen) {
    // Every combination in which at least one list has no choice, with both opcodes. An
    // unchosen pause leaves the durations empty; an unchosen series writes zeros, which expseg
    // refuses at the first of them (the attack's first value is ival2, the decay's ival9).
    struct Row {
        std::string name;
        std::string text;
        std::string error;
    };
    auto entry = [](std::optional<int> position, auto& entries) {
        return position ? std::string(entries[static_cast<std::size_t>(*position)].entry)
                        : std::string("none");
    };
    std::vector<Row> rows;
    for (std::optional<int> attack :
         {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
        for (std::optional<int> decay :
             {std::optional<int>(), std::optional<int>(0), std::optional<int>(1)}) {
            for (std::optional<int> pause : {std::optional<int>(), std::optional<int>(0),
                                             std::optional<int>(1), std::optional<int>(2)}) {
                if (attack && decay && pause) continue;
                for (EnvelopeOpcode opcode : {kLin, kExp}) {
                    Row row;
                    row.name = entry(attack, kAttackEntries) + "_" + entry(decay, kDecayEntries) +
                               "_" + entry(pause, kPauseEntries) +
                               (opcode == kLin ? "_linseg" : "_expseg");
                    std::optional<std::string> text =
                        CompileStaccatoLine(attack, decay, pause, Choices(opcode, kAmp, kMul));
                    ASSERT_TRUE(text) << row.name;
                    row.text = *text;
                    if (!pause)
                        row.error = kSyntaxError;
                    else if (opcode == kExp && !attack)
                        row.error = "INIT ERROR in instr 1 (opcode expseg) line 9: ival2 is zero";
                    else if (opcode == kExp)
                        row.error = "INIT ERROR in instr 1 (opcode expseg) line 9: ival9 is zero";
                    rows.push_back(row);
                }
            }
        }
    }
    std::vector<std::string> csds;
    const std::string table = ReadFixture("table_two_segments.txt");
    for (const Row& row : rows) {
        InstrumentPlan plan;
        plan.envelope = row.text;
        csds.push_back(CsdText({InstrumentText(plan)}, table + "\r\ni1  0  0.5  5000  640  0.5"));
    }
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const CsoundReport& report = reports[i];
        EXPECT_EQ(report.errors.empty() ? "" : report.errors.front().text, rows[i].error)
            << rows[i].text;
        EXPECT_TRUE(report.warnings.empty()) << report.output;
        EXPECT_EQ(report.Accepted(), rows[i].error.empty()) << report.output;
        EXPECT_EQ(report.notes.size(), rows[i].error.empty() ? 1u : 0u) << report.output;
    }
}

// A passage with values the program writes as they come, and what Csound makes of it.
struct UnusualPassage {
    const char* name;
    // Value boxes typed, as (field index, text); P3 is 0.
    std::vector<std::pair<int, const char*>> boxes;
    const char* start;  // TbAtk
    bool chord;
    // Csound's first error line, or "" when it accepts the passage.
    const char* error;
    int performed;  // notes Csound performs
    // Whether Csound reports the time its last note ends: a passage that ends within Csound's
    // first control period (or at once) prints none.
    bool timed;
};

TEST(CsoundRefusedText, UnusualPassageValuesAsCsoundTakesThem) {
    constexpr const char* kNoTableYet =
        "INIT ERROR in instr 1 (opcode oscili.a) line 8: Invalid ftable no. 1.000000";
    const UnusualPassage passages[] = {
        {"amplitude_in_exponent_form", {{1, "1E+15"}}, "0", false, "", 7, true},
        {"negative_amplitude_and_frequency", {{1, "-5000"}, {2, "-640"}}, "0", false, "", 7, true},
        // 5E-05 seconds each: played, but over before Csound's first report of the time.
        {"durations_in_exponent_form", {{0, "5E-05"}}, "0", false, "", 7, false},
        // p3 0: init-time only notes.
        {"zero_durations", {{0, "0"}}, "0", true, "", 7, false},
        // Negative p3 is Csound's held note: it lasts until the score ends, here at once.
        {"negative_durations_chord", {{0, "-0.1"}}, "0", true, "", 7, false},
        // Starts below 0 are performed at 0, before the f statement of time 0 has made the
        // table: every note but the first (at 0) is refused.
        {"negative_durations_succession", {{0, "-0.1"}}, "0", false, kNoTableYet, 1, false},
        {"negative_start", {}, "-1", false, kNoTableYet, 0, false},
    };
    std::vector<std::string> csds;
    std::vector<std::string> texts;
    for (const UnusualPassage& p : passages) {
        ScoreInputs inputs = ScoreInputs::AtStart();
        for (auto [field, text] : p.boxes)
            inputs.fields[static_cast<std::size_t>(field)].valueText = text;
        inputs.startText = p.start;
        inputs.chordMode = p.chord;
        PassageOutcome outcome = CompilePassage(inputs);
        ASSERT_TRUE(outcome.text) << p.name << ": " << outcome.failure;
        for (auto [field, text] : p.boxes)
            EXPECT_NE(outcome.text->find("  " + std::string(text) + "  "), std::string::npos)
                << p.name << " writes the typed value as it stands:\n"
                << *outcome.text;
        texts.push_back(*outcome.text);
        csds.push_back(CsdText({InstrumentText({})},
                               ReadFixture("table_two_segments.txt") + "\r\n" + *outcome.text));
    }
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(passages[i].name);
        const CsoundReport& report = reports[i];
        const UnusualPassage& p = passages[i];
        const PassageFacts facts = ReadPassage(texts[i]);
        EXPECT_EQ(report.errors.empty() ? "" : report.errors.front().text, std::string(p.error))
            << texts[i];
        EXPECT_EQ(report.Accepted(), *p.error == '\0') << report.output;
        EXPECT_TRUE(report.warnings.empty()) << report.output;
        EXPECT_EQ(report.notes.size(), static_cast<std::size_t>(p.performed)) << report.output;
        if (p.performed == 7) {
            EXPECT_TRUE(NotesAsWritten(report, 1, facts)) << report.output;
        }
        if (p.timed) {
            EXPECT_TRUE(PerformedAsWritten(report, 1, facts)) << report.output;
        } else {
            const bool noTime = report.sectionEnds.empty() || !report.sectionEnds[0];
            EXPECT_TRUE(noTime) << report.output;
        }
    }
}

TEST(CsoundRefusedText, AFreeFieldNeverAssignedLeavesSixNotesShortOfAField) {
    // P7 typed but set to x with no series: its values stay unassigned, so notes 1 to 6 end
    // before P7 while the comments, and note 7 with its single-precision 0, name P7.
    ScoreInputs inputs = ScoreInputs::AtStart();
    inputs.fields[kP7].valueText = "2";
    inputs.fields[kP7].operationOption = 1;
    inputs.fields[kP7].seriesOption = std::nullopt;
    PassageOutcome outcome = CompilePassage(inputs);
    ASSERT_TRUE(outcome.text) << outcome.failure;
    ASSERT_NE(outcome.text->find("; P7 = 2, Operatore ->  [X] , Fat = 1, Serie Null o error"),
              std::string::npos)
        << *outcome.text;
    InstrumentPlan plan;
    plan.lastPField = 7;
    CsoundReport report = RunCsound(CsdText(
        {InstrumentText(plan)}, ReadFixture("table_two_segments.txt") + "\r\n" + *outcome.text));
    EXPECT_TRUE(report.Accepted()) << report.output;
    EXPECT_EQ(report.WarningsOf(1),
              std::vector<std::string>(6, "WARNING: instr 1 uses 7 p-fields but is given 6"))
        << report.output;
    // Csound fills the missing field with 0, and still plays all seven notes to the end.
    EXPECT_EQ(report.notes.size(), 7u);
    for (const PerformedNote& note : report.notes) EXPECT_EQ(note.fields.at(6), 0.0);
    ASSERT_EQ(report.sectionEnds.size(), 1u);
    EXPECT_EQ(report.sectionEnds[0], ReadPassage(*outcome.text).end);
}

}  // namespace
}  // namespace tivarno::testing
