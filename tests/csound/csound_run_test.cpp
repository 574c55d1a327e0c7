// SPDX-License-Identifier: GPL-3.0-or-later
// The harness itself on the worked example texts: Csound accepts them, and the harness notices
// when Csound does not, or plays something other than what was written.
#include <gtest/gtest.h>

#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"
#include "tests/csound/passage_check.hpp"

namespace tivarno::testing {
namespace {

// Plays one note of 0.01 seconds on a single-sine table through a default instrument, the least
// that exercises start, compile, performance and parsing.
TEST(CsoundHarness, CsoundIsInstalled) {
    CsoundReport report = RunCsound(
        CsdText({InstrumentText({})}, "f  1  0  1024  10  1\ni1  0  0.01  5000  640  0.5"));
    // Stops here on -1, so a csound that could not be started is reported as a set-up problem and
    // not as a string of failed expectations.
    ASSERT_NE(report.exitStatus, -1)
        << report.output << "\ncsound belongs to the set-up: scripts/setup.sh installs it";
    EXPECT_TRUE(report.Accepted()) << report.output;
    EXPECT_EQ(report.notes.size(), 1u) << report.output;
}

// One worked example: `passage`, `table` and `envelope` are fixture file names, read only when the
// test runs, and `name` labels its failures.
struct Example {
    const char* name;
    const char* passage;
    const char* table;
    const char* envelope;
    EnvelopeUse use;
};

// A .csd holding one table, one passage and one instrument around one envelope line.
std::string ExampleCsd(const std::string& table, const std::string& passage,
                       const std::string& envelope, EnvelopeUse use) {
    InstrumentPlan plan;
    // The instrument reads as many p-fields as the passage gives, because Csound warns when the
    // two counts differ; a passage without a count gives 0.
    plan.lastPField = PFieldCount(passage).value_or(0);
    plan.envelope = envelope;
    plan.use = use;
    // The line break keeps the table's last line and the passage's first note from running into
    // one statement.
    return CsdText({InstrumentText(plan)}, table + "\r\n" + passage);
}

// A row's `use` has to suit the variable its envelope line drives, here Frequency for the glide
// and Amplitude for the others.
const Example kExamples[] = {
    {"succession_at_start_two_segments_linseg", "succession_at_start.txt", "table_two_segments.txt",
     "envelope_opening_aa.txt", EnvelopeUse::Amplitude},
    {"chord_at_start_one_segment_expseg_two_levels", "chord_at_start.txt", "table_one_segment.txt",
     "envelope_expseg_abba.txt", EnvelopeUse::Amplitude},
    {"series_and_preset_irb_table_frequency_glide", "succession_series_and_preset.txt",
     "table_irb_512.txt", "envelope_frequency_ba.txt", EnvelopeUse::Frequency},
    {"succession_with_linseg_staccato", "succession_at_start.txt", "table_two_segments.txt",
     "staccato_opening_a_ra_20.txt", EnvelopeUse::Amplitude},
    {"chord_with_expseg_staccato", "chord_at_start.txt", "table_one_segment.txt",
     "staccato_expseg_b_rb_80.txt", EnvelopeUse::Amplitude},
};

// The texts are built in the order of kExamples and RunCsoundAll keeps that order, so index i
// names the same example in both arrays.
TEST(CsoundHarness, WorkedExamplesAreAcceptedAndPlayedAsWritten) {
    std::vector<std::string> csds;
    for (const Example& example : kExamples)
        csds.push_back(ExampleCsd(ReadFixture(example.table), ReadFixture(example.passage),
                                  ReadFixture(example.envelope), example.use));
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(kExamples[i].name);
        const CsoundReport& report = reports[i];
        EXPECT_TRUE(report.Accepted()) << report.output;
        // Accepted() does not look at warnings, so they are checked on their own.
        EXPECT_TRUE(report.warnings.empty()) << report.output;
        EXPECT_TRUE(PerformedAsWritten(report, 1, ReadPassage(ReadFixture(kExamples[i].passage))))
            << report.output;
    }
}

// The count 7 and the end 5.3 are literals, so they test the parsed report without relying on
// ReadPassage. The passage check is then given altered facts against the same run.
TEST(CsoundHarness, SevenNotesAndTheEndOfTheLastAreCsoundsOwnCount) {
    const std::string passage = ReadFixture("succession_series_and_preset.txt");
    CsoundReport report =
        RunCsound(ExampleCsd(ReadFixture("table_two_segments.txt"), passage,
                             ReadFixture("envelope_opening_aa.txt"), EnvelopeUse::Amplitude));
    ASSERT_EQ(report.notes.size(), 7u) << report.output;
    ASSERT_EQ(report.sectionEnds.size(), 1u) << report.output;
    // A missing end becomes -1, which is 6.3 away from 5.3 and so fails the comparison without an
    // empty optional being read.
    EXPECT_NEAR(report.sectionEnds[0].value_or(-1), 5.3, 1e-9);

    PassageFacts facts = ReadPassage(passage);
    // The unaltered facts must pass first; otherwise the three refusals below could come from some
    // other difference. Each copy below changes one thing only.
    ASSERT_TRUE(PerformedAsWritten(report, 1, facts));

    PassageFacts later = facts;
    later.end = 5.4;
    EXPECT_FALSE(PerformedAsWritten(report, 1, later)) << "a wrong end comment must be noticed";
    PassageFacts shorter = facts;
    shorter.notes.pop_back();
    EXPECT_FALSE(PerformedAsWritten(report, 1, shorter)) << "a lost note must be noticed";
    PassageFacts louder = facts;
    louder.notes[0][3] += 1;
    EXPECT_FALSE(PerformedAsWritten(report, 1, louder)) << "a changed field must be noticed";
}

// An envelope line Csound must refuse, and how the refusal shows in the report; `message` is
// looked for in the first error line.
struct Refusal {
    const char* name;
    std::string envelope;  // in place of the envelope of the opening example
    int exitStatus;        // Csound exits with the number of errors: one per refused note here
    const char* message;   // part of an error line Csound prints
};

TEST(CsoundHarness, RefusalsAreReportedWithCsoundsMessage) {
    // The empty duration is a syntax error, met before any note plays, hence status 1. The expseg
    // lines compile and fail at each note's init, hence 7. An exponential segment can neither
    // reach zero nor change sign: the first line gives 0 for any p4, the second about -238 for a
    // p4 of 5000, between positive ends of 0.001.
    const Refusal refusals[] = {
        {"parser_refuses_an_empty_duration", ReadFixture("staccato_before_any_choice.txt"), 1,
         "error: syntax error, unexpected ')'"},
        {"expseg_refuses_a_zero_breakpoint",
         "kamp1  expseg  0.001,(p3/2), (0*(p4/21)), (p3/2),0.001", 7, "ival2 is zero"},
        {"expseg_refuses_a_change_of_sign",
         "kamp1  expseg  0.001,(p3/2), (-1*(p4/21)), (p3/2),0.001", 7, "ival2 sign conflict"},
    };
    std::vector<std::string> csds;
    const std::string passage = ReadFixture("succession_at_start.txt");
    for (const Refusal& refusal : refusals)
        csds.push_back(ExampleCsd(ReadFixture("table_two_segments.txt"), passage, refusal.envelope,
                                  EnvelopeUse::Amplitude));
    std::vector<CsoundReport> reports = RunCsoundAll(csds);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(refusals[i].name);
        const CsoundReport& report = reports[i];
        EXPECT_FALSE(report.Accepted());
        EXPECT_EQ(report.exitStatus, refusals[i].exitStatus) << report.output;
        // Guards the front() below, which is undefined on an empty vector.
        ASSERT_FALSE(report.errors.empty()) << report.output;
        EXPECT_NE(report.errors.front().text.find(refusals[i].message), std::string::npos)
            << report.errors.front().text;
    }
}

