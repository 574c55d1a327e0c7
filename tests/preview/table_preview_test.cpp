// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/table_preview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/preview/csound_folder_run.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;
using tivarno::testing::RowName;

// The table of a statement that must be drawn; an empty table, and a failure, otherwise.
TablePicture Picture(const Preview<TablePicture>& preview) {
    // A preview holds one of three things: nothing, a refusal or a picture. The pointer is null
    // for the first two.
    const TablePicture* picture = std::get_if<TablePicture>(&preview);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_NE(picture, nullptr) << (std::holds_alternative<Refusal>(preview)
                                        ? std::get<Refusal>(preview).message
                                        : "empty");
    // The caller goes on with a picture that may have no points, so tests check the size before
    // they index into it.
    return picture != nullptr ? *picture : TablePicture{};
}

TEST(TablePreview, TwoSegmentsAtFullSizeLeaveTheTailAtZero) {
    // A then rA at 4096: fourteen steps of 273.07 are 273 points each in Csound.
    const TablePicture table = Picture(PreviewTable(
        "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  273.07  13  "
        "273.07  21  273.07  13  273.07  8  273.07  5  273.07  3  273.07  2  273.07  1  273.07  "
        "0"));
    EXPECT_EQ(table.tableNumber, 1);
    ASSERT_EQ(table.points.size(), 4096u);
    // 14 steps of 273 points are 3822; the fractions of .07 are dropped at each step and not
    // carried over, which leaves 4096 - 3822 = 274 points.
    EXPECT_EQ(table.coveredCount, 3822);
    EXPECT_TRUE(table.normalised);
    EXPECT_EQ(std::count(table.points.begin() + 3822, table.points.end(), 0.0), 274);
    // The peak 21 starts the eighth step and becomes 1; each step starts exactly on its value.
    EXPECT_EQ(table.points[7 * 273], 1.0);
    // Written as a product with the reciprocal because the comparison is exact: a direct division
    // can differ in the last bit.
    EXPECT_EQ(table.points[273], 1 * (1.0 / 21));
    EXPECT_EQ(*std::max_element(table.points.begin(), table.points.end()), 1.0);
}

TEST(TablePreview, OneSegmentWithItsClosingPairFillsTheTable) {
    const TablePicture table = Picture(PreviewTable(
        "f  1  0  512  7  0  64.  -8  64.  -13  64.  -16  64.  -18  64.  -19  64.  -20  64.  -21  "
        "64.  0"));
    EXPECT_EQ(table.coveredCount, 512);
    // The scale comes from the largest magnitude, here 21, and keeps the sign, so the lowest point
    // becomes -1 and not 1.
    EXPECT_EQ(table.points[7 * 64], -1.0);
    EXPECT_EQ(table.points[64], -8 * (1.0 / 21));
}

struct TableCase {
    const char* name;
    const char* text;
    // The number of points the segments write, counted from the start of the table; the rest stays
    // at zero.
    std::int32_t covered;
    // Follows the sign of the generator number, not the values: it is true for a table of zeros
    // that has nothing to scale.
    bool normalised;
    std::vector<std::pair<std::size_t, double>> points;  // index, value
};

class TableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableCases, BuildsWhatCsoundBuilds) {
    const TableCase& c = GetParam();
    const TablePicture table = Picture(PreviewTable(c.text));
    EXPECT_EQ(table.coveredCount, c.covered);
    EXPECT_EQ(table.normalised, c.normalised);
    for (const auto& [index, value] : c.points) {
        // Fatal, so that a table shorter than expected is reported and not read beyond its end.
        ASSERT_LT(index, table.points.size());
        // The expected values come from direct formulas whose rounding may differ slightly; the
        // exact comparison is made in TableAgainstCsound.
        EXPECT_NEAR(table.points[index], value, 1e-12) << "point " << index;
    }
}

