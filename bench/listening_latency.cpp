// SPDX-License-Identifier: GPL-3.0-or-later
// listening_latency [RUNS]: "Ascolta" through the real main window at a private PulseAudio null
// sink: press to the first sample played, a second press to silence, each beside the renderer's
// own start (process start to its first sound block) in the same run; then a 170 s passage: a
// 5 ms timer's lateness while it renders and plays, and the program's and the renderer's
// resident memory over its whole length.
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_sound.hpp"
#include "renderer/render_supervisor.hpp"
#include "tests/support/private_sound_server.hpp"
#include "tests/support/sink_clock.hpp"
#include "ui/application_setup.hpp"
#include "ui/listening/listening_controls.hpp"
#include "ui/listening/listening_engine.hpp"
#include "ui/main/main_window.hpp"
#include "ui/program.hpp"
#include "ui/widgets/output_box.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tivarno::testing::kSinkChannels;
using tivarno::testing::kSinkRate;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes its values by copy, so sorting leaves the caller's order alone. With an even count it
// picks the upper of the two middle values: 30 values give index 15, the 16th smallest. The vector
// must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Picks a measured value without interpolating: 30 values give index 30 * 95 / 100 = 28, the
// second largest. The vector must not be empty here either.
double Percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

// Resident memory of this process, in MB.
double ResidentMegabytes() {
    // The first two fields of statm are total and resident size, counted in pages. A page is taken
    // as 4096 bytes and a megabyte as 1e6 bytes, so 25000 pages come out as 102.4 MB.
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * 4096 / 1e6;
}

// The largest resident memory of this process's renderers (the one rendering, the spare), in MB.
double RendererMegabytes() {
    double largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        long parent = 0;
        // The fields read are pid, name in parentheses, state and parent pid. Entries of /proc
        // that are not processes, and processes gone since the listing, fail the read and are
        // skipped.
        if (!(stat >> pid >> name >> state >> parent) || parent != getpid()) continue;
        // The kernel cuts a process name to 15 characters, hence the missing end of the word.
        // Renaming the renderer's executable means changing this text too, or the function returns
        // 0.
        if (name != "(tivarno-rendere)") continue;
        std::ifstream statm(entry.path() / "statm");
        long size = 0, resident = 0;
        statm >> size >> resident;
        largest = std::max(largest, static_cast<double>(resident) * 4096 / 1e6);
    }
    return largest;
}

// Polls `ready` while running the event loop, so the window keeps working during the wait. It
// returns the time `ready` reports, not the time it was noticed, which keeps the polling step out
// of the measurement. After `milliseconds` without a time it returns nullopt, so a `ready` that
// never yields one makes a plain wait with events served.
template <typename Ready>
std::optional<Clock::time_point> Await(Ready ready, int milliseconds = 2000) {
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < limit) {
        if (auto time = ready()) return time;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return std::nullopt;
}

// The renderer's own start: from the process start to its first sound block.
double RendererStart(const std::string& program, const std::string& csd) {
    // The clock starts ahead of the process, so launching it and sending the text both count. A
    // failed start returns 0, and a renderer that ends without sound also ends the loop below.
    const Clock::time_point start = Clock::now();
    std::string error;
    auto process = tivarno::RenderProcess::Start(program, error);
    if (!process) return 0;
    process->send(csd);
    while (process->queuedSamples() == 0 && !process->ended()) process->pump();
    return Milliseconds(Clock::now() - start);
}

// Builds 300 lines whose second field climbs from 0 to just under 0.5 and whose third is the
// passage length, so the notes overlap nearly throughout. The arguments fill %1, %2, %3 by number,
// not by position: k = 150 with 170 seconds gives "i1  0.25  170  30  350".
QString LongPassage(int passageSeconds) {
    QString passage;
    for (int k = 0; k < 300; ++k) {
        passage +=
            QString("i1  %1  %3  30  %2\r\n").arg(k * 0.5 / 300).arg(200 + k).arg(passageSeconds);
    }
    return passage.trimmed();
}

}  // namespace

