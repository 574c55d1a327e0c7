// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/envelope_preview.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/preview/csound_folder_run.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The curve of a line that must be drawn; an empty curve, and a failure, otherwise.
EnvelopeCurve Curve(const Preview<EnvelopeCurve>& preview) {
    const EnvelopeCurve* curve = std::get_if<EnvelopeCurve>(&preview);
    EXPECT_NE(curve, nullptr) << (std::holds_alternative<Refusal>(preview)
                                      ? std::get<Refusal>(preview).message
                                      : "empty");
    return curve != nullptr ? *curve : EnvelopeCurve{};
}

constexpr const char* kOneLevelAA =
    ";Serie AA, k1 = 1, Oper. <X>, Inviluppo lineare\r\n"
    "kamp1  linseg  0,(p3/14), (1*(p4/21)), (p3/14), (2*(p4/21)), (p3/14), (3*(p4/21)), (p3/14), "
    "(5*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (13*(p4/21)), (p3/14), (21*(p4/21)), (p3/14), "
    "(13*(p4/21)), (p3/14), (8*(p4/21)), (p3/14), (5*(p4/21)), (p3/14), (3*(p4/21)), (p3/14), "
    "(2*(p4/21)), (p3/14), (1*(p4/21)), (p3/14),0";

TEST(EnvelopePreview, OneLevelLineOverTheNote) {
    // At 100 periods a second each fourteenth of the note is 7 periods (7.14 rounded), so the
    // line ends two periods early and holds its last value.
    const EnvelopeCurve curve = Curve(PreviewEnvelope(kOneLevelAA, 100));
    EXPECT_EQ(curve.opcode, CurveOpcode::Linseg);
    ASSERT_EQ(curve.values.size(), 100u);
    EXPECT_EQ(curve.values[0], 0);
    EXPECT_DOUBLE_EQ(curve.values[7], 1.0 / 21);
    EXPECT_DOUBLE_EQ(curve.values[6 * 7 + 7], 1);  // the peak p4 after seven segments
    EXPECT_EQ(curve.values[98], 0);
    EXPECT_EQ(curve.values[99], 0);
    EXPECT_DOUBLE_EQ(curve.lineDuration, 1);
}

TEST(EnvelopePreview, StaccatoDurationsRunPastTheNote) {
    const EnvelopeCurve curve = Curve(PreviewEnvelope(
        "kamp1  linseg  0, (p3*0.057), (1*(p4/21)), (p3*0.057), (2*(p4/21)), (p3*0.057), "
        "(3*(p4/21)), (p3*0.057), (5*(p4/21)), (p3*0.057), (8*(p4/21)), (p3*0.057), "
        "(13*(p4/21)), (p3*0.057), (21*(p4/21)), (p3*0.057), (13*(p4/21)), (p3*0.066), "
        "(8*(p4/21)), (p3*0.066), (5*(p4/21)), (p3*0.066), (3*(p4/21)), (p3*0.066), "
        "(2*(p4/21)), (p3*0.066), (1*(p4/21)), (p3*0.066), 0, (p3/5),0"));
    EXPECT_NEAR(curve.lineDuration, 1.052, 1e-12);
    EXPECT_EQ(curve.values.size(), 4410u);
    EXPECT_EQ(curve.values.back(), 0);
}

TEST(EnvelopePreview, ExpsegCarriesOnPastItsLastValue) {
    // Csound's last expseg segment never ends: after 0.5 s it keeps falling below 0.001.
    const EnvelopeCurve curve = Curve(PreviewEnvelope("k1 expseg 1, 0.25, 2, 0.25, 0.001", 100));
    EXPECT_EQ(curve.opcode, CurveOpcode::Expseg);
    EXPECT_EQ(curve.values[25], 2);
    EXPECT_LT(curve.values[99], 0.001 * 0.5);
}

TEST(EnvelopePreview, ANoteTooLongForThePictureIsRefusedNotAllocated) {
    // The main window's Dur. as typed: 1E300 seconds would be some 4E303 control periods.
    for (const double p3 : {1e300, 601.0}) {
        const Preview<EnvelopeCurve> preview = PreviewEnvelope(
            "kamp1  linseg  0, p3, 1", kPreviewControlRate, NoteFields{{1, 0, p3, 1, 440}});
        ASSERT_TRUE(std::holds_alternative<Refusal>(preview)) << p3;
        EXPECT_EQ(std::get<Refusal>(preview).message.rfind(
                      "La nota dura troppo per l'anteprima: p3 = ", 0),
                  0u);
    }
    EXPECT_TRUE(std::holds_alternative<EnvelopeCurve>(PreviewEnvelope(
        "kamp1  linseg  0, p3, 1", kPreviewControlRate, NoteFields{{1, 0, 600, 1, 440}})));
}

struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

class EnvelopeRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EnvelopeRefusals, SayWhyInItalian) {
    const Preview<EnvelopeCurve> preview = PreviewEnvelope(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<Refusal>(preview));
    EXPECT_EQ(std::get<Refusal>(preview).message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EnvelopeRefusals,
    ::testing::Values(
        // A level chosen but no pattern: the first duration divides by the segment count 0.
        RefusalCase{"LevelWithoutPattern",
                    ";Serie , k1 = 1, Oper. <X>, Inviluppo lineare\r\n"
                    "kamp1  linseg  0,(p3/0), (0*(p4/21)), (p3/14), (0*(p4/21)), (p3/14),0",
                    "Csound: divisione per zero in «(p3/0)», inviluppo non disegnato."},
        // The staccato section compiled before any list choice.
        RefusalCase{"StaccatoWithoutChoices",
                    "kamp1  linseg  0, (p3*), (0*(p4/21)), (p3*), (0*(p4/21)), (p3*), 0, "
                    "(p3/0),0",
                    "Csound non può leggere «(p3*)»: l'espressione è incompleta."},
        // Pattern AA and then two levels: the stages never filled hold 0.
        RefusalCase{"ExpsegThroughZero",
                    "kamp1  expseg  0.001,(p3/14), (1*(p4/42)), (p3/27), (21*(p4/42)), (p3/27), "
                    "(0*(p4/42)), (p3/27),0.001",
                    "Csound rifiuterà questo expseg: sulla nota 1 «(0*(p4/42))» vale 0, ma expseg "
                    "non accetta valori 0 né cambi di segno (p3 = 1, p4 = 1, p5 = 440)."},
        // K1 -50 added to the frequency: 440 - 50 × 21 is below zero.
        RefusalCase{"ExpsegChangesSign",
                    "kfreq1  expseg  p5,(p3/14), (-50+p5), (p3/14), (-1050+p5), (p3/14),p5",
                    "Csound rifiuterà questo expseg: sulla nota 1 da «(-50+p5)» (390) a "
                    "«(-1050+p5)» (-610) il segno cambia, ma expseg non accetta valori 0 né cambi "
                    "di segno (p3 = 1, p4 = 1, p5 = 440)."},
        RefusalCase{"Message", "Non si possono avere in CSound valori di ampiezza negativi!",
                    "Il testo non contiene una riga linseg o expseg."},
        RefusalCase{"ValueMissingAfterTheLastDuration", "kamp1  linseg  0,(p3/2), 1, (p3/2)",
                    "Csound rifiuta la riga: dopo l'ultima durata manca il valore."},
        RefusalCase{"FirstDurationNotPositive", "kamp1  linseg  0,(p3-1), 1, (p3/2),0",
                    "Csound non avvia l'inviluppo: la prima durata «(p3-1)» non è positiva."}),
    RowName{});

// What Csound itself does with the lines the preview refuses: it cannot compile the incomplete
// expression, stops the note at the expseg values, and warns of the division by zero.
struct CsoundReaction {
    const char* name;
    const char* line;
    bool compiles;
    const char* logged;
};

class RefusalsAgainstCsound : public ::testing::TestWithParam<CsoundReaction> {};

TEST_P(RefusalsAgainstCsound, CsoundReactsAsTheMessageSays) {
    ASSERT_TRUE(testing::CsoundAvailable())
        << "csound is not installed: the set-up script installs it";
    const CsoundReaction& reaction = GetParam();
    ASSERT_TRUE(std::holds_alternative<Refusal>(PreviewEnvelope(reaction.line)));
    testing::TempFolder folder;
    const std::string csd =
        "<CsoundSynthesizer>\n<CsInstruments>\nsr = 44100\nksmps = 10\nnchnls = 1\n"
        "instr 1\n" +
        std::string(reaction.line) +
        "\nendin\n</CsInstruments>\n<CsScore>\ni1 0 1 1 440\n</CsScore>\n"
        "</CsoundSynthesizer>\n";
    const bool ran = testing::RunCsoundIn(folder, csd);
    const std::string log = testing::CsoundLog(folder);
    if (!reaction.compiles) {
        EXPECT_FALSE(ran) << log;
    }
    EXPECT_NE(log.find(reaction.logged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusalsAgainstCsound,
    ::testing::Values(
        CsoundReaction{"IncompleteExpression",
                       "kamp1  linseg  0, (p3*), (1*(p4/21)), (p3*), 0, (p3/5),0", false,
                       "cannot compile orchestra"},
        CsoundReaction{"DivisionByZero", "kamp1  linseg  0,(p3/0), (0*(p4/21)), (p3/14),0", true,
                       "Division by zero"},
        CsoundReaction{"ExpsegThroughZero",
                       "kamp1  expseg  0.001,(p3/14), (1*(p4/42)), (p3/27), (0*(p4/42)), "
                       "(p3/27),0.001",
                       true, "ival3 is zero"},
        CsoundReaction{"ExpsegChangesSign",
                       "kfreq1  expseg  p5,(p3/14), (-50+p5), (p3/14), (-1050+p5), (p3/14),p5",
                       true, "ival3 sign conflict"}),
    RowName{});

// The notes a listening plays, checked in turn: the first on which Csound refuses the expseg
// line is named, the others pass.
struct NotesCase {
    const char* name;
    const char* line;
    std::vector<NoteFields> notes;
    // The refused note's index and the message, or none.
    std::optional<std::size_t> note;
    const char* message;
};

class ExpsegOnNotes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(ExpsegOnNotes, NamesTheFirstNoteCsoundRefuses) {
    const NotesCase& c = GetParam();
    const std::optional<ExpsegRefusal> refused = FindExpsegRefusal(c.line, c.notes);
    ASSERT_EQ(refused.has_value(), c.note.has_value()) << (refused ? refused->message : "");
    if (!refused) return;
    EXPECT_EQ(refused->note, *c.note);
    EXPECT_EQ(refused->message, c.message);
}

constexpr const char* kGlissando =
    "kfreq1  expseg  p5,(p3/3), (-50+p5), (p3/3), (-1050+p5), (p3/3),p5";

INSTANTIATE_TEST_SUITE_P(
    Lines, ExpsegOnNotes,
    ::testing::Values(
        NotesCase{"HighEnoughOnEveryNote",
                  kGlissando,
                  {NoteFields{{1, 0, 1, 1, 2000}}, NoteFields{{1, 1, 1, 1, 1100}}},
                  std::nullopt,
                  nullptr},
        NotesCase{"SecondNoteTooLow",
                  kGlissando,
                  {NoteFields{{1, 0, 1, 1, 2000}}, NoteFields{{1, 1, 0.5, 1, 1000}},
                   NoteFields{{1, 2, 1, 1, 440}}},
                  1,
                  "Csound rifiuterà questo expseg: sulla nota 2 da «(-50+p5)» (950) a «(-1050+p5)» "
                  "(-50) il segno cambia, ma expseg non accetta valori 0 né cambi di segno (p3 = "
                  "0.5, p4 = 1, p5 = 1000)."},
        NotesCase{"ExactlyZeroOnOneNote",
                  kGlissando,
                  {NoteFields{{1, 0, 1, 1, 1050}}},
                  0,
                  "Csound rifiuterà questo expseg: sulla nota 1 «(-1050+p5)» vale 0, ma expseg non "
                  "accetta valori 0 né cambi di segno (p3 = 1, p4 = 1, p5 = 1050)."},
        // Csound tests the neighbours' product, which a double cannot hold here.
        NotesCase{"ProductTooSmall",
                  "k1  expseg  1e-200, p3, (1e-200*p4), p3, 1",
                  {NoteFields{{1, 0, 1, 1, 440}}},
                  0,
                  "Csound rifiuterà questo expseg: sulla nota 1 «1e-200» per «(1e-200*p4)» dà un "
                  "prodotto troppo vicino a 0 per Csound, ma expseg non accetta valori 0 né cambi "
                  "di segno (p3 = 1, p4 = 1, p5 = 440)."},
        // A note on which a breakpoint divides by zero is passed over.
        NotesCase{"NoteWhereABreakpointCannotBeEvaluated",
                  "k1  expseg  1, p3, (1/p4-0.5), p3, 1",
                  {NoteFields{{1, 0, 1, 0, 440}}, NoteFields{{1, 0, 1, 2, 440}}},
                  1,
                  "Csound rifiuterà questo expseg: sulla nota 2 «(1/p4-0.5)» vale 0, ma expseg non "
                  "accetta valori 0 né cambi di segno (p3 = 1, p4 = 2, p5 = 440)."},
        // A level chosen without a pattern: Csound checks the breakpoints all the same.
        NotesCase{"DurationDividedByZero",
                  "kamp1  expseg  0.001,(p3/0), (0*(p4/21)), (p3/14),0.001",
                  {NoteFields{}},
                  0,
                  "Csound rifiuterà questo expseg: sulla nota 1 «(0*(p4/21))» vale 0, ma expseg "
                  "non accetta valori 0 né cambi di segno (p3 = 1, p4 = 1, p5 = 440)."},
        NotesCase{"LinsegTakesZeroAndBothSigns",
                  "k1  linseg  1, p3, 0, p3, -1",
                  {NoteFields{}},
                  std::nullopt,
                  nullptr},
        NotesCase{"NoNotes", kGlissando, {}, std::nullopt, nullptr}),
    RowName{});

TEST(EnvelopePreview, BlankTextIsEmpty) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PreviewEnvelope("")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PreviewEnvelope(";Serie AA\r\n")));
}

