// SPDX-License-Identifier: GPL-3.0-or-later
// The sound output through the listening module, played into a private PulseAudio null sink and
// recorded from its monitor: what it plays, how it stops, a server that dies or comes late, and
// nothing written under the home folder. CTest runs each case in a process of its own.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audition/listening.hpp"
#include "tests/support/private_sound_server.hpp"
#include "ui/listening/sound_output.hpp"

namespace tivarno {
namespace {

namespace fs = std::filesystem;
using testing::FirstSoundingFrame;
using testing::PrivateSoundServer;
using testing::SinkRecorder;
using testing::TempFolder;
using testing::UseSoundServer;

constexpr SoundFormat kFormat{testing::kSinkRate, testing::kSinkChannels};
constexpr float kThreshold = 1e-3f;

// `seconds` of a 440 Hz tone on the left and 660 Hz on the right, starting at full amplitude.
std::vector<float> Tone(double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kFormat.sampleRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kFormat.sampleRate;
        samples[2 * i] = static_cast<float>(0.5 * std::cos(2 * std::numbers::pi * 440 * t));
        samples[2 * i + 1] = static_cast<float>(0.25 * std::cos(2 * std::numbers::pi * 660 * t));
    }
    return samples;
}

// The frames of `tone` that come before the frame heard at `start`: where the next
// 100 frames heard match the tone best.
std::size_t MissedBeginning(const std::vector<float>& heard, std::size_t start,
                            const std::vector<float>& tone) {
    constexpr std::size_t kCompared = 100;
    std::size_t best = 0;
    double bestError = 1e300;
    for (std::size_t missed = 0; missed + kCompared < tone.size() / 2 && missed < 4410; ++missed) {
        double error = 0;
        for (std::size_t i = 0; i < 2 * kCompared && 2 * start + i < heard.size(); ++i) {
            error += std::fabs(heard[2 * start + i] - tone[2 * missed + i]);
        }
        if (error < bestError) {
            bestError = error;
            best = missed;
        }
    }
    return best;
}

// Writes all of `samples` as room allows, then drains.
void WriteAll(SoundOutput& output, const std::vector<float>& samples) {
    const std::size_t frames = samples.size() / 2;
    std::size_t done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < frames && clock.elapsed() < 20000) {
        done += output.write(samples.data() + 2 * done, frames - done);
        if (done < frames) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    output.drain();
}

// Waits at most `milliseconds` for the state to leave Playing.
SoundOutputState AwaitEnd(const SoundOutput& output, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (output.state() == SoundOutputState::Playing && clock.elapsed() < milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return output.state();
}

// Plays `samples` to their end on a new stream.
void Play(const std::vector<float>& samples) {
    std::string error;
    const std::unique_ptr<SoundOutput> output = OpenSoundOutput(kFormat, error);
    ASSERT_NE(output, nullptr) << error;
    WriteAll(*output, samples);
    EXPECT_EQ(AwaitEnd(*output, 20000), SoundOutputState::Finished);
}

// Plays a short tone while recording: the frames heard.
std::vector<float> PlayAndRecord(const fs::path& file, const std::vector<float>& samples) {
    SinkRecorder recorder(file);
    EXPECT_TRUE(recorder.started());
    Play(samples);
    return recorder.finish();
}

struct Server {
    TempFolder folder;
    PrivateSoundServer server{folder.path()};
    Server() { UseSoundServer(folder.path(), server.address()); }
};

TEST(SoundOutput, PlaysEveryFrameItWasGivenAndCountsThePlayedTime) {
    Server sound;
    ASSERT_TRUE(sound.server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    // The first recording after the server starts may lose its beginning.
    PlayAndRecord(sound.folder.path() / "warm-up.raw", Tone(0.2));

    const std::vector<float> tone = Tone(0.75);
    SinkRecorder recorder(sound.folder.path() / "capture.raw");
    ASSERT_TRUE(recorder.started());
    std::string error;
    const std::unique_ptr<SoundOutput> output = OpenSoundOutput(kFormat, error);
    ASSERT_NE(output, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_GE(output->room(), static_cast<std::size_t>(2 * kFormat.sampleRate))
        << "a few seconds are queued";
    WriteAll(*output, tone);
    ASSERT_EQ(AwaitEnd(*output, 5000), SoundOutputState::Finished);
    EXPECT_NEAR(output->playedSeconds(), 0.75, 0.05);
    EXPECT_EQ(output->write(tone.data(), 1), 0u) << "a drained stream takes no more";
    const std::vector<float> heard = recorder.finish();

    // A stream that starts on a running sink is mixed in by rewinding what the sink had already
    // made (its latency, a few milliseconds): the loudspeaker plays the whole stream, but the
    // monitor had already sent those frames and misses that much of the beginning.
    const std::size_t start = FirstSoundingFrame(heard, 2, kThreshold);
    const std::size_t missed = MissedBeginning(heard, start, tone);
    EXPECT_LT(missed, static_cast<std::size_t>(0.02 * kFormat.sampleRate));
    const std::size_t frames = tone.size() / 2 - missed;
    ASSERT_LE((start + frames) * 2, heard.size()) << "the recording ends too soon";
    float largest = 0;
    for (std::size_t i = 0; i < 2 * frames; ++i) {
        largest = std::max(largest, std::fabs(heard[2 * start + i] - tone[2 * missed + i]));
    }
    EXPECT_LT(largest, 1e-4f) << "the sink plays the frames as written";
    EXPECT_EQ(testing::EndOfSound(heard, 2, kThreshold), start + frames);
}

TEST(SoundOutput, StopSilencesTheServerAtOnce) {
    Server sound;
    ASSERT_TRUE(sound.server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    PlayAndRecord(sound.folder.path() / "warm-up.raw", Tone(0.2));

    SinkRecorder recorder(sound.folder.path() / "capture.raw");
    ASSERT_TRUE(recorder.started());
    std::string error;
    const std::unique_ptr<SoundOutput> output = OpenSoundOutput(kFormat, error);
    ASSERT_NE(output, nullptr) << error;
    const std::vector<float> tone = Tone(2.5);
    ASSERT_EQ(output->write(tone.data(), tone.size() / 2), tone.size() / 2);
    QTest::qWait(500);
    QElapsedTimer clock;
    clock.start();
    output->stop();
    EXPECT_LT(clock.elapsed(), 5) << "stop() waits for nothing";
    const double played = output->playedSeconds();
    EXPECT_EQ(output->state(), SoundOutputState::Stopped);
    EXPECT_EQ(output->room(), 0u);
    EXPECT_EQ(output->write(tone.data(), 1), 0u);
    EXPECT_NEAR(played, 0.5, 0.1);
    const std::vector<float> heard = recorder.finish();

    const std::size_t start = FirstSoundingFrame(heard, 2, kThreshold);
    const std::size_t end = testing::EndOfSound(heard, 2, kThreshold);
    ASSERT_LT(start, end) << "nothing was heard";
    // Bench measures the time from stop() to silence; this bound fails on a stream that plays
    // its queue out.
    const double heardSeconds = static_cast<double>(end - start) / kFormat.sampleRate;
    EXPECT_NEAR(heardSeconds, played, 0.05);
}

// A composer's mono orchestra at its own rate: the one channel is heard on both sides, at its
// level, for as long as it lasts.
TEST(SoundOutput, AMonoStreamAtAnotherRatePlaysOnBothChannels) {
    Server sound;
    ASSERT_TRUE(sound.server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    PlayAndRecord(sound.folder.path() / "warm-up.raw", Tone(0.2));

    constexpr SoundFormat kMono{48000, 1};
    std::vector<float> tone(24000);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0));
    SinkRecorder recorder(sound.folder.path() / "capture.raw");
    ASSERT_TRUE(recorder.started());
    std::string error;
    const std::unique_ptr<SoundOutput> output = OpenSoundOutput(kMono, error);
    ASSERT_NE(output, nullptr) << error;
    std::size_t done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < tone.size() && clock.elapsed() < 20000) {
        done += output->write(tone.data() + done, tone.size() - done);
        if (done < tone.size()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    output->drain();
    ASSERT_EQ(AwaitEnd(*output, 5000), SoundOutputState::Finished);
    const std::vector<float> heard = recorder.finish();

    const std::size_t start = FirstSoundingFrame(heard, 2, kThreshold);
    const std::size_t end = testing::EndOfSound(heard, 2, kThreshold);
    ASSERT_LT(start, end) << "nothing was heard";
    EXPECT_NEAR(static_cast<double>(end - start) / kFormat.sampleRate, 0.5, 0.03);
    float left = 0, right = 0;
    for (std::size_t frame = start; frame < end; ++frame) {
        left = std::max(left, std::fabs(heard[2 * frame]));
        right = std::max(right, std::fabs(heard[2 * frame + 1]));
    }
    // The server spreads one channel over two without lowering it, and resamples 48 kHz.
    EXPECT_NEAR(left, 0.5f, 0.02f);
    EXPECT_NEAR(right, 0.5f, 0.02f);
}

TEST(SoundOutput, AServerThatDiesIsLostAndTheNextOpenPlaysOnceItIsBack) {
    TempFolder folder;
    std::unique_ptr<SoundOutput> output;
    {
        PrivateSoundServer server(folder.path());
        ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
        UseSoundServer(folder.path(), server.address());
        std::string error;
        output = OpenSoundOutput(kFormat, error);
        ASSERT_NE(output, nullptr) << error;
        const std::vector<float> tone = Tone(2);
        output->write(tone.data(), tone.size() / 2);
        QTest::qWait(300);
        server.kill();
        EXPECT_EQ(AwaitEnd(*output, 2000), SoundOutputState::Lost);
        EXPECT_NE(output->lostReason().find("server del suono"), std::string::npos)
            << output->lostReason();
        EXPECT_EQ(output->room(), 0u);
        QElapsedTimer clock;
        clock.start();
        output->stop();
        output->drain();
        EXPECT_LT(clock.elapsed(), 5) << "a lost stream answers at once";
        EXPECT_EQ(output->state(), SoundOutputState::Lost);

        std::string refused;
        EXPECT_EQ(OpenSoundOutput(kFormat, refused), nullptr);
        EXPECT_EQ(refused, NoAudioOutputMessage(ListeningWindow::Main));
    }
    PrivateSoundServer again(folder.path());
    ASSERT_TRUE(again.running());
    PlayAndRecord(folder.path() / "warm-up.raw", Tone(0.2));
    const std::vector<float> heard = PlayAndRecord(folder.path() / "capture.raw", Tone(0.5));
    EXPECT_LT(FirstSoundingFrame(heard, 2, kThreshold), heard.size() / 2) << "nothing was heard";
}

TEST(SoundOutput, WithoutAServerItSaysSoAndTheNextOpenUsesAServerThatStartedSince) {
    TempFolder folder;
    UseSoundServer(folder.path(), "unix:" + (folder.path() / "native").string());
    std::string error;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(OpenSoundOutput(kFormat, error), nullptr);
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_EQ(error, NoAudioOutputMessage(ListeningWindow::Main));

    PrivateSoundServer server(folder.path());
    ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    PlayAndRecord(folder.path() / "warm-up.raw", Tone(0.2));
    const std::vector<float> heard = PlayAndRecord(folder.path() / "capture.raw", Tone(0.5));
    EXPECT_LT(FirstSoundingFrame(heard, 2, kThreshold), heard.size() / 2) << "nothing was heard";
}

// With the server named (PULSE_SERVER) and found in the session's runtime folder, as on a
// desktop.
TEST(SoundOutput, WritesNothingUnderTheHomeFolder) {
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "server named" : "server in the runtime folder");
        TempFolder folder;
        const fs::path runtime = folder.path() / "runtime";
        fs::create_directories(runtime / "pulse");
        fs::permissions(runtime, fs::perms::owner_all);
        fs::permissions(runtime / "pulse", fs::perms::owner_all);
        PrivateSoundServer server(runtime / "pulse");
        ASSERT_TRUE(server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
        UseSoundServer(folder.path(), server.address());
        if (!named) unsetenv("PULSE_SERVER");
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const fs::path home = folder.path() / "home";
        fs::create_directory(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("PULSE_COOKIE");
        Play(Tone(0.2));
        EXPECT_TRUE(fs::is_empty(home)) << "something was written in " << home;
    }
}

TEST(SoundOutput, AFormatTheServerCannotTakeIsRefusedInItalian) {
    Server sound;
    ASSERT_TRUE(sound.server.running()) << "could not start " << TIVARNO_PULSEAUDIO;
    std::string error;
    EXPECT_EQ(OpenSoundOutput({44100, 0}, error), nullptr);
    EXPECT_EQ(error, "Il server del suono (PulseAudio) non accetta suono a 0 canali e 44100 Hz.");
}

}  // namespace
}  // namespace tivarno