int main(int argc, char* argv[]) {
    // A count below 1, or text that atoi reads as 0, becomes 1, so the medians below have at least
    // one value.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    // The long passage's length: 170 s unless told.
    const int passageSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 170;
    // Line buffering shows each result as it is printed, even when the output goes to a pipe or
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Qt reads this variable when QApplication is constructed, so it must be set before that. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tivarno::bench::BenchSound sound;
    if (!sound.ready()) return 1;
    tivarno::testing::SinkClock& sink = sound.sink();
    QApplication app(argc, argv);
    tivarno::ConfigureApplication(app);
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    tivarno::UseRendererProgram(TIVARNO_RENDERER_BUILT);

    tivarno::Program program;
    tivarno::MainWindow& main = program.mainWindow();
    QTest::mouseClick(main.findChild<QPushButton*>("CmAssegna"), Qt::LeftButton);
    QTest::mouseClick(main.findChild<QPushButton*>("CmCmp"), Qt::LeftButton);
    auto* listen = main.findChild<QPushButton*>("CmAscolta");
    auto* listening = main.findChild<tivarno::ListeningControls*>();
    tivarno::ListeningTexts texts;
    texts.passage = main.outputText().toStdString();
    texts.note = main.firstNote();
    // The renderer is timed alone on the same passage the window plays, so the ratios compare
    // equal work.
    const std::string csd = tivarno::ListeningCsd(texts).value();

    std::vector<double> firstSample, silence, rendererStart;
    // Rounds -3 to -1 run in full but are not recorded, so first-use costs stay out of the
    // figures.
    for (int run = -3; run < runs; ++run) {
        sink.reset();
        const Clock::time_point press = Clock::now();
        QTest::mouseClick(listen, Qt::LeftButton);
        const auto first = Await([&] { return sink.firstSound(); });
        if (!first) {
            std::fprintf(stderr, "round %d: nothing heard\n", run);
            return 1;
        }
        Await([]() -> std::optional<Clock::time_point> { return std::nullopt; }, 150);
        const Clock::time_point stop = Clock::now();
        QTest::mouseClick(listen, Qt::LeftButton);
        // Lets sound still on its way reach the sink before lastSound() is read, and keeps the
        // renderer's own timing clear of the stop.
        Await([]() -> std::optional<Clock::time_point> { return std::nullopt; }, 250);
        const double renderer = RendererStart(TIVARNO_RENDERER_BUILT, csd);
        if (run < 0) continue;
        firstSample.push_back(Milliseconds(*first - press));
        // Sound last heard 12 ms after the second press gives 12. If it ended before the press, or
        // no time is known, the result is 0.
        silence.push_back(std::max(0.0, Milliseconds(sink.lastSound().value_or(stop) - stop)));
        rendererStart.push_back(renderer);
    }
    const double start = Median(rendererStart);
    std::printf("%d presses of the walk-through passage at a null sink\n", runs);
    std::printf("%-36s median %7.2f ms  95th %7.2f ms\n", "renderer's own start", start,
                Percentile95(rendererStart));
    std::printf("%-36s median %7.2f ms  95th %7.2f ms  ratio %5.2f\n", "press to first sample",
                Median(firstSample), Percentile95(firstSample), Median(firstSample) / start);
    std::printf("%-36s median %7.2f ms  95th %7.2f ms  ratio %5.2f\n", "second press to silence",
                Median(silence), Percentile95(silence), Median(silence) / start);

    // The long passage, played to its end.
    main.findChild<tivarno::OutputBox*>("TbOut")->setText(LongPassage(passageSeconds));
    QElapsedTimer clock;
    qint64 last = 0;
    std::vector<double> lateness;
    double worstLateness = 0, worstAt = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The first tick has no predecessor and only sets `last`. After that, ticks 7.2 ms apart
        // count as 2.2 ms late, and ticks closer than 5 ms as 0.
        if (last != 0) {
            lateness.push_back(std::max(0.0, (now - last) / 1e6 - 5));
            if (lateness.back() > worstLateness) {
                worstLateness = lateness.back();
                worstAt = last / 1e6;
            }
        }
        last = now;
    });
    const double before = ResidentMegabytes();
    double programPeak = before;
    double rendererPeak = 0;
    sink.reset();
    clock.start();
    tick.start();
    const Clock::time_point press = Clock::now();
    QTest::mouseClick(listen, Qt::LeftButton);
    const auto first = Await([&] { return sink.firstSound(); }, 10000);
    QTimer memory;
    memory.setInterval(500);
    // This runs on the same thread as the 5 ms timer, so the time spent scanning /proc can show up
    // in the lateness. A peak between two samples, 500 ms apart, goes unseen.
    QObject::connect(&memory, &QTimer::timeout, [&] {
        programPeak = std::max(programPeak, ResidentMegabytes());
        rendererPeak = std::max(rendererPeak, RendererMegabytes());
    });
    memory.start();
    while (listening->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The press's own end: the verdict back in the caption.
    Await([]() -> std::optional<Clock::time_point> { return std::nullopt; }, 100);
    tick.stop();
    // A time of -1.00 means that no sound came within the 10 seconds allowed.
    std::printf("a %d s passage of 300 notes: press to first sample %.2f ms\n", passageSeconds,
                first ? Milliseconds(*first - press) : -1.0);
    std::printf("%-36s median %7.2f ms  95th %7.2f ms  max %7.2f ms  ratio %5.2f\n",
                "5 ms timer's lateness", Median(lateness), Percentile95(lateness),
                *std::max_element(lateness.begin(), lateness.end()), Median(lateness) / start);
    std::printf(
        "program's resident memory: %.1f MB before, %.1f MB at most while it played "
        "(+%.1f MB)\n",
        before, programPeak, programPeak - before);
    std::printf("the renderer's resident memory: at most %.1f MB\n", rendererPeak);
    std::printf("caption at the end: %s\n", listening->caption().toStdString().c_str());
    return 0;
}
