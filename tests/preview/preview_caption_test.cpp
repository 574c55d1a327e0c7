#include "preview/preview_caption.hpp"

#include <gtest/gtest.h>

#include "tests/preview/fixture.hpp"

namespace tivarno {
namespace {

TEST(PreviewCaption, TableNamesTheCoveredPointsAndTheTail) {
    EXPECT_EQ(TableCaption(PreviewTable(
                  "f  1  0  4096  7  0  273.07  1  273.07  2  273.07  3  273.07  5  273.07  8  "
                  "273.07  13  273.07  21  273.07  13  273.07  8  273.07  5  273.07  3  273.07  "
                  "2  273.07  1  273.07  0")),
              "Tabella 1: 3822 punti coperti su 4096, 274 restano a 0, valori normalizzati.");
    EXPECT_EQ(TableCaption(PreviewTable("f 2 0 512 -7 0 64. 1 64. 2 64. 3 64. 5 64. 8 64. 13 "
                                        "64. 21 64. 0")),
              "Tabella 2: tutti i 512 punti coperti, valori non normalizzati.");
}

TEST(PreviewCaption, EnvelopeNamesTheNoteAndTheRange) {
    const auto lines = testing::NamedLines("envelope_lines.txt");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope(lines.front().second)),
              "linseg su una nota di p3 = 1, p4 = 1, p5 = 440 (kr 4410): valori da 0 a 1.");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope(
                  "kamp1  linseg  0, (p3*0.057), (21*(p4/21)), (p3*0.066), 0, (p3/5),0")),
              "linseg su una nota di p3 = 1, p4 = 1, p5 = 440 (kr 4410): valori da 0 a 1, le "
              "durate (0.323) finiscono prima della nota.");
}

TEST(PreviewCaption, PassageNamesItsRanges) {
    EXPECT_EQ(PassageCaption(PreviewPassage(testing::OutputText("passage_series.txt"))),
              "7 note da 0 a 5.3 s, frequenze da 444 a 452 Hz, ampiezze da 5000 a 105000, pan "
              "da 0.495 a 0.995.");
    EXPECT_EQ(PassageCaption(PreviewPassage("i1  0  0.1  5000  640")),
              "1 nota da 0 a 0.1 s, frequenze da 640 a 640 Hz, ampiezze da 5000 a 5000.");
}

TEST(PreviewCaption, EmptyBoxesAndRefusals) {
    EXPECT_EQ(TableCaption(PreviewTable("")), "Nessuna tabella: il riquadro è vuoto.");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope("")), "Nessun inviluppo: il riquadro è vuoto.");
    EXPECT_EQ(PassageCaption(PreviewPassage("")), "Nessuna nota: il riquadro è vuoto.");
    EXPECT_EQ(EnvelopeCaption(PreviewEnvelope("k linseg 0, (p3*), 1")),
              "Csound non può leggere «(p3*)»: l'espressione è incompleta.");
}

}  // namespace
}  // namespace tivarno
