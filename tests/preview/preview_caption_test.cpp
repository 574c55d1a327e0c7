// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/preview_caption.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_table.hpp"
#include "tests/support/fixture.hpp"

namespace tivarno {
namespace {

using tivarno::testing::PrintTo;

// Pins the Italian captions word for word. A box's text goes through PreviewTable, PreviewEnvelope
// or PreviewPassage, and the result goes to the matching caption function, which describes the
// picture, says that the box is empty or gives the reason for a refusal. Fields that Csound
// misreads put a warning in front of the description.
TEST(PreviewCaption, TableNamesTheCoveredPointsAndTheTail) {
    EXPECT_EQ(TableCaption(PreviewTable(
                  "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  "
                  "273.07  13  273.07  21  273.07  13  273.07  8  273.07  5  273.07  3  273.07  "
                  "2  273.07  1  273.07  0")),
              "Tabella 1: 3822 punti su 4096 coperti, 274 a 0, normalizzata.");
    // Eight lengths of 64 fill all 512 points, so the caption has no count of zeros; the negative
    // generator number gives "non normalizzata".
    EXPECT_EQ(TableCaption(PreviewTable("f 2 0 512 -7 0 64. 1 64. 2 64. 3 64. 5 64. 8 64. 13 "
                                        "64. 21 64. 0")),
              "Tabella 2: tutti i 512 punti coperti, non normalizzata.");
}

TEST(PreviewCaption, EnvelopeNamesTheNoteAndTheRange) {
    const auto lines = testing::NamedLines("envelope_lines.txt");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope(lines.front().second)),
              "linseg su p3 = 1, p4 = 1, p5 = 440, kr 4410: 0–1.");
    // With p3 = 1 the durations add up to 0.057 + 0.066 + 0.2 = 0.323, shorter than the note, so
    // the caption adds them.
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope(
                  "kamp1  linseg  0, (p3*0.057), (21*(p4/21)), (p3*0.066), 0, (p3/5),0")),
              "linseg su p3 = 1, p4 = 1, p5 = 440, kr 4410: 0–1, durate 0.323: meno della nota.");
    // Picked by position: a line added before entry 80 of the fixture would move this case to
    // another envelope.
    const auto staccato = testing::NamedLines("envelope_lines.txt").at(80);
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope(staccato.second)),
              "linseg su p3 = 1, p4 = 1, p5 = 440, kr 4410: 0–1, durate 1.052: oltre la nota.")
        << staccato.first;
}

TEST(PreviewCaption, PassageNamesItsRanges) {
    EXPECT_EQ(
        PassageCaption(PreviewPassage(testing::ReadFixture("succession_series_and_preset.txt"))),
        "7 note, 0–5.3 s, 444–452 Hz, ampiezze 5000–105000, pan 0.495–0.995.");
    // A single note takes the singular, and a range whose ends agree is written as one number;
    // without a sixth field there is no pan.
    EXPECT_EQ(PassageCaption(PreviewPassage("i1  0  0.1  5000  640")),
              "1 nota, 0–0.1 s, 640 Hz, ampiezze 5000.");
}

// A field Csound reads although it is not a number: the caption tells what Csound made of it and
// quotes what Csound prints.
struct MisreadCase {
    const char* name;
    // The finished caption, because the rows use two caption functions. It is computed while the
    // parameter list is built, before the test body runs.
    std::string caption;
    const char* expected;
};

class MisreadCaptions : public ::testing::TestWithParam<MisreadCase> {};

TEST_P(MisreadCaptions, QuoteWhatCsoundSays) {
    EXPECT_EQ(GetParam().caption, GetParam().expected);
}

// Only the first misread field is quoted; a further one is just counted, as "e così un altro
// campo". A stop at a character also drops the later fields: after «1,5» the table keeps the one
// segment of 256 points that was read.
INSTANTIATE_TEST_SUITE_P(
    Fields, MisreadCaptions,
    ::testing::Values(
        MisreadCase{"TableLengthOfLetters", TableCaption(PreviewTable("f 1 0 4096 7 0 zz 1")),
                    "Csound legge p6 «zz» come 0 e avvisa: «swrite: … p6 has illegal number  zz». "
                    "Tabella 1: 0 punti su 4096 coperti, 4096 a 0, normalizzata."},
        MisreadCase{
            "TableValueReadFromItsStart",
            TableCaption(PreviewTable("f 1 0 512 -7 0 512 1.5.5 0 2z")),
            "Csound legge p7 «1.5.5» come 1.5 e avvisa: «swrite: … p7 has illegal number  1.5.5» "
            "(e così un altro campo). Tabella 1: tutti i 512 punti coperti, non normalizzata."},
        MisreadCase{"TableStoppedAtAComma", TableCaption(PreviewTable("f 1 0 512 -7 0 256 1,5")),
                    "Csound legge p7 «1,5» come 1 e ignora il resto della riga: «sread: unexpected "
                    "char ,». Tabella 1: 256 punti su 512 coperti, 256 a 0, non normalizzata."},
        MisreadCase{"TableStoppedAtALetter", TableCaption(PreviewTable("f 1 0 512 -7 0 256 1 x 0")),
                    "Csound ignora la riga da p8 «x»: «sread: unexpected char x». Tabella 1: 256 "
                    "punti su 512 coperti, 256 a 0, non normalizzata."},
        MisreadCase{
            "PassageAmplitudeOfLetters",
            PassageCaption(PreviewPassage("i1  0  0.1  zz  640\r\ni1  0.1  0.1  5000  1-2")),
            "Csound legge p4 «zz» come 0 e avvisa: «swrite: … p4 has illegal number  zz» (e così "
            "un altro campo). 2 note, 0–0.2 s, 1–640 Hz, ampiezze 0–5000."}),
    testing::RowName{});

// Every digit the passage writes: four significant ones would read 30000–30010 Hz.
TEST(PreviewCaption, PassageValuesAsThePassageWritesThem) {
    // The passage ends at 0.1 + 0.123456 = 0.223456 s.
    EXPECT_EQ(PassageCaption(PreviewPassage("i1  0  0.1  12345  30004  0.995\r\n"
                                            "i1  0.1  0.123456  12346  30012  0.5\r\n")),
              "2 note, 0–0.223456 s, 30004–30012 Hz, ampiezze 12345–12346, pan 0.5–0.995.");
}

TEST(PreviewCaption, EmptyBoxesAndRefusals) {
    EXPECT_EQ(TableCaption(PreviewTable("")), "Nessuna tabella: il riquadro è vuoto.");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope("")), "Nessun inviluppo: il riquadro è vuoto.");
    EXPECT_EQ(PassageCaption(PreviewPassage("")), "Nessuna nota: il riquadro è vuoto.");
    // The refusal quotes the bracketed expression as typed and takes the place of the whole
    // description.
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope("k linseg 0, (p3*), 1")),
              "Csound non può leggere «(p3*)»: l'espressione è incompleta.");
}

}  // namespace
}  // namespace tivarno
