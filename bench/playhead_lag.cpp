// SPDX-License-Identifier: GPL-3.0-or-later
// playhead_lag [REPETITIONS]: "Ripeti" through the real main window at a private PulseAudio null
// sink, a passage of seven 0.3 s notes played REPETITIONS times (10 unless told): how far the
// playhead over the piano roll is behind the sound the sink plays, as the sink's own clock places
// that sound. Looked at every 2 ms (what the window shows at any moment: the time of the last
// move), and at each move (what the stream's clock says, against the sink's).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "audition/listening.hpp"
#include "bench/bench_sound.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/private_sound_server.hpp"
#include "tests/support/sink_clock.hpp"
#include "ui/application_setup.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_engine.hpp"
#include "ui/main/main_window.hpp"
#include "ui/pictures/playhead_overlay.hpp"
#include "ui/program.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tivarno::testing::kSinkChannels;
using tivarno::testing::kSinkRate;

// The goal: the playhead within this of the sound.
constexpr double kGoalMs = 30;

struct Sighting {
    Clock::time_point when;
    double shown;
};

void Print(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-40s no figures\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    const double p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    std::printf("%-40s median %6.2f ms   95th %6.2f ms   max %6.2f ms   95th / %g ms %5.2f\n", what,
                median, p95, values.back(), kGoalMs, p95 / kGoalMs);
}

// How far each sighting's time is behind the sound's, in ms: the sink played the render's first
// sound (`firstSecond` into it) at `heard`, and a repetition lasts `period` seconds.
std::vector<double> Lags(const std::vector<Sighting>& sightings, Clock::time_point heard,
                         double firstSecond, double period) {
    std::vector<double> lags;
    for (const Sighting& sighting : sightings) {
        const double played =
            firstSecond + std::chrono::duration<double>(sighting.when - heard).count();
        // The first 50 ms: the stream's clock still settling on the sink's.
        if (played < firstSecond + 0.05) continue;
        double lag = std::fmod(played, period) - sighting.shown;
        // Across a boundary the two may stand in different repetitions.
        if (lag > period / 2) lag -= period;
        if (lag < -period / 2) lag += period;
        lags.push_back(std::fabs(lag) * 1000);
    }
    return lags;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tivarno::bench::BenchSound server;
    if (!server.ready()) return 1;
    tivarno::testing::SinkClock& sink = server.sink();
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    tivarno::UseRendererProgram(TIVARNO_RENDERER_BUILT);

    tivarno::Program program;
    tivarno::MainWindow& main = program.mainWindow();
    main.findChild<QLineEdit*>("TbP3")->setText("0.3");
    QTest::mouseClick(main.findChild<QPushButton*>("CmAssegna"), Qt::LeftButton);
    QTest::mouseClick(main.findChild<QPushButton*>("CmCmp"), Qt::LeftButton);
    auto* listening = main.findChild<tivarno::ListeningControls*>();
    auto* playhead = main.findChild<tivarno::PlayheadOverlay*>("PcCursore");
    auto* repeat = main.findChild<QPushButton*>("CmRipeti");
    if (playhead == nullptr || repeat == nullptr) {
        std::fprintf(stderr, "no playhead or no \"Ripeti\" in this tree\n");
        return 1;
    }

    tivarno::ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    std::vector<float> sound;
    tivarno::RenderToEnd(TIVARNO_RENDERER_BUILT, tivarno::PlanListening(texts).csd, &sound);
    std::size_t first = 0;
    while (first < sound.size() && sound[first] == 0.0f) ++first;
    const double firstSecond = static_cast<double>(first / kSinkChannels) / kSinkRate;
    const double period = static_cast<double>(sound.size() / kSinkChannels) / kSinkRate;

    // One press played to its end warms the server up.
    QTest::mouseClick(main.findChild<QPushButton*>("CmAscolta"), Qt::LeftButton);
    while (listening->isBusy()) QTest::qWait(10);

    std::vector<Sighting> looked, moved;
    QObject::connect(listening, &tivarno::ListeningControls::playheadMoved, [&](double seconds) {
        moved.push_back({Clock::now(), seconds});
    });
    sink.reset();
    QTest::mouseClick(repeat, Qt::LeftButton);
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(repetitions * period));
    while (Clock::now() < end && listening->isBusy()) {
        QTest::qWait(2);
        if (const std::optional<double> shown = playhead->shownTime())
            looked.push_back({Clock::now(), *shown});
    }
    const bool played = listening->isPlaying();
    QTest::mouseClick(repeat, Qt::LeftButton);
    const std::optional<Clock::time_point> heard = sink.firstSound();
    if (!played || !heard) {
        std::fprintf(stderr, "the repetitions did not play: %s\n",
                     listening->caption().toStdString().c_str());
        return 1;
    }
    std::printf("%d repetitions of a %.3f s sound at a null sink, %zu looks, %zu moves\n",
                repetitions, period, looked.size(), moved.size());
    Print("playhead behind the sound, looked at", Lags(looked, *heard, firstSecond, period));
    Print("playhead behind the sound, at a move", Lags(moved, *heard, firstSecond, period));
    return 0;
}
