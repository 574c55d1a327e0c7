// SPDX-License-Identifier: GPL-3.0-or-later
// "Ascolta" end to end through the real main window: played into a private PulseAudio with a
// null sink and captured from its monitor; and with no sound server at all. CTest runs each case
// in a process of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "tests/audition/rendered_listening.hpp"
#include "tests/support/private_sound_server.hpp"
#include "ui/envelope/envelope_window.hpp"
#include "ui/ftable/ftable_window.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/save_dialog.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/message_window.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using testing::PrivateSoundServer;
using testing::SinkRecorder;
using testing::TempFolder;
using testing::UseSoundServer;
using ::tivarno::testing::RenderedListening;
using ::tivarno::testing::RenderForListening;

QPushButton* Button(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// A click on "Ascolta" returns once the press has an outcome, as the scenario runner's does.
void Click(QWidget& window, const char* name) {
    QPushButton* button = Button(window, name);
    if (button == nullptr) return;
    auto* listening = std::string_view(name) == "CmAscolta"
                          ? qobject_cast<ListeningControls*>(button->parentWidget())
                          : nullptr;
    if (listening == nullptr) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QSignalSpy settled(listening, &ListeningControls::listeningSettled);
    QTest::mouseClick(button, Qt::LeftButton);
    if (settled.count() == 0) {
        EXPECT_TRUE(settled.wait(60000)) << "no outcome within 60 s";
    }
}

// `pcm` (16-bit samples) as the float samples the sink plays.
std::vector<float> Floats(const std::vector<std::int16_t>& pcm) {
    std::vector<float> samples(pcm.size());
    std::transform(pcm.begin(), pcm.end(), samples.begin(),
                   [](std::int16_t sample) { return sample / 32768.0f; });
    return samples;
}

double Energy(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to && i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return sum;
}

ListeningControls& MainListening(Program& program) {
    auto* controls = program.mainWindow().findChild<ListeningControls*>();
    EXPECT_NE(controls, nullptr);
    return *controls;
}

// Presses "Ascolta" with the monitor recorded into `capture`, until the sound and its tail
// have been played: the samples heard.
std::vector<float> PlayAndCapture(Program& program, const fs::path& capture) {
    SinkRecorder recorder(capture);
    EXPECT_TRUE(recorder.started());
    ListeningControls& listening = MainListening(program);
    QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
    Click(program.mainWindow(), "CmAscolta");
    EXPECT_TRUE(listening.isPlaying()) << listening.caption().toStdString();
    EXPECT_TRUE(finished.wait(20000));
    return recorder.finish();
}

TEST(Playback, TheMainWindowPlaysThePassageAsRendered) {
    TempFolder folder;
    PrivateSoundServer server(folder.path());
    ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    UseSoundServer(folder.path(), server.address());

    Program program;
    MainWindow& main = program.mainWindow();
    // The passage as the window opens: seven notes of 0.1 s in succession.
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    ASSERT_FALSE(main.outputText().isEmpty());

    // The first capture after the server starts may lose its beginning.
    PlayAndCapture(program, folder.path() / "warm-up.raw");
    const std::vector<float> captured = PlayAndCapture(program, folder.path() / "capture.raw");

    ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    const RenderedListening take = RenderForListening(texts);
    ASSERT_FALSE(take.pcm.empty()) << take.caption;
    EXPECT_EQ(MainListening(program).caption().toStdString(), take.caption);

    const std::vector<float> pcm = Floats(take.pcm);
    constexpr float kThreshold = 16 / 32768.0f;
    const std::size_t playedFrom = testing::FirstSoundingFrame(pcm, 2, kThreshold);
    const std::size_t playedTo = testing::EndOfSound(pcm, 2, kThreshold);
    const std::size_t heardFrom = testing::FirstSoundingFrame(captured, 2, kThreshold);
    const std::size_t heardTo = testing::EndOfSound(captured, 2, kThreshold);
    ASSERT_LT(heardFrom, heardTo) << "nothing was captured";
    const double played = static_cast<double>(playedTo - playedFrom) / kAuditionSampleRate;
    const double heard = static_cast<double>(heardTo - heardFrom) / kAuditionSampleRate;
    // The monitor misses the few milliseconds the sink rewinds to start a stream at once.
    EXPECT_NEAR(heard, played, 0.02);
    EXPECT_GT(played, 0.69);
    const double ratio = Energy(captured, heardFrom, heardTo) / Energy(pcm, playedFrom, playedTo);
    EXPECT_NEAR(ratio, 1, 0.03);

    // Pressed again while it plays, "Ascolta" stops the sound: it never reaches its end.
    ListeningControls& listening = MainListening(program);
    QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
    Click(main, "CmAscolta");
    ASSERT_TRUE(listening.isPlaying());
    Click(main, "CmAscolta");
    EXPECT_FALSE(listening.isPlaying());
    QTest::qWait(1500);
    EXPECT_EQ(finished.count(), 0);
}

TEST(Playback, WithoutASoundServerTheUserIsToldAndNothingElseChanges) {
    TempFolder folder;
    UseSoundServer(folder.path(), "unix:" + (folder.path() / "no-server").string());

    Program program;
    MainWindow& main = program.mainWindow();
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    const QString passage = main.outputText();

    ListeningControls& listening = MainListening(program);
    Click(main, "CmAscolta");
    EXPECT_EQ(listening.caption().toStdString(),
              NoAudioOutputMessage(ListeningWindow::Main) +
                  " Suono di 0.7 s, picco a -22.4 dB dal fondo scala.");
    EXPECT_FALSE(listening.isPlaying());
    EXPECT_EQ(main.outputText(), passage);
    EXPECT_TRUE(program.messages().lastMessage().isEmpty());

    // Saving and copying still work.
    ListeningTexts texts;
    texts.passage = passage.toStdString();
    texts.note = main.firstNote();
    const QString csd = QString::fromStdString(ListeningCsd(texts).value());
    Click(main, "CmCopiaCsd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), csd);
    const fs::path saved = folder.path() / "passaggio.csd";
    SetSaveDialogAnswer(QString::fromStdString(saved.string()));
    Click(main, "CmSalvaCsd");
    QFile file(QString::fromStdString(saved.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The .csd, then the windows' kept session.
    const QString held = QString::fromUtf8(file.readAll());
    EXPECT_EQ(held.left(csd.size()), csd);
    EXPECT_TRUE(held.mid(csd.size()).contains("<TivarnoSession>\r\n"));
}

// Something louder than the threshold was heard.
bool Heard(const std::vector<float>& samples) {
    return testing::FirstSoundingFrame(samples, 2, 16 / 32768.0f) < samples.size() / 2;
}

void ComposePassage(MainWindow& main) {
    Click(main, "CmAssegna");
    Click(main, "CmCmp");
    ASSERT_FALSE(main.outputText().isEmpty());
}

// The designers play the main window's passage when its box holds one, else a note of their own,
// 2 s at 440 Hz at -12 dBFS, whatever the main window's first line says; the caption says which.
// Without a sound server the verdict of the render still stands.
TEST(Playback, TheDesignersPlayThePassageOrTheirOwnNote) {
    TempFolder folder;
    UseSoundServer(folder.path(), "unix:" + (folder.path() / "no-server").string());
    Program program;
    MainWindow& main = program.mainWindow();
    // A first line the designers' note does not follow.
    main.findChild<QLineEdit*>("TbP3")->setText("5");
    main.findChild<QLineEdit*>("TbP5")->setText("880");
    program.showFTable();
    program.showEnvelope();
    const std::pair<QWidget*, ListeningWindow> designers[] = {
        {program.fTableWindow(), ListeningWindow::Table},
        {program.envelopeWindow(), ListeningWindow::Envelope}};
    const auto said = [](QWidget& window) {
        Click(window, "CmAscolta");
        return window.findChild<ListeningControls*>()->caption().toStdString();
    };
    for (const auto& [window, which] : designers) {
        EXPECT_EQ(said(*window), NoAudioOutputMessage(which) +
                                     " Suono di 2 s, picco a -12 dB dal fondo scala. Suonata: una "
                                     "nota di 2 s a 440 Hz (nessun passo).");
    }
    main.findChild<QLineEdit*>("TbP3")->setText("0.1");
    ComposePassage(main);
    for (const auto& [window, which] : designers) {
        EXPECT_EQ(said(*window), NoAudioOutputMessage(which) +
                                     " Suono di 0.7 s, picco a -22.4 dB dal fondo scala. Suonato: "
                                     "il passo della finestra principale.");
    }
}

TEST(Playback, AfterTheServerDiedDuringASoundTheNextPressPlaysOnceItIsBack) {
    TempFolder folder;
    Program program;
    ComposePassage(program.mainWindow());
    ListeningControls& listening = MainListening(program);
    {
        PrivateSoundServer server(folder.path());
        ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
        UseSoundServer(folder.path(), server.address());
        Click(program.mainWindow(), "CmAscolta");
        ASSERT_TRUE(listening.isPlaying()) << listening.caption().toStdString();
        server.kill();
        QTest::qWait(1000);
        EXPECT_FALSE(listening.isPlaying());
    }
    PrivateSoundServer again(folder.path());
    ASSERT_TRUE(again.running());
    PlayAndCapture(program, folder.path() / "warm-up.raw");
    EXPECT_TRUE(Heard(PlayAndCapture(program, folder.path() / "capture.raw")));
}

TEST(Playback, ASoundServerThatStartsAfterTheProgramIsUsedAtTheNextPress) {
    TempFolder folder;
    Program program;
    ComposePassage(program.mainWindow());
    ListeningControls& listening = MainListening(program);
    UseSoundServer(folder.path(), "unix:" + (folder.path() / "native").string());
    Click(program.mainWindow(), "CmAscolta");
    EXPECT_EQ(listening.caption().toStdString(),
              NoAudioOutputMessage(ListeningWindow::Main) +
                  " Suono di 0.7 s, picco a -22.4 dB dal fondo scala.");

    PrivateSoundServer server(folder.path());
    ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    PlayAndCapture(program, folder.path() / "warm-up.raw");
    EXPECT_TRUE(Heard(PlayAndCapture(program, folder.path() / "capture.raw")));
}

}  // namespace
}  // namespace tivarno
