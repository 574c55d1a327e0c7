// SPDX-License-Identifier: GPL-3.0-or-later
// "Ripeti" end to end through the real main window, played into a private PulseAudio with a null
// sink and captured from its monitor: repetitions follow one another sample for sample, a
// "Compila" is heard from the next repetition, and every way of checking and unchecking it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/private_sound_server.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using testing::PrivateSoundServer;
using testing::SinkRecorder;
using testing::TempFolder;
using testing::UseSoundServer;

constexpr float kThreshold = 16 / 32768.0f;
constexpr int kChannels = 2;

template <typename Control>
Control& Find(QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
}

ListeningControls& MainListening(Program& program) {
    return *program.mainWindow().findChild<ListeningControls*>();
}

// A click that starts listening returns once the press has an outcome, as the runner's does.
void ClickAndSettle(QWidget& window, const char* name) {
    QSignalSpy settled(window.findChild<ListeningControls*>(),
                       &ListeningControls::listeningSettled);
    QTest::mouseClick(&Find<QPushButton>(window, name), Qt::LeftButton);
    if (settled.count() == 0) {
        EXPECT_TRUE(settled.wait(60000)) << "no outcome within 60 s";
    }
}

void Compose(MainWindow& main) {
    QTest::mouseClick(&Find<QPushButton>(main, "CmAssegna"), Qt::LeftButton);
    QTest::mouseClick(&Find<QPushButton>(main, "CmCmp"), Qt::LeftButton);
    ASSERT_FALSE(main.outputText().isEmpty());
}

ListeningTexts MainTexts(MainWindow& main) {
    ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    return texts;
}

// Every sample the renderer makes for `texts`, as the listener hears it (clipped at full scale).
std::vector<float> Rendered(const ListeningTexts& texts) {
    const ListeningPlan plan = PlanListening(texts);
    std::vector<float> sound;
    const RenderAccount account = RenderToEnd(TIVARNO_RENDERER_BUILT, plan.csd, &sound);
    EXPECT_FALSE(ListeningFailed(account));
    for (float& sample : sound) sample = std::clamp(sample, -1.0f, 1.0f);
    return sound;
}

// The first capture after the server starts may lose its beginning: one press played to its end.
void WarmUp(Program& program, const fs::path& file) {
    SinkRecorder recorder(file);
    ASSERT_TRUE(recorder.started());
    QSignalSpy finished(&MainListening(program), &ListeningControls::playbackFinished);
    ClickAndSettle(program.mainWindow(), "CmAscolta");
    EXPECT_TRUE(finished.wait(20000));
    recorder.finish();
}

// How far `heard` from frame `at` differs from `expected` from frame `from`, over `frames`
// frames: the difference's energy over the expected energy.
double Mismatch(const std::vector<float>& heard, std::ptrdiff_t at,
                const std::vector<float>& expected, std::size_t from, std::size_t frames) {
    double difference = 0, energy = 0;
    for (std::size_t k = 0; k < frames * kChannels; ++k) {
        const std::ptrdiff_t h = at * kChannels + static_cast<std::ptrdiff_t>(k);
        const std::size_t e = from * kChannels + k;
        if (e >= expected.size()) break;
        const double wanted = expected[e];
        const double got = h >= 0 && h < static_cast<std::ptrdiff_t>(heard.size()) ? heard[h] : 0.0;
        difference += (got - wanted) * (got - wanted);
        energy += wanted * wanted;
    }
    return energy > 0 ? difference / energy : 1;
}

// The frame of `heard` around `guess` (within `reach`) where `expected`'s frames from `from` on
// fit best.
std::ptrdiff_t BestFit(const std::vector<float>& heard, std::ptrdiff_t guess,
                       const std::vector<float>& expected, std::size_t from, std::size_t frames,
                       std::ptrdiff_t reach) {
    std::ptrdiff_t best = guess;
    double least = Mismatch(heard, guess, expected, from, frames);
    for (std::ptrdiff_t at = guess - reach; at <= guess + reach; ++at) {
        const double mismatch = Mismatch(heard, at, expected, from, frames);
        if (mismatch < least) {
            least = mismatch;
            best = at;
        }
    }
    return best;
}

// A private sound server, and the program with the passage as the window opens (seven notes of
// 0.1 s, 0.7 s) composed and played once: the first capture after the server starts may lose its
// beginning.
class Repetition : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.running()) << "could not start " << TIVARNO_PULSEAUDIO;
        UseSoundServer(folder_.path(), server_.address());
        program_ = std::make_unique<Program>();
        Compose(program_->mainWindow());
        WarmUp(*program_, folder_.path() / "warm-up.raw");
    }

    TempFolder folder_;
    PrivateSoundServer server_{folder_.path()};
    std::unique_ptr<Program> program_;
};

