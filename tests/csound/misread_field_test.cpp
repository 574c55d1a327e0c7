// SPDX-License-Identifier: GPL-3.0-or-later
// Score fields that are not numbers, played by Csound: the passage picture reads each as Csound
// reads it, and the caption quotes what Csound prints about it.
#include <gtest/gtest.h>

#include "preview/passage_preview.hpp"
#include "preview/preview_caption.hpp"
#include "tests/csound/csd_document.hpp"
#include "tests/csound/csound_run.hpp"

namespace tivarno::testing {
namespace {

TEST(CsoundMisreadField, PassageFieldsReadAsCsoundPlaysThem) {
    const std::string passage =
        "i1  0  0.1  5000  640  x\r\n"
        "i1  0.1  0.1  5000  44,5  0.5\r\n"
        "i1  0.2  0.1  zz  640  0.5\r\n"
        "i1  0.3  0.1  5000  1.5.5e  0.5\r\n"
        "i1  0.4  0.1  2z  640  0.5";
    const Preview<std::vector<PassageNote>> preview = PreviewPassage(passage);
    const auto* notes = std::get_if<std::vector<PassageNote>>(&preview);
    ASSERT_NE(notes, nullptr) << PassageCaption(preview);

    InstrumentPlan plan;
    plan.table = 99;
    const CsoundReport report =
        RunCsound(CsdText({InstrumentText(plan)}, "f  99  0  1024  10  1\r\n" + passage));
    EXPECT_TRUE(report.Accepted()) << report.output;
    ASSERT_EQ(report.notes.size(), notes->size()) << report.output;
    for (std::size_t i = 0; i < notes->size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i + 1));
        const std::vector<double>& fields = report.notes[i].fields;
        ASSERT_GE(fields.size(), 6u);
        const PassageNote& note = (*notes)[i];
        EXPECT_EQ(note.start, fields[1]);
        EXPECT_EQ(note.duration, fields[2]);
        EXPECT_EQ(note.amplitude, fields[3]);
        EXPECT_EQ(note.frequency, fields[4]);
        // A statement stopped before p6 leaves it to Csound's 0 (stopped after a statement that
        // gives p6, it would carry that one's).
        EXPECT_EQ(note.pan.value_or(0), fields[5]);
    }

    // Each misread field as Csound prints it, and the caption quotes the first.
    std::size_t misread = 0;
    for (const PassageNote& note : *notes) {
        for (const MisreadField& field : note.misread) {
            ++misread;
            const std::string line =
                field.stop
                    ? "sread: unexpected char " + std::string(1, *field.stop)
                    : "p" + std::to_string(field.pField) + " has illegal number  " + field.token;
            EXPECT_NE(report.output.find(line), std::string::npos) << line << "\n" << report.output;
        }
    }
    EXPECT_EQ(misread, 5u);
    EXPECT_NE(
        PassageCaption(preview).find(
            "Csound ignora la riga da p6 «x»: «sread: unexpected char x» (e così altri 4 campi). "),
        std::string::npos)
        << PassageCaption(preview);
}

}  // namespace
}  // namespace tivarno::testing
