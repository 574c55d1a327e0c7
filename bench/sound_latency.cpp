// SPDX-License-Identifier: GPL-3.0-or-later
// sound_latency [RUNS]: the sound output at a private PulseAudio null sink, through the listening
// module as the program uses it: from the first write to the first sample played, from stop()
// to silence, and how long open(), write() and stop() keep the calling thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_sound.hpp"
#include "tests/support/private_sound_server.hpp"
#include "tests/support/sink_clock.hpp"
#include "ui/listening/listening_engine.hpp"
#include "ui/listening/sound_output.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tivarno::testing::kSinkChannels;
using tivarno::testing::kSinkRate;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    std::vector<double> firstSample, silence, open, write, stop;
};

// Takes its own copy to sort. The values must not be empty, since they are indexed unchecked; main
// makes sure of that with at least one completed round.
void Print(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    // Integer arithmetic picks the rank: 30 values give index 28, the second largest, and the
    // median above is index 15, the upper of the middle two.
    const double p95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    std::printf("%-40s median %7.2f ms   95th %7.2f ms   max %7.2f ms\n", what, median, p95,
                values.back());
}

// Waits up to a second for `ready` to give a time.
template <typename Ready>
std::optional<Clock::time_point> Await(Ready ready) {
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < limit) {
        // The time returned is the one `ready` reports, not the moment of this poll, so the 200
        // microsecond sleep adds nothing to a figure taken from it.
        if (auto time = ready()) return time;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

// One round: a 0.5 s tone written at once, stopped 150 ms after it was first heard.
bool Round(tivarno::testing::SinkClock& sink, const std::vector<float>& tone, Figures* figures) {
    sink.reset();
    std::string error;
    const Clock::time_point opening = Clock::now();
    std::unique_ptr<tivarno::SoundOutput> output =
        tivarno::OpenSoundOutput({kSinkRate, kSinkChannels}, error);
    const Clock::time_point opened = Clock::now();
    if (output == nullptr) {
        std::fprintf(stderr, "cannot open: %s\n", error.c_str());
        return false;
    }
    const Clock::time_point writing = Clock::now();
    // The length is in frames, one sample for each channel, hence the division.
    output->write(tone.data(), tone.size() / kSinkChannels);
    const Clock::time_point written = Clock::now();
    const auto first = Await([&] { return sink.firstSound(); });
    if (!first) return false;
    // About 350 ms of the tone is still to come at stop(), so the silence that follows is due to
    // stop() and not to the tone running out.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const Clock::time_point stopping = Clock::now();
    output->stop();
    const Clock::time_point stopped = Clock::now();
    // Leaves time for sound already on its way to reach the sink before the last sound is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto last = sink.lastSound();
    if (figures != nullptr) {
        figures->firstSample.push_back(Milliseconds(*first - writing));
        // The last sound can be earlier than the call to stop(), which would give a negative time;
        // that counts as 0.
        figures->silence.push_back(std::max(0.0, Milliseconds(*last - stopping)));
        figures->open.push_back(Milliseconds(opened - opening));
        figures->write.push_back(Milliseconds(written - writing));
        figures->stop.push_back(Milliseconds(stopped - stopping));
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Text that is not a number reads as 0 and is raised to 1, so Print has at least one value of
    // each figure.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    tivarno::bench::BenchSound sound;
    if (!sound.ready()) return 1;
    tivarno::testing::SinkClock& sink = sound.sink();
    tivarno::UseListeningModuleFolder(TIVARNO_LISTENING_MODULE_FOLDER);
    // Half a second of interleaved samples: at 48000 Hz and 2 channels, 24000 frames or 48000
    // floats.
    std::vector<float> tone(static_cast<std::size_t>(kSinkRate / 2 * kSinkChannels));
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // The integer division gives the frame number, so the channels of one frame share the same
        // t and the same value.
        const double t = static_cast<double>(i / kSinkChannels) / kSinkRate;
        // The phase of 0.5 makes the very first sample about 0.24 instead of 0, so the tone is
        // audible to the sink clock from its first frame.
        tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t + 0.5));
    }
    // Warm-up rounds: a null `figures` keeps their times out of the results, and their outcome is
    // ignored.
    for (int warm = 0; warm < 3; ++warm) Round(sink, tone, nullptr);
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        if (!Round(sink, tone, &figures)) {
            std::fprintf(stderr, "round %d: nothing heard\n", run);
            return 1;
        }
    }
    std::printf("%d rounds at a null sink, %d Hz, %d channels, float\n", runs, kSinkRate,
                kSinkChannels);
    Print("first write to first sample", figures.firstSample);
    Print("stop() to silence", figures.silence);
    Print("OpenSoundOutput() returns", figures.open);
    Print("write() of 0.5 s returns", figures.write);
    Print("stop() returns", figures.stop);
    return 0;
}
