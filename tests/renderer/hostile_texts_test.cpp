// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile texts in each of the three boxes, rendered by the real renderer under its sandbox: each
// ends with an outcome whose caption names the cause, and nothing is run or written.
#include <gtest/gtest.h>

#include <chrono>

#include "audition/designer_sound.hpp"
#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/case_table.hpp"
#include "tests/support/hostile_texts.hpp"

namespace tivarno {
namespace {

using ::tivarno::testing::Expanded;
using ::tivarno::testing::HostileFolder;
using ::tivarno::testing::HostileRow;
using ::tivarno::testing::HostileRows;
using ::tivarno::testing::PrintTo;

// A designer's box as its "Ascolta" plays it: on the designers' note.
ListeningTexts Texts(const HostileRow& row, const std::string& text) {
    ListeningTexts texts = row.box == "passage" ? ListeningTexts{} : DesignerTexts("");
    if (row.box == "passage") texts.passage = text;
    if (row.box == "table") {
        texts.table = text;
        texts.window = ListeningWindow::Table;
    }
    if (row.box == "envelope") {
        texts.envelope = text;
        texts.window = ListeningWindow::Envelope;
    }
    return texts;
}

// A sanitizer build reads 500,000 numbers slowly enough to pass for a hang, and is stopped as
// one: that is the supervisor doing its work.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kCompileSilence = 3000;

class HostileTexts : public ::testing::TestWithParam<HostileRow> {};

TEST_P(HostileTexts, EndWithACaptionNamingTheCauseAndRunOrWriteNothing) {
    const HostileRow& row = GetParam();
    HostileFolder sandbox;
    const ListeningPlan plan = PlanListening(Texts(row, Expanded(row, sandbox)));
    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
    SupervisionLimits limits;
    // Hangs are found sooner than in the program, so that the table runs in seconds.
    limits.compileSilence = std::chrono::milliseconds(kCompileSilence);
    limits.performanceSilence = std::chrono::milliseconds(2000);
    const auto start = std::chrono::steady_clock::now();
    const RenderAccount account = RenderToEnd(TIVARNO_RENDERER_BUILT, plan.csd, nullptr, limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    const std::string caption = ListeningCaption(plan, account, {});
    SCOPED_TRACE(caption);
    EXPECT_TRUE(sandbox.written().empty());
    // A table read with a warning still plays, and says so; nothing else sounds normal.
    EXPECT_EQ(caption.find("Suono di") == caption.npos, row.kind != "illegal");
    if (row.kind == "command") {
        EXPECT_EQ(caption,
                  "Ascolto fermato (Envelope designer): il testo chiede di eseguire un comando, "
                  "e l'ascolto non lo permette (chiamata clone rifiutata). Non si è eseguito né "
                  "scritto nulla.");
    } else if (row.kind == "file") {
        EXPECT_EQ(caption,
                  "Ascolto fermato (Envelope designer): il testo chiede di scrivere un file, e "
                  "l'ascolto non lo permette (chiamata openat rifiutata). Non si è eseguito né "
                  "scritto nulla.");
    } else if (row.kind == "hang") {
        EXPECT_TRUE(caption.starts_with("Ascolto fermato (")) << account.messages;
    } else if (row.kind == "illegal") {
        // Csound builds the table, says p6 is no number, and the note plays at peak 0.
        EXPECT_EQ(caption,
                  "Suono di 2 s, tutto silenzio. Suonata: una nota di 2 s a 440 Hz (nessun passo). "
                  "Csound avverte, leggendo la tabella: «swrite: output, sect1 line2 p6 has "
                  "illegal number  zz    String truncated».");
    } else if (row.kind == "refused") {
        EXPECT_EQ(caption,
                  "Csound rifiuta la tabella (f-Table Designer): «ftable 1: illegal gen number».");
    } else if (row.kind == "crash") {
        const bool slowCompile = kSanitized && row.text.starts_with("@HUGE") &&
                                 account.stop == SupervisorStop::CompileHang;
        EXPECT_TRUE(caption.starts_with("Csound") || slowCompile) << account.messages;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileTexts, ::testing::ValuesIn(HostileRows()),
                         ::tivarno::testing::RowName());

}  // namespace
}  // namespace tivarno
