// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/sink_clock.hpp"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cmath>
#include <vector>

namespace tivarno::testing {
namespace {

// The end of a sound: its fade past -60 dBFS. Its start is its first sample that is not zero,
// as the sink plays exact zeros until then: a passage may open far below -60 dBFS (300 quiet
// notes whose phases cancel take over 100 ms to reach it) and still be heard from its first one.
constexpr float kThreshold = 1e-3f;
// Frames read at a time: a millisecond at 44.1 kHz.
constexpr int kBlockFrames = 44;

}  // namespace

SinkClock::SinkClock(const std::string& sink, int sampleRate, int channels, std::string& error)
    : sampleRate_(sampleRate), channels_(channels) {
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(sampleRate),
                                      static_cast<std::uint8_t>(channels)};
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(kBlockFrames * channels * sizeof(float));
    int code = 0;
    stream_ =
        pa_simple_new(nullptr, "tivarno-sink-clock", PA_STREAM_RECORD, (sink + ".monitor").c_str(),
                      "sink clock", &sampleFormat, nullptr, &buffer, &code);
    if (stream_ == nullptr) {
        error = pa_strerror(code);
        return;
    }
    recorder_ = std::thread([this] { record(); });
}

SinkClock::~SinkClock() {
    ending_ = true;
    if (recorder_.joinable()) recorder_.join();
    if (stream_ != nullptr) pa_simple_free(stream_);
}

void SinkClock::reset() {
    std::lock_guard lock(mutex_);
    first_.reset();
    last_.reset();
}

std::optional<SinkClock::Time> SinkClock::firstSound() const {
    std::lock_guard lock(mutex_);
    return first_;
}

std::optional<SinkClock::Time> SinkClock::lastSound() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void SinkClock::record() {
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * channels_));
    while (!ending_) {
        int code = 0;
        if (pa_simple_read(stream_, block.data(), block.size() * sizeof(float), &code) < 0) return;
        const Time arrived = std::chrono::steady_clock::now();
        // The block's last frame was played `latency` ago; each earlier one a frame before.
        const pa_usec_t latency = pa_simple_get_latency(stream_, &code);
        const auto frame = std::chrono::duration<double>(1.0 / sampleRate_);
        const Time lastFrame = arrived - std::chrono::microseconds(latency);
        std::lock_guard lock(mutex_);
        for (int i = 0; i < kBlockFrames; ++i) {
            bool heard = false, sounding = false;
            for (int c = 0; c < channels_; ++c) {
                const float sample = block[static_cast<std::size_t>(i * channels_ + c)];
                heard = heard || sample != 0.0f;
                sounding = sounding || std::fabs(sample) > kThreshold;
            }
            if (!heard) continue;
            const Time played = lastFrame - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                (kBlockFrames - 1 - i) * frame);
            if (!first_) first_ = played;
            if (sounding) last_ = played;
        }
    }
}

}  // namespace tivarno::testing