TEST_F(Repetition, ACompileDuringTheFirstIsHeardFromTheSecondWithNoGapAtEitherBoundary) {
    Program& program = *program_;
    MainWindow& main = program.mainWindow();
    const TempFolder& folder = folder_;
    // Seven notes of 0.3 s: long enough that the repetition the change asks for is rendered
    // before this one ends, even with the renderer slowed by the sanitizers on a loaded machine.
    Find<QLineEdit>(main, "TbP3").setText("0.3");
    Compose(main);
    const ListeningTexts before = MainTexts(main);

    SinkRecorder recorder(folder.path() / "capture.raw");
    ASSERT_TRUE(recorder.started());
    ListeningControls& listening = MainListening(program);
    ClickAndSettle(main, "CmRipeti");
    ASSERT_TRUE(listening.isPlaying()) << listening.caption().toStdString();
    QTest::qWait(100);
    // A shorter passage, compiled while the first repetition plays: seven notes of 0.05 s.
    Find<QLineEdit>(main, "TbP3").setText("0.05");
    Compose(main);
    const ListeningTexts after = MainTexts(main);
    ASSERT_NE(after.passage, before.passage);

    const std::vector<float> old = Rendered(before);
    const std::vector<float> changed = Rendered(after);
    const std::size_t oldFrames = old.size() / kChannels;
    const std::size_t newFrames = changed.size() / kChannels;
    std::vector<float> expected = old;
    for (int repetition = 0; repetition < 2; ++repetition)
        expected.insert(expected.end(), changed.begin(), changed.end());

    // Three repetitions and a little of the fourth, then "Ripeti" unchecked.
    QTest::qWait(static_cast<int>(1000.0 * (oldFrames + 2 * newFrames) / kAuditionSampleRate) +
                 200);
    EXPECT_TRUE(listening.isPlaying());
    QTest::mouseClick(&Find<QPushButton>(main, "CmRipeti"), Qt::LeftButton);
    EXPECT_FALSE(listening.isPlaying());
    const std::vector<float> heard = recorder.finish();

    // The first repetition placed where it fits the capture best, judged on a stretch of its
    // middle: the monitor may miss the first few milliseconds of a stream.
    const std::size_t onset = testing::FirstSoundingFrame(old, kChannels, kThreshold);
    const std::size_t heardOnset = testing::FirstSoundingFrame(heard, kChannels, kThreshold);
    ASSERT_LT(heardOnset, heard.size() / kChannels) << "nothing was captured";
    const std::size_t middle = oldFrames / 2;
    const std::size_t stretch = kAuditionSampleRate / 10;
    const std::ptrdiff_t start = BestFit(heard,
                                         static_cast<std::ptrdiff_t>(heardOnset + middle) -
                                             static_cast<std::ptrdiff_t>(onset),
                                         expected, middle, stretch, 2000) -
                                 static_cast<std::ptrdiff_t>(middle);
    // Skipped, like the first few milliseconds of the capture.
    const std::size_t opening = onset + kAuditionSampleRate / 20;
    // The old passage is heard first. Each stretch is placed where it fits the capture best
    // near where it is due, so that a frame the capture drops elsewhere (it may, on a busy
    // machine) moves no boundary.
    const std::size_t head = kAuditionSampleRate / 10;
    const std::size_t tail = kAuditionSampleRate * 12 / 100;
    constexpr std::ptrdiff_t kReach = 1000;
    const auto place = [&](std::size_t from, std::size_t frames) {
        return BestFit(heard, start + static_cast<std::ptrdiff_t>(from), expected, from, frames,
                       kReach);
    };
    EXPECT_LT(Mismatch(heard, place(opening, head), expected, opening, head), 1e-3);
    // At each boundary the next repetition's first sample follows the last one's last sample,
    // to one control period, and it is the new passage: the old passage is heard once.
    struct Boundary {
        const char* what;
        std::size_t at;
    };
    const Boundary boundaries[] = {
        {"the old passage, then the new one", oldFrames},
        {"the new passage, then the new one again", oldFrames + newFrames},
    };
    for (const Boundary& boundary : boundaries) {
        SCOPED_TRACE(boundary.what);
        const std::ptrdiff_t ending = place(boundary.at - tail, tail);
        const std::ptrdiff_t beginning = place(boundary.at, head);
        EXPECT_LE(std::abs(beginning - ending - static_cast<std::ptrdiff_t>(tail)),
                  kAuditionControlPeriod)
            << "the repetition begins " << beginning - ending - static_cast<std::ptrdiff_t>(tail)
            << " frames after the last one's end";
        EXPECT_LT(Mismatch(heard, ending, expected, boundary.at - tail, tail), 1e-3);
        EXPECT_LT(Mismatch(heard, beginning, expected, boundary.at, head), 1e-3);
        EXPECT_GT(Mismatch(heard, beginning, old, 0, head), 0.1);
    }
}

