// SPDX-License-Identifier: GPL-3.0-or-later
// "Orchestra…" through the real windows: the file is read again at each press, its #includes
// resolve in its folder, saving elsewhere says that it plays only beside them, the WAV takes its
// rate and channels, and a saved session brings it back (or its own text, when it has vanished).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.hpp"
#include "tests/windows/fixture.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. Binary mode keeps line ends exactly as given, and the temporary
// stream closes at the end of the statement, so the text is on disk before the next scenario step
// reads it. A file that cannot be opened raises nothing here; it shows only in later expectations.
void Write(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An orchestra whose instrument 1 sounds at `level` of full scale whatever the passage says.
std::string FlatOrchestra(const char* level) {
    // The line from 1 to 1 over p3 is constant, so with 0dbfs = 1 the peak is `level` itself: 0.5
    // gives 20·log10(0.5) ≈ -6 dB and 0.25 gives about -12 dB, the figures the captions are
    // checked for. `level` is spliced in as text, so it must be a valid Csound number.
    return std::string(
               "<CsoundSynthesizer>\n<CsInstruments>\nsr = 44100\nnchnls = 2\n0dbfs = "
               "1\ninstr 1\na1 = linseg:a(1, p3, 1) * ") +
           level +
           "\nouts a1, a1\nendin\n</CsInstruments>\n<CsScore>\n</CsScore>\n"
           "</CsoundSynthesizer>\n";
}

// The first note's succession (instrument 1).
constexpr const char* kPassage =
    "click CmAssegna\n"
    "click CmCmp\n";

std::string Line(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// A missing control gives "(none)" and a control without text gives "", so an expectation of ""
// still fails when the label itself is gone.
std::string Caption(const char* written) {
    QWidget* caption = windows::Control(written);
    return caption ? scenario::TextOf(caption, false).value_or("").toStdString() : "(none)";
}

std::string OrchestraLine() {
    return Caption("Form1.LbOrchestra");
}

// Presses "Ascolta" of `window` and waits until the press is over (played, or refused).
std::string Listen(soak::RunningProgram& program, const char* window = "Form1") {
    // The window must already be open: the same name serves the click and the lookup of the
    // button.
    const std::string name = std::string(window) + ".CmAscolta";
    windows::Play(("click " + name + "\n").c_str(), program.facts());
    auto* button = qobject_cast<QPushButton*>(windows::Control(QString::fromStdString(name)));
    EXPECT_NE(button, nullptr);
    // The button reads something other than "Ascolta" while a press is under way, so the return of
    // that text marks the end. qWait keeps the event loop running, without which the window could
    // not update; the wait gives up after 20000 ms.
    for (int waited = 0; button != nullptr && button->text() != "Ascolta" && waited < 20000;
         waited += 20)
        QTest::qWait(20);
    // The loop ends silently on a timeout; this check turns that into a failure. It is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    if (button != nullptr) {
        EXPECT_EQ(button->text().toStdString(), "Ascolta");
    }
    // Read only now, since a caption taken during the press could be a passing one.
    return Caption((std::string(window) + ".LbAscolto").c_str());
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(OwnOrchestraWindows, AnEditBetweenTwoPressesIsHeardAtTheSecond) {
    testing::TempFolder folder;
    const fs::path orchestra = folder.path() / "mio.csd";
    Write(orchestra, FlatOrchestra("0.5"));
    soak::RunningProgram program;
    windows::Play((std::string(kPassage) + "open MnOrchestra " + Line(orchestra) + "\n").c_str(),
                  program.facts());
    EXPECT_EQ(OrchestraLine(), "Orchestra: mio.csd");
    EXPECT_EQ(windows::Control("Form1.LbOrchestra")->toolTip().toStdString(), orchestra.string());
    // Sets the level to compare with: -6 dB from the file as first written.
    const std::string first = Listen(program);
    EXPECT_TRUE(Holds(first, "picco a -6 dB dal fondo scala.")) << first;

    // Same path and no second "open" step, so -12 dB at the next press can come only from reading
    // the file again.
    Write(orchestra, FlatOrchestra("0.25"));
    const std::string second = Listen(program);
    EXPECT_TRUE(Holds(second, "picco a -12 dB dal fondo scala.")) << second;

    // The designers' "Ascolta" plays the passage through it too.
    windows::Play("show FTable\n", program.facts());
    const std::string designer = Listen(program, "FTable");
    EXPECT_TRUE(Holds(designer, "picco a -12 dB dal fondo scala.")) << designer;

    // Gone: a clear message naming it; "Strumento di prova" plays the program's instrument.
    fs::remove(orchestra);
    const std::string gone = Listen(program);
    EXPECT_EQ(gone, "L'orchestra «mio.csd» non c'è più: il file «" + orchestra.string() +
                        "» non esiste. «Orchestra…» ne sceglie un altro, «Strumento di prova» "
                        "torna allo strumento del programma.");
    windows::Play("click MnStrumentoProva\n", program.facts());
    EXPECT_EQ(OrchestraLine(), "");
    // The program's own instrument is recognised by the passage's length, not by a peak, which
    // here depends on no level the test sets.
    const std::string own = Listen(program);
    EXPECT_TRUE(Holds(own, "Suono di 0.7 s")) << own;
}

TEST(OwnOrchestraWindows, AnInstrumentOfAnIncludedFilePlaysAndSavingElsewhereSaysSo) {
    testing::TempFolder folder;
    fs::create_directory(folder.path() / "orchestra");
    fs::create_directory(folder.path() / "altrove");
    const fs::path orchestra = folder.path() / "orchestra" / "archi.orc";
    // A bare .orc without the <CsoundSynthesizer> tags. It defines no instrument itself, so any
    // sound at -6 dB proves that "voce.inc" was found in the orchestra's folder.
    Write(orchestra, "sr = 44100\nnchnls = 1\n0dbfs = 1\n#include \"voce.inc\"\n");
    Write(folder.path() / "orchestra" / "voce.inc",
          "instr 1\nout linseg:a(1, p3, 1) * 0.5\nendin\n");
    soak::RunningProgram program;
    windows::Play((std::string(kPassage) + "open MnOrchestra " + Line(orchestra) + "\n").c_str(),
                  program.facts());
    const std::string heard = Listen(program);
    EXPECT_TRUE(Holds(heard, "picco a -6 dB dal fondo scala.")) << heard;

    const fs::path beside = folder.path() / "orchestra" / "accanto.csd";
    // Saved before the copy elsewhere, because lastMessage() must still be empty to show that this
    // save gave no warning.
    windows::Play(("save CmSalvaCsd " + Line(beside) + "\n").c_str(), program.facts());
    EXPECT_TRUE(program.program().messages().lastMessage().isEmpty())
        << program.program().messages().lastMessage().toStdString();
    const fs::path elsewhere = folder.path() / "altrove" / "altrove.csd";
    windows::Play(("save CmSalvaCsd " + Line(elsewhere) + "\n").c_str(), program.facts());
    EXPECT_EQ(program.program().messages().lastMessage().toStdString(),
              "«altrove.csd» include file per percorso relativo (#include) dell'orchestra "
              "«archi.orc»: suona solo accanto a quei file, nella cartella «" +
                  (folder.path() / "orchestra").string() + "».");
    // Read in binary so that the line ends show: the orchestra was written with \n and is saved
    // with \r\n, its #include line kept as it stands instead of being replaced by the included
    // text.
    std::ifstream saved(elsewhere, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_TRUE(Holds(text,
                      "<CsInstruments>\r\nsr = 44100\r\nnchnls = 1\r\n0dbfs = 1\r\n#include "
                      "\"voce.inc\"\r\n</CsInstruments>"))
        << text;
}

TEST(OwnOrchestraWindows, TheWavHasTheOrchestrasRateAndChannels) {
    testing::TempFolder folder;
    const fs::path orchestra = folder.path() / "mono.orc";
    // Rate and channels both differ from the 44100 and 2 of the other orchestra, so a WAV with
    // fixed settings would fail.
    Write(orchestra,
          "sr = 48000\nksmps = 16\nnchnls = 1\n0dbfs = 1\ninstr 1\nout "
          "linseg:a(1, p3, 1) * 0.5\nendin\n");
    soak::RunningProgram program;
    const fs::path wav = folder.path() / "mono.wav";
    windows::Play((std::string(kPassage) + "open MnOrchestra " + Line(orchestra) +
                   "\nsave MnEsportaWav " + Line(wav) + "\n")
                      .c_str(),
                  program.facts());
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Stops here on a short or missing file: the reads below reach byte 43.
    ASSERT_GE(bytes.size(), 44u) << program.program().messages().lastMessage().toStdString();
    // Reads a little-endian number from its highest byte down: bytes 80 BB 00 00 give 0xBB × 256 +
    // 0x80 = 48000. The cast matters, as a plain char of 0x80 or more may be negative.
    const auto le = [&bytes](std::size_t at, int size) {
        unsigned long value = 0;
        for (int k = size - 1; k >= 0; --k)
            value = value * 256 + static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    // The offsets hold for a plain 44-byte header, with the data size at 40: 0.7 s × 48000 = 33600
    // frames, times 3 bytes = 100800.
    EXPECT_EQ(le(22, 2), 1u);      // channels
    EXPECT_EQ(le(24, 4), 48000u);  // rate
    EXPECT_EQ(le(34, 2), 24u);     // bits
    // The succession's 0.7 s, three bytes a frame.
    EXPECT_EQ(le(40, 4), 33600u * 3);
}

TEST(OwnOrchestraWindows, ASessionKeepsTheOrchestraAndFallsBackOnItsOwnTextWhenTheFileIsGone) {
    testing::TempFolder folder;
    const fs::path orchestra = folder.path() / "mio.csd";
    Write(orchestra, FlatOrchestra("0.5"));
    const fs::path session = folder.path() / "sessione.csd";
    {
        // This program ends with its block, so the next one can learn of the orchestra only from
        // the session file.
        soak::RunningProgram program;
        windows::Play((std::string(kPassage) + "open MnOrchestra " + Line(orchestra) +
                       "\nsave MnSalvaCsd " + Line(session) + "\n")
                          .c_str(),
                      program.facts());
    }
    {
        soak::RunningProgram program;
        windows::Play(("open MnApri " + Line(session) + "\n").c_str(), program.facts());
        EXPECT_EQ(program.facts().orchestra().toStdString(), orchestra.string());
        EXPECT_EQ(OrchestraLine(), "Orchestra: mio.csd");
    }
    // Removed while no program runs, so the last one meets the loss on opening the session.
    fs::remove(orchestra);
    soak::RunningProgram program;
    windows::Play(("open MnApri " + Line(session) + "\n").c_str(), program.facts());
    // The path is kept though the file is gone; only the caption's "(sessione)" tells that the
    // saved text stands in for it.
    EXPECT_EQ(program.facts().orchestra().toStdString(), orchestra.string());
    EXPECT_EQ(OrchestraLine(), "Orchestra: mio.csd (sessione)");
    const std::string heard = Listen(program);
    EXPECT_TRUE(Holds(heard, "picco a -6 dB dal fondo scala.")) << heard;
    EXPECT_TRUE(Holds(heard,
                      "L'orchestra «mio.csd» non esiste più: suona il testo "
                      "<CsInstruments> salvato in «sessione.csd»."))
        << heard;
}

}  // namespace
}  // namespace tivarno