TEST(CsoundHarness, AMismatchOfPFieldsIsAWarningThePassageCheckRefuses) {
    InstrumentPlan plan;  // reads p1 .. p6
    std::string fiveFields;
    for (std::string line : {"i1  0  0.1  5000  640", "i1  0.1  0.1  5000  640"})
        fiveFields += line + "\r\n";
    // The second note starts at 0.1 and lasts 0.1, so the end stated here agrees with the notes,
    // and the missing sixth field is the intended mismatch.
    fiveFields += ";l'ultimo suono temina a 0.2 secondi.";
    CsoundReport report = RunCsound(CsdText(
        {InstrumentText(plan)}, ReadFixture("table_two_segments.txt") + "\r\n" + fiveFields));
    // A p-field mismatch leaves the run accepted, so a test relying on Accepted() alone would not
    // notice it; the passage check must.
    EXPECT_TRUE(report.Accepted()) << report.output;
    ASSERT_EQ(report.WarningsOf(1).size(), 2u) << report.output;
    EXPECT_EQ(report.WarningsOf(1)[0], "WARNING: instr 1 uses 6 p-fields but is given 5");
    EXPECT_FALSE(PerformedAsWritten(report, 1, ReadPassage(fiveFields)));
}

TEST(CsoundHarness, ARunWithoutTheClosingCountIsNotAccepted) {
    // A section that played normally, but with neither "end of score." nor a closing count: exit
    // status 0 and the absence of error lines are not enough.
    const std::string cut =
        "SECTION 1:\nB  0.000 ..  0.100 T  0.100 TT  0.100 M:   2375.2   2375.2\n";
    EXPECT_FALSE(ParseCsoundOutput(0, cut).Accepted());
    EXPECT_FALSE(ParseCsoundOutput(0, cut + "0 errors in performance\n").Accepted())
        << "the count only counts after \"end of score.\"";
    // With both closing lines in order the same text is accepted, and only with exit status 0, as
    // the last two expectations show.
    const std::string whole =
        cut + "end of score.\t\t   overall amps:   2375.2   2375.2\n" + "0 errors in performance\n";
    EXPECT_TRUE(ParseCsoundOutput(0, whole).Accepted());
    EXPECT_FALSE(ParseCsoundOutput(1, whole).Accepted());
}