// The lines of a fixture file against the values Csound's k-rate opcodes print, at a control
// rate that divides the note evenly and at two that do not: the statement lines of every pattern
// with both opcodes on the amplitude and the frequency and of the staccato section in both
// opcodes, and lines that show the rules of rounding, zero and negative durations and the end.
class EnvelopeAgainstCsound : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(EnvelopeAgainstCsound, PeriodByPeriod) {
    ASSERT_TRUE(testing::CsoundAvailable())
        << "csound is not installed: the set-up script installs it";
    const auto [fixture, blockSize] = GetParam();
    const double controlRate = 44100.0 / blockSize;
    const auto lines = testing::NamedLines(fixture);
    ASSERT_FALSE(lines.empty());

    testing::TempFolder folder;
    std::string orchestra;
    std::string score;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i].second;
        const std::string name = line.substr(0, line.find(' '));
        const std::string number = std::to_string(i + 1);
        orchestra += "instr " + number + "\n" + line + "\nfprintks \"" + folder.path().string() +
                     "/e" + number + ".txt\", \"%.17g\\n\", " + name + "\nendin\n";
        score += "i" + number + " 0 1 1 440\n";
    }
    const std::string csd =
        "<CsoundSynthesizer>\n<CsInstruments>\nsr = 44100\nksmps = " + std::to_string(blockSize) +
        "\nnchnls = 1\n" + orchestra + "</CsInstruments>\n<CsScore>\n" + score +
        "</CsScore>\n</CsoundSynthesizer>\n";
    ASSERT_TRUE(testing::RunCsoundIn(folder, csd)) << testing::CsoundLog(folder);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].first);
        const std::vector<double> csound =
            testing::ReadNumbers(folder.path() / ("e" + std::to_string(i + 1) + ".txt"));
        const EnvelopeCurve curve = Curve(PreviewEnvelope(lines[i].second, controlRate));
        ASSERT_EQ(curve.values.size(), csound.size());
        std::size_t mismatches = 0;
        for (std::size_t k = 0; k < csound.size(); ++k) {
            if (curve.values[k] != csound[k] && ++mismatches <= 3) {
                ADD_FAILURE() << "period " << k << ": " << curve.values[k] << " against Csound's "
                              << csound[k];
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EnvelopeAgainstCsound,
                         ::testing::Combine(::testing::Values("envelope_lines.txt",
                                                              "envelope_edges.txt"),
                                            ::testing::Values(10, 32, 441)),
                         [](const auto& info) {
                             const std::string fixture = std::get<0>(info.param);
                             return (fixture == "envelope_lines.txt" ? std::string("ProgramLines")
                                                                     : std::string("EdgeLines")) +
                                    "InBlocksOf" + std::to_string(std::get<1>(info.param));
                         });

TEST(EnvelopePreview, ProgramLinesCoverEveryPatternAndStaccatoForm) {
    // Twenty patterns in four ways, twelve staccato choices in two.
    EXPECT_EQ(testing::NamedLines("envelope_lines.txt").size(), 20u * 4 + 12 * 2);
}

}  // namespace
}  // namespace tivarno