// One way of checking or unchecking "Ripeti".
struct Toggle {
    const char* name;
    std::function<void(Program&)> toggle;
};

TEST_F(Repetition, EveryWayOfCheckingStartsWhenIdleAndUncheckingStopsAtOnce) {
    Program& program = *program_;
    MainWindow& main = program.mainWindow();
    const TempFolder& folder = folder_;
    ListeningControls& listening = MainListening(program);
    QPushButton& button = Find<QPushButton>(main, "CmRipeti");
    QAction& action = Find<QAction>(main, "MnRipeti");
    EXPECT_TRUE(action.isCheckable());
    EXPECT_EQ(action.shortcut(), QKeySequence(kRepeatShortcut));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    const Toggle toggles[] = {
        {"the button",
         [](Program& p) {
             QTest::mouseClick(&Find<QPushButton>(p.mainWindow(), "CmRipeti"), Qt::LeftButton);
         }},
        {"Ctrl+R",
         [](Program& p) {
             QTest::keyClick(&p.mainWindow(), kRepeatShortcut.key(),
                             kRepeatShortcut.keyboardModifiers());
         }},
        {"the menu", [](Program& p) { Find<QAction>(p.mainWindow(), "MnRipeti").trigger(); }},
    };
    for (const Toggle& way : toggles) {
        SCOPED_TRACE(way.name);
        QSignalSpy settled(&listening, &ListeningControls::listeningSettled);
        way.toggle(program);
        EXPECT_TRUE(button.isChecked());
        EXPECT_TRUE(action.isChecked());
        if (settled.count() == 0) {
            EXPECT_TRUE(settled.wait(20000));
        }
        EXPECT_TRUE(listening.isPlaying()) << listening.caption().toStdString();
        EXPECT_EQ(Find<QPushButton>(main, "CmAscolta").text(), "Ferma");
        // Past the end of the first repetition it still plays.
        QTest::qWait(1200);
        EXPECT_TRUE(listening.isPlaying());

        QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
        way.toggle(program);
        EXPECT_FALSE(button.isChecked());
        EXPECT_FALSE(action.isChecked());
        EXPECT_FALSE(listening.isPlaying());
        EXPECT_EQ(listening.caption().toStdString(), "Ascolto fermato.");
        EXPECT_EQ(Find<QPushButton>(main, "CmAscolta").text(), "Ascolta");
        // Silent at once, and nothing more follows.
        QTest::qWait(50);
        SinkRecorder recorder(folder.path() / (std::string(way.name) + ".raw"));
        EXPECT_TRUE(recorder.started());
        QTest::qWait(800);
        const std::vector<float> after = recorder.finish();
        EXPECT_EQ(testing::FirstSoundingFrame(after, kChannels, kThreshold),
                  after.size() / kChannels);
        EXPECT_EQ(finished.count(), 0);
    }

    // While it repeats, a second press of "Ascolta" stops it too, and unchecks "Ripeti".
    ClickAndSettle(main, "CmRipeti");
    ASSERT_TRUE(listening.isPlaying());
    ClickAndSettle(main, "CmAscolta");
    EXPECT_FALSE(listening.isPlaying());
    EXPECT_FALSE(button.isChecked());
    EXPECT_FALSE(action.isChecked());

    // Checked while one press plays, the sound goes on past its end.
    ClickAndSettle(main, "CmAscolta");
    ASSERT_TRUE(listening.isPlaying());
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::qWait(1500);
    EXPECT_TRUE(listening.isPlaying());
    EXPECT_TRUE(action.isChecked());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(listening.isPlaying());
}

TEST_F(Repetition, ARefusedChangeEndsTheRepetitionsAfterTheOnePlayingAndSaysWhy) {
    MainWindow& main = program_->mainWindow();
    ListeningControls& listening = MainListening(*program_);
    QSignalSpy finished(&listening, &ListeningControls::playbackFinished);
    ClickAndSettle(main, "CmRipeti");
    ASSERT_TRUE(listening.isPlaying());
    // A passage far too long to listen to, compiled while the first repetition plays.
    Find<QLineEdit>(main, "TbP3").setText("200");
    Compose(main);
    EXPECT_TRUE(listening.isPlaying());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(listening.isPlaying());
    EXPECT_FALSE(Find<QPushButton>(main, "CmRipeti").isChecked());
    EXPECT_FALSE(Find<QAction>(main, "MnRipeti").isChecked());
    EXPECT_EQ(listening.caption().toStdString(), PlanListening(MainTexts(main)).refusal);
}

}  // namespace
}  // namespace tivarno