// Section 1 has two B lines and the later one counts, so its end is 115.7 and not 94.6, although
// no blank precedes the number. In section 2 the end is the T value 1.0, not the running total TT
// of 116.7.
TEST(CsoundHarness, SectionEndsAreReadAlsoWhereCsoundsColumnsRunTogether) {
    // From 100 seconds on the times fill their columns and the blanks before them vanish.
    CsoundReport report =
        ParseCsoundOutput(0,
                          "SECTION 1:\n"
                          "B 74.500 .. 94.600 T 94.600 TT 94.600 M:   5000.0   5000.0\n"
                          "B 94.600 ..115.700 T115.700 TT115.700 M:   5000.0   5000.0\n"
                          "end of section 1\t sect peak amps:   5000.0   5000.0\n"
                          "SECTION 2:\n"
                          "B  0.000 ..  1.000 T  1.000 TT116.700 M:   5000.0   5000.0\n");
    ASSERT_EQ(report.sectionEnds.size(), 2u);
    EXPECT_EQ(report.sectionEnds[0], 115.7);
    EXPECT_EQ(report.sectionEnds[1], 1.0);
    // Section 2 prints no peak line but still has its entry, left empty, so both vectors can be
    // indexed by section number minus 1.
    ASSERT_EQ(report.sectionPeaks.size(), 2u);
    EXPECT_EQ(report.sectionPeaks[0], 5000.0);
    EXPECT_EQ(report.sectionPeaks[1], std::nullopt);
}

// Input without any .csd structure must surface as a failed run; the exact status is left open,
// and only 0 is ruled out.
TEST(CsoundHarness, ATextThatIsNoCsdIsNotAccepted) {
    CsoundReport report = RunCsound("not a csd");
    EXPECT_FALSE(report.Accepted());
    EXPECT_NE(report.exitStatus, 0);
}

}  // namespace
}  // namespace tivarno::testing