// Lengths are cut to whole points: 34.13 twice covers 68, and 0.5 becomes 0, so the starting value
// 0 is never written and point 0 is 10. A segment cut off by the table's end keeps its full slope:
// point 511 is 211 steps into a fall of 30 over 300, which gives -11.1. With 1000 points the peak
// 20 is reached only at the guard point, so point 999 is 19.98 / 20 = 0.999.
INSTANTIATE_TEST_SUITE_P(
    Statements, TableCases,
    ::testing::Values(
        TableCase{"NegativeGeneratorKeepsTheValues",
                  "f 1 0 512 -7 0 256 10 256 20",
                  512,
                  false,
                  {{0, 0}, {256, 10}, {511, 10 + 255 * 10.0 / 256}}},
        TableCase{"AllZeroValuesAreNotScaled",
                  "f  1  0  512  7  0  34.13  0  34.13  0",
                  68,
                  true,
                  {{0, 0}, {100, 0}}},
        TableCase{"ZeroLengthSegmentWritesNothing",
                  "f 1 0 512 -7 0 0.5 10 100 20",
                  100,
                  false,
                  {{0, 10}, {99, 10 + 99 * 10.0 / 100}, {100, 0}}},
        TableCase{"LengthsBeyondTheSizeStopAtTheEnd",
                  "f 1 0 512 -7 0 300 10 300 -20",
                  512,
                  false,
                  {{300, 10}, {511, 10 - 211 * 30.0 / 300}}},
        TableCase{"TableNumberGluedToTheLetter", "f1 0 512 -7 5 512 5", 512, false, {{511, 5}}},
        TableCase{"IncompleteLastPairIsIgnored",
                  "f 1 0 512 -7 3 100 3 50",
                  100,
                  false,
                  {{99, 3}, {100, 0}}},
        TableCase{"OnlyTheFirstStatementIsRead",
                  "; table\r\nf 1 0 512 -7 1 10 1\r\nf 2 0 512 -7 2 20 2",
                  10,
                  false,
                  {{9, 1}}},
        // A size that is not a power of two keeps the guard point the segments reach, and the
        // largest magnitude is searched there too.
        TableCase{"GuardPointOfAnotherSizeCountsForTheScale",
                  "f 1 0 1000 7 0 500 10 500 20",
                  1000,
                  true,
                  {{500, 10 / 20.0}, {999, (10 + 499 * 10.0 / 500) / 20}}}),
    RowName{});

struct RefusalCase {
    const char* name;
    const char* text;
    const char* message;
};

class TableRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TableRefusals, SayWhyInItalian) {
    const Preview<TablePicture> preview = PreviewTable(GetParam().text);
    // Fatal, because std::get throws when the preview holds something else.
    ASSERT_TRUE(std::holds_alternative<Refusal>(preview));
    EXPECT_EQ(std::get<Refusal>(preview).message, GetParam().message);
}

// Messages are compared whole, and most quote the offending field as it stands in the statement.
// Each text should have a single reason to be refused, or the order of the checks decides which
// message comes out.
INSTANTIATE_TEST_SUITE_P(
    Statements, TableRefusals,
    ::testing::Values(
        RefusalCase{"NotAnFStatement", "i1 0 1", "Il testo non è un'istruzione f di Csound."},
        // The size is read before the score writer, which reads the later fields.
        RefusalCase{"SizeNotANumber", "f 1 0 zz 7 0 10 1", "Csound non legge «zz» come numero."},
        // A token the score reader gives a meaning of its own.
        RefusalCase{"FieldTheReaderTakesOtherwise", "f 1 0 512 7 0 10 {",
                    "Csound non legge «{» come numero."},
        RefusalCase{"TooFewFields", "f 1 0 512", "Csound rifiuta la tabella: mancano dei campi."},
        RefusalCase{"TableNumberZero", "f  0  0  512  7  0  64.  1",
                    "Con il numero «0» Csound non costruisce una tabella."},
        RefusalCase{"NegativeTableNumber", "f  -3  0  512  7  0  64.  1",
                    "Con il numero «-3» Csound non costruisce una tabella."},
        RefusalCase{"AnotherGenerator", "f 1 0 512 10 1",
                    "L'anteprima disegna solo le tabelle GEN07, non GEN «10»."},
        RefusalCase{"SizeZero", "f 1 0 0 7 0 10 1", "Csound rifiuta la dimensione «0» per GEN07."},
        RefusalCase{"NegativeLength", "f 1 0 512 7 0 100 1 -5 0",
                    "Csound rifiuta la tabella: la lunghezza «-5» è negativa."},
        RefusalCase{"TooLargeForThePreview", "f 1 0 33554432 7 0 10 1",
                    "La tabella di 33554432 punti è troppo grande per l'anteprima."}),
    RowName{});

TEST(TablePreview, BlankOrCommentOnlyTextIsEmpty) {
    // Nothing to draw is a state of its own, not a refusal.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PreviewTable("")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PreviewTable("  \r\n; nota\r\n")));
}

// Each statement of a fixture file, built by the real Csound and read back point by point:
// the designer's statements for every segment count 1 to 8 at every size, and statements that
// show the rules of truncation, guard point and scaling.
class TableAgainstCsound : public ::testing::TestWithParam<const char*> {};

