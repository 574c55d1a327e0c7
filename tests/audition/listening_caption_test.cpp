// SPDX-License-Identifier: GPL-3.0-or-later
// The listening caption from a render's account: the exact figures and sentences for each outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audition/designer_sound.hpp"
#include "audition/listening.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno::testing {
namespace {

using tivarno::testing::PrintTo;

RenderAccount Finished(double peak, double seconds = 0.1, std::string messages = {}) {
    RenderAccount account;
    RenderOutcomeRecord outcome;
    outcome.peak = peak;
    outcome.seconds = seconds;
    account.outcome = outcome;
    account.messages = std::move(messages);
    return account;
}

struct CaptionRow {
    const char* name;
    ListeningTexts texts;
    RenderAccount account;
    ListeningPlayback playback;
    std::string caption;
};

std::vector<CaptionRow> Rows() {
    ListeningTexts main;
    main.passage = "i1 0 0.1 5000 640";
    ListeningTexts envelope = DesignerTexts("");
    envelope.envelope = "kamp1  linsegg  0, p3, p4";
    envelope.window = ListeningWindow::Envelope;
    ListeningTexts table = DesignerTexts("");
    table.table = "f 1 0 4096 99 0 1";
    table.window = ListeningWindow::Table;
    RenderAccount refused = Finished(0);
    refused.outcome->end = RenderEnd::CompileFailed;
    refused.outcome->firstErrorLine = "error: syntax error, unexpected ')'";
    ListeningTexts mainWithEnvelope = main;
    mainWithEnvelope.envelope = "kamp1  linseg  0, p3/2, p4, p3/2, 0\r\nix = (";
    RenderAccount failed = Finished(0);
    failed.outcome->end = RenderEnd::PerformanceFailed;
    failed.outcome->firstErrorLine = "memory allocate failure for 8 bytes";
    RenderAccount stopped;
    stopped.stop = SupervisorStop::Stopped;
    RenderAccount include;
    include.stop = SupervisorStop::MissingInclude;
    include.stopLine = "Cannot open #include'd file x.sco";
    return {
        // -22.36 dB rounds to -22.4 (truncating would give -22.3).
        {"peak_rounded",
         main,
         Finished(0.07627),
         {},
         "Suono di 0.1 s, picco a -22.4 dB dal fondo scala."},
        {"peak_past_full_scale",
         main,
         Finished(2.9854, 0.75),
         {},
         "Suono di 0.75 s: il picco supera il fondo scala di 9.5 dB e si sente saturato al fondo "
         "scala, come suonerebbe il .csd salvato."},
        {"silence", main, Finished(0), {}, "Suono di 0.1 s, tutto silenzio."},
        {"infinite_peak",
         envelope,
         Finished(std::numeric_limits<double>::infinity()),
         {},
         "Il suono di Csound trabocca (Envelope designer): il picco è infinito (inf), e non si "
         "ascolta."},
        {"nan_peak",
         envelope,
         Finished(std::nan("")),
         {},
         "Il suono di Csound trabocca (Envelope designer): il picco non è un numero (nan), e non "
         "si ascolta."},
        {"envelope_box_without_envelope_line",
         envelope,
         Finished(0.07627),
         {},
         "Suono di 0.1 s, picco a -22.4 dB dal fondo scala. Suonata: una nota di 2 s a 440 Hz "
         "(nessun passo). Il riquadro dell'inviluppo non ha una riga linseg o expseg: suona "
         "l'inviluppo di base (attacco e rilascio brevi su p4)."},
        {"refusal_in_the_main_window_names_the_envelope",
         mainWithEnvelope,
         refused,
         {},
         "Csound rifiuta il testo (finestra principale): «error: syntax error, unexpected ')'» "
         "(testo dell'inviluppo, Envelope designer)."},
        {"failed_performance",
         main,
         failed,
         {},
         "Csound non riesce a suonare il testo (finestra principale): «memory allocate failure "
         "for 8 bytes»."},
        {"refused_table",
         table,
         Finished(0.07627, 0.1, "SECTION 1:\nftable 1: illegal gen number\nf  1 0.00 4096.00\n"),
         {},
         "Suono di 0.1 s, picco a -22.4 dB dal fondo scala. Suonata: una nota di 2 s a 440 Hz "
         "(nessun passo). Csound rifiuta la tabella: «ftable 1: illegal gen number»."},
        {"table_warning_quoted",
         table,
         Finished(0.07627, 0.1, "swrite: output, sect1 line2 p6 has illegal number  zz\n"),
         {},
         "Suono di 0.1 s, picco a -22.4 dB dal fondo scala. Suonata: una nota di 2 s a 440 Hz "
         "(nessun passo). Csound avverte, leggendo la tabella: «swrite: output, sect1 line2 p6 "
         "has illegal number  zz»."},
        {"no_audio_in_the_main_window_keeps_the_verdict",
         main,
         Finished(2.9854, 0.75),
         {NoAudioOutputMessage(ListeningWindow::Main)},
         "Nessuna uscita audio: manca un dispositivo audio o il server del suono (PulseAudio) non "
         "risponde. «Salva .csd…» e «Copia .csd» funzionano comunque. Suono di 0.75 s: il picco "
         "supera il fondo scala di 9.5 dB e si sente saturato al fondo scala, come suonerebbe il "
         ".csd salvato."},
        {"no_audio_in_a_designer_names_no_save_button",
         table,
         Finished(0.07627),
         {NoAudioOutputMessage(ListeningWindow::Table)},
         "Nessuna uscita audio: manca un dispositivo audio o il server del suono (PulseAudio) non "
         "risponde. Suono di 0.1 s, picco a -22.4 dB dal fondo scala. Suonata: una nota di 2 s a "
         "440 Hz (nessun passo)."},
        {"stopped", main, stopped, {}, "Ascolto fermato."},
        {"missing_include",
         main,
         include,
         {},
         "Ascolto fermato (finestra principale): Csound non apre il file di un #include: «Cannot "
         "open #include'd file x.sco» (testo del passaggio, finestra principale)."},
    };
}

class ListeningCaptionTable : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(ListeningCaptionTable, SaysExactlyWhatHappened) {
    const CaptionRow& row = GetParam();
    const ListeningPlan plan = PlanListening(row.texts);
    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
    EXPECT_EQ(ListeningCaption(plan, row.account, row.playback), row.caption);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListeningCaptionTable, ::testing::ValuesIn(Rows()), RowName());

}  // namespace
}  // namespace tivarno::testing
