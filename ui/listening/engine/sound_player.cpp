// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/engine/sound_player.hpp"

#include <algorithm>
#include <utility>

#include "ui/listening/engine/pulse_sound_output.hpp"

namespace tivarno {
namespace {

constexpr int kFeedMilliseconds = 20;
constexpr int kChannels = 2;

}  // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
    feeder_.setInterval(kFeedMilliseconds);
    connect(&feeder_, &QTimer::timeout, this, &SoundPlayer::feed);
}

SoundPlayer::~SoundPlayer() {
    stop();
}

Attempt<> SoundPlayer::play(const std::vector<std::int16_t>& pcm, int sampleRate, Ended ended) {
    stop();
    std::string error;
    output_ = OpenPulseSoundOutput({sampleRate, kChannels}, error);
    if (output_ == nullptr) return Failure{QString::fromStdString(error)};
    pcm_ = pcm;
    nextFrame_ = 0;
    ended_ = std::move(ended);
    feed();
    feeder_.start();
    return Done{};
}

void SoundPlayer::stop() {
    release(false);
}

void SoundPlayer::feed() {
    const std::size_t frames = pcm_.size() / kChannels;
    if (nextFrame_ < frames) {
        const std::size_t count = std::min(output_->room(), frames - nextFrame_);
        std::vector<float> block(count * kChannels);
        std::transform(pcm_.begin() + static_cast<std::ptrdiff_t>(nextFrame_ * kChannels),
                       pcm_.begin() + static_cast<std::ptrdiff_t>((nextFrame_ + count) * kChannels),
                       block.begin(), [](std::int16_t sample) { return sample / 32768.0f; });
        nextFrame_ += output_->write(block.data(), count);
    }
    if (nextFrame_ == frames) output_->drain();
    switch (output_->state()) {
        case SoundOutputState::Playing:
            break;
        case SoundOutputState::Finished:
            release(true);
            break;
        case SoundOutputState::Stopped:
        case SoundOutputState::Lost:
            release(false);
            break;
    }
}

void SoundPlayer::release(bool toTheEnd) {
    if (output_ == nullptr) return;
    feeder_.stop();
    output_->stop();
    output_.reset();
    pcm_.clear();
    if (Ended ended = std::exchange(ended_, nullptr)) ended(toTheEnd);
}

}  // namespace tivarno
