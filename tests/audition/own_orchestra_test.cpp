// SPDX-License-Identifier: GPL-3.0-or-later
// The composer's own orchestra through the real renderer: every p-field reaches the instrument as
// written, at the orchestra's rate and channels; the saved .csd plays the same samples with the
// csound command; what it cannot play is refused before a render, naming the file; the renderer
// runs in the orchestra's folder, reading there and writing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "audition/orchestra.hpp"
#include "audition/wav_file.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/audition/csound_command.hpp"
#include "tests/support/case_table.hpp"

namespace tivarno::testing {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The orchestra a press reads from `instruments` in `folder`, named `name`.
ListeningOrchestra Orchestra(std::string name, std::string instruments, std::string folder = {}) {
    ListeningOrchestra orchestra;
    orchestra.name = std::move(name);
    orchestra.instruments = std::move(instruments);
    orchestra.folder = std::move(folder);
    return orchestra;
}

ListeningOrchestra FixtureOrchestra() {
    const std::optional<std::string> instruments =
        CsdInstruments(FileText(TIVARNO_FIXTURES "/orchestra_p7_p8.csd"));
    EXPECT_TRUE(instruments) << "tests/fixtures/orchestra_p7_p8.csd has no <CsInstruments>";
    return Orchestra("orchestra_p7_p8.csd", instruments.value_or(""), TIVARNO_FIXTURES);
}

struct Render {
    ListeningPlan plan;
    RenderAccount account;
    std::vector<float> sound;
    std::string caption;
};

Render RenderPlan(ListeningTexts texts) {
    Render render;
    render.plan = PlanListening(std::move(texts));
    if (!render.plan.refusal.empty()) {
        render.caption = render.plan.refusal;
        return render;
    }
    render.account =
        RenderToEnd(TIVARNO_RENDERER_BUILT, render.plan.csd, &render.sound, {}, render.plan.folder);
    render.caption = ListeningCaption(render.plan, render.account, {});
    return render;
}

// Three notes whose P7 and P8 differ, the third with P9 and P10 as well (the program's passage
// writes them all on one line).
constexpr const char* kPassage =
    "i1  0  0.2  0.5  440  0.5  0.8  0.3\r\n"
    "i1  0.3  0.2  0.25  440  0.5  0.6  1.2\r\n"
    "i1  0.6  0.1  0.9  440  0.5  1  0.5  7  8\r\n";

struct NotePeaks {
    double start;
    double duration;
    double left;
    double right;
};
constexpr NotePeaks kPeaks[] = {
    {0, 0.2, 0.5 * 0.8, 0.5 * 0.3},
    {0.3, 0.2, 0.25 * 0.6, 0.25 * 1.2},
    {0.6, 0.1, 0.9 * 1, 0.9 * 0.5},
};

constexpr double kOneStep = 1.0 / kPcm24FullScale;

TEST(OwnOrchestra, EachNotesPeaksAreItsP4TimesP7AndP8AtTheOrchestrasRate) {
    ListeningTexts texts;
    texts.passage = kPassage;
    texts.orchestra = FixtureOrchestra();
    const Render render = RenderPlan(texts);
    ASSERT_TRUE(render.plan.refusal.empty()) << render.plan.refusal;
    ASSERT_FALSE(ListeningFailed(render.account)) << render.caption << render.account.messages;
    // The program's instrument and its envelope are nowhere in the text.
    EXPECT_EQ(render.plan.csd.find("kAmpiezza"), std::string::npos) << render.plan.csd;
    EXPECT_NE(render.plan.csd.find("outs aone*p4*p7, aone*p4*p8"), std::string::npos);

    constexpr double kRate = 48000;
    for (const NotePeaks& note : kPeaks) {
        SCOPED_TRACE(note.start);
        double left = 0, right = 0;
        const auto first = static_cast<std::size_t>(std::lround(note.start * kRate));
        const auto end =
            static_cast<std::size_t>(std::lround((note.start + note.duration) * kRate));
        ASSERT_LE(end * 2, render.sound.size());
        for (std::size_t frame = first; frame < end; ++frame) {
            left = std::max(left, std::fabs(double(render.sound[2 * frame])));
            right = std::max(right, std::fabs(double(render.sound[2 * frame + 1])));
        }
        EXPECT_NEAR(left, note.left, kOneStep);
        EXPECT_NEAR(right, note.right, kOneStep);
    }
    // 0.7 s of two channels at 48 kHz: the orchestra's format, not the program's 44.1 kHz.
    EXPECT_EQ(render.sound.size(), std::size_t{2 * 33600});
}

TEST(OwnOrchestra, TheSavedCsdPlaysTheSameSamplesWithTheCsoundCommand) {
    ListeningTexts texts;
    texts.passage = kPassage;
    texts.orchestra = FixtureOrchestra();
    const Render render = RenderPlan(texts);
    ASSERT_FALSE(ListeningFailed(render.account)) << render.caption;

    TempFolder folder;
    const fs::path csd = folder.path() / "passaggio.csd";
    Write(csd, ListeningCsd(texts).value());
    const fs::path wav = folder.path() / "passaggio.wav";
    const CommandRun run = RunCommand(
        {TIVARNO_CSOUND, "-d", "-W", "-f", "-o", wav.string(), "-+msg_color=0", csd.string()},
        folder.path() / "log");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<float> played = FloatWavSamples(wav);
    ASSERT_EQ(played.size(), render.sound.size());
    double largest = 0;
    for (std::size_t i = 0; i < played.size(); ++i)
        largest = std::max(largest, std::fabs(double(played[i]) - render.sound[i]));
    EXPECT_LE(largest, kOneStep);
}

// A mono orchestra plays mono, at its own rate; amplitudes past its 0dbfs are warned of.
TEST(OwnOrchestra, AMonoOrchestraSaysItsFormatAndWarnsOfAmplitudesPastItsFullScale) {
    ListeningTexts texts;
    texts.passage = "i1  0  0.1  21000  440\r\n";
    texts.envelope = "kEnv  linseg  0, p3/2, p4, p3/2, 0";
    texts.orchestra = Orchestra("mono.orc",
                                "sr = 32000\nksmps = 32\nnchnls = 1\n0dbfs = 1\n"
                                "instr 1\nout linseg:a(1, p3, 1) * p4 / 42000\nendin\n");
    const Render render = RenderPlan(texts);
    ASSERT_FALSE(ListeningFailed(render.account)) << render.caption << render.account.messages;
    EXPECT_EQ(render.sound.size(), std::size_t{3200});
    EXPECT_NEAR(render.account.outcome->peak, 0.5, kOneStep);
    EXPECT_NE(render.caption.find("Le ampiezze del passaggio (p4 fino a 21000) superano lo 0dbfs "
                                  "dell'orchestra «mono.orc» (1)."),
              std::string::npos)
        << render.caption;
    EXPECT_NE(render.caption.find("Con l'orchestra «mono.orc» il riquadro dell'inviluppo non si "
                                  "usa: incolla la sua riga nello strumento."),
              std::string::npos)
        << render.caption;
}

// What the orchestra cannot play is refused before any render, naming the number and the file.
struct RefusalRow {
    const char* name;
    const char* instruments;
    const char* passage;
    // The refusal, empty when the plan renders.
    const char* refusal;
    // The texts of the files it includes.
    const char* included = "";
};

std::vector<RefusalRow> RefusalRows() {
    return {
        {"missing_instrument", "instr 1\nendin\ninstr 2\nendin\n", "i1 0 1 0.1\ni3 0 1 0.1\n",
         "Lo strumento 3 non c'è nell'orchestra «mio.csd»: nessuna riga «instr 3»."},
        {"named_instruments_are_not_numbers", "instr tre\nendin\n", "i3 0 1 0.1\n",
         "Lo strumento 3 non c'è nell'orchestra «mio.csd»: nessuna riga «instr 3»."},
        {"commented_out_instrument", "; instr 3\n/* instr 3\n*/instr 1\nendin\n", "i3 0 1 0.1\n",
         "Lo strumento 3 non c'è nell'orchestra «mio.csd»: nessuna riga «instr 3»."},
        {"first_note_without_a_passage", "instr 2\nendin\n", "",
         "Lo strumento 1 non c'è nell'orchestra «mio.csd»: nessuna riga «instr 1»."},
        {"list_of_numbers", "instr 1, 3 ; both\nendin\n", "i3.2 0 1 0.1\n", ""},
        {"four_channels", "nchnls = 4\ninstr 1\nendin\n", "i1 0 1 0.1\n",
         "L'orchestra «mio.csd» ha nchnls = 4: l'ascolto suona 1 o 2 canali."},
        {"mono_by_default", "instr 1\nendin\n", "i1 0 1 0.1\n", ""},
        {"four_channels_in_an_included_header", "#include \"testata.inc\"\ninstr 1\nendin\n",
         "i1 0 1 0.1\n", "L'orchestra «mio.csd» ha nchnls = 4: l'ascolto suona 1 o 2 canali.",
         "sr = 44100\nnchnls = 4\n"},
        {"instrument_of_an_included_file", "#include \"voci.inc\"\n", "i7 0 1 0.1\n", "",
         "instr 7\nendin\n"},
    };
}

class OrchestraRefusal : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(OrchestraRefusal, IsSaidBeforeAnyRender) {
    const RefusalRow& row = GetParam();
    ListeningTexts texts;
    texts.passage = row.passage;
    texts.orchestra = Orchestra("mio.csd", row.instruments);
    texts.orchestra->included = row.included;
    EXPECT_EQ(PlanListening(texts).refusal, row.refusal);
}

INSTANTIATE_TEST_SUITE_P(Rows, OrchestraRefusal, ::testing::ValuesIn(RefusalRows()), RowName());

TEST(OwnOrchestra, AFileThatGaveNoOrchestraIsRefusedForListeningSavingAndCopying) {
    ListeningTexts texts;
    texts.orchestra = ListeningOrchestra{};
    texts.orchestra->name = "sparito.csd";
    texts.orchestra->unreadable = "L'orchestra «sparito.csd» non si legge.";
    EXPECT_EQ(PlanListening(texts).refusal, "L'orchestra «sparito.csd» non si legge.");
    const auto csd = ListeningCsd(texts);
    ASSERT_FALSE(csd);
    EXPECT_EQ(csd.failure().message, "L'orchestra «sparito.csd» non si legge.");
}

TEST(OwnOrchestra, AnOrchestraCsoundRefusesGivesCsoundsFirstErrorLineAndTheFilesName) {
    ListeningTexts texts;
    texts.passage = "i1 0 0.1 0.1\n";
    texts.orchestra = Orchestra("rotto.orc", "instr 1\naOut oscili 0.1, 440,\nout aOut\nendin\n");
    const Render render = RenderPlan(texts);
    ASSERT_TRUE(render.account.outcome) << render.caption;
    EXPECT_EQ(render.account.outcome->end, RenderEnd::CompileFailed);
    ASSERT_FALSE(render.account.outcome->firstErrorLine.empty());
    EXPECT_EQ(render.caption, "Csound rifiuta il testo (finestra principale): «" +
                                  render.account.outcome->firstErrorLine +
                                  "» (orchestra «rotto.orc»).");
}

// The renderer runs in the orchestra's folder: a relative #include resolves there as for the
// csound command; the sandbox still writes nothing there.
TEST(OwnOrchestra, ARelativeIncludeResolvesInTheOrchestrasFolder) {
    TempFolder folder;
    Write(folder.path() / "voce.inc", "instr 1\nout linseg:a(1, p3, 1) * 0.25\nendin\n");
    const std::string instruments = "sr = 44100\nnchnls = 1\n0dbfs = 1\n#include \"voce.inc\"\n";
    ListeningTexts texts;
    texts.passage = "i1 0 0.1 0.1\n";
    texts.orchestra = Orchestra("mio.orc", instruments, folder.path().string());
    texts.orchestra->included = FileText(folder.path() / "voce.inc");
    const Render render = RenderPlan(texts);
    ASSERT_FALSE(ListeningFailed(render.account)) << render.caption << render.account.messages;
    EXPECT_NEAR(render.account.outcome->peak, 0.25, kOneStep);

    // Elsewhere, the same text finds no file.
    texts.orchestra->folder = "/";
    const Render elsewhere = RenderPlan(texts);
    EXPECT_EQ(elsewhere.account.stop, SupervisorStop::MissingInclude) << elsewhere.caption;
}

TEST(OwnOrchestra, TheSandboxWritesNothingInTheOrchestrasFolder) {
    TempFolder folder;
    ListeningTexts texts;
    texts.passage = "i1 0 0.1 0.1\n";
    texts.orchestra = Orchestra("scrive.orc",
                                "instr 1\nfprints \"scritto.txt\", \"x\"\nout linseg:a(0, p3, "
                                "0)\nendin\n",
                                folder.path().string());
    const Render render = RenderPlan(texts);
    ASSERT_TRUE(render.account.outcome) << render.caption;
    EXPECT_EQ(render.account.outcome->end, RenderEnd::Refused) << render.caption;
    EXPECT_FALSE(fs::exists(folder.path() / "scritto.txt"));
}

}  // namespace
}  // namespace tivarno::testing