TEST_P(TableAgainstCsound, PointByPoint) {
    // Fails rather than skips, so a machine without Csound cannot pass for one that made the
    // comparison.
    ASSERT_TRUE(testing::CsoundAvailable())
        << "csound is not installed: the set-up script installs it";
    const auto statements = testing::NamedLines(GetParam());
    // With no statements the loops below would check nothing and the test would pass.
    ASSERT_FALSE(statements.empty());

    testing::TempFolder folder;
    std::string score;
    std::string notes;
    std::vector<TablePicture> tables;
    for (const auto& [name, statement] : statements) {
        tables.push_back(Picture(PreviewTable(statement)));
        score += statement + "\n";
        // One note for each table, with the table's number as p4. The number also names the output
        // file, so the statements of one fixture need different numbers.
        notes += "i1 0 0.01 " + std::to_string(tables.back().tableNumber) + "\n";
    }
    // The instrument does its work at initialisation: it loops over the table's length and writes
    // one point a line. The 17 significant digits bring a double back exactly, which the
    // comparison without tolerance below relies on.
    const std::string csd =
        "<CsoundSynthesizer>\n<CsInstruments>\nsr = 44100\nksmps = 10\nnchnls = 1\n"
        "instr 1\nitab = p4\niN = ftlen(itab)\nSfile sprintf \"" +
        folder.path().string() +
        "/t%d.txt\", itab\nii = 0\nloop:\niv tab_i ii, itab\nfprints Sfile, \"%.17g\\n\", iv\n"
        "ii += 1\nif ii < iN igoto loop\nendin\n</CsInstruments>\n<CsScore>\n" +
        score + notes + "</CsScore>\n</CsoundSynthesizer>\n";
    ASSERT_TRUE(testing::RunCsoundIn(folder, csd)) << testing::CsoundLog(folder);

    // What Csound prints of each field it reads although it is not a number, and nothing else of
    // the kind.
    const std::string log = testing::CsoundLog(folder);
    // Counts what Csound complained about, to be set against the number of misread fields the
    // previews report.
    std::size_t said = 0;
    for (const std::string_view mark : {"has illegal number", "unexpected char"}) {
        for (std::size_t at = log.find(mark); at != log.npos; at = log.find(mark, at + 1)) ++said;
    }
    std::size_t misread = 0;
    for (const TablePicture& table : tables) {
        for (const MisreadField& field : table.misread) {
            ++misread;
            // A field with a stop character ended the reading of the line; one without it was read
            // as far as it went, and is named by its number and text. The two blanks before the
            // text are Csound's.
            const std::string line =
                field.stop
                    ? "sread: unexpected char " + std::string(1, *field.stop)
                    : "p" + std::to_string(field.pField) + " has illegal number  " + field.token;
            EXPECT_NE(log.find(line), log.npos) << line << "\n" << log;
        }
    }
    // The search above finds each predicted message; equal counts also rule out a complaint that
    // no preview predicted, or one printed once for two fields.
    EXPECT_EQ(said, misread) << log;

    for (std::size_t i = 0; i < statements.size(); ++i) {
        SCOPED_TRACE(statements[i].first);
        const TablePicture& table = tables[i];
        const std::vector<double> csound = testing::ReadNumbers(
            folder.path() / ("t" + std::to_string(table.tableNumber) + ".txt"));
        // Fatal, since the loop below indexes both lists with one counter.
        ASSERT_EQ(table.points.size(), csound.size());
        std::size_t mismatches = 0;
        for (std::size_t k = 0; k < csound.size(); ++k) {
            // Each difference is counted, but only the first three are printed, so a table that is
            // wrong throughout does not flood the log.
            if (table.points[k] != csound[k] && ++mismatches <= 3) {
                ADD_FAILURE() << "point " << k << ": " << table.points[k] << " against Csound's "
                              << csound[k];
            }
        }
        EXPECT_EQ(mismatches, 0u);
        // Past the covered points Csound's table holds only zeros.
        EXPECT_TRUE(std::all_of(csound.begin() + table.coveredCount, csound.end(),
                                [](double v) { return v == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TableAgainstCsound,
                         ::testing::Values("table_statements.txt", "table_edges.txt",
                                           "table_misread_fields.txt"),
                         [](const auto& info) {
                             // A std::string, so that the comparisons below look at the text and
                             // not at pointers. File names contain a dot, which a test name may
                             // not, and a new fixture needs a name of its own here, as GoogleTest
                             // refuses duplicates.
                             const std::string name = info.param;
                             if (name == "table_statements.txt") return "EveryCountAndSize";
                             if (name == "table_edges.txt") return "EdgeStatements";
                             return "FieldsThatAreNotNumbers";
                         });

TEST(TablePreview, DesignerStatementsCoverEveryCountAndSize) {
    // Eight segment counts at four sizes. This counts the lines; PointByPoint checks the tables
    // they build.
    EXPECT_EQ(testing::NamedLines("table_statements.txt").size(), 32u);
}

}  // namespace
}  // namespace tivarno
