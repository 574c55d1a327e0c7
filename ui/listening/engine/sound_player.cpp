// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/listening/engine/sound_player.hpp"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <utility>

#include "audition/listening.hpp"

namespace tivarno {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    // A sound still playing gets its `ended(false)` from here, so what that callback uses must
    // still exist.
    stop();
}

std::optional<QString> SoundPlayer::play(const std::vector<std::int16_t>& pcm, int sampleRate,
                                         Ended ended) {
    // The previous sound's `ended(false)` runs inside this call, before the device is looked up.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return QString::fromStdString(NoAudioOutputMessage(ListeningWindow::Main));
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        return "L'uscita audio «" + device.description() +
               "» non accetta suono stereo a 16 bit e " + QString::number(sampleRate) + " Hz.";
    }

    // A copy, because the sink goes on reading after this method has returned.
    bytes_ = QByteArray(reinterpret_cast<const char*>(pcm.data()),
                        static_cast<qsizetype>(pcm.size() * sizeof(std::int16_t)));
    // The buffer must be closed when its data is set; release() closed it after the last sound.
    buffer_.setBuffer(&bytes_);
    buffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, format, this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // Idle: the whole buffer, its silent tail included, has gone to the server.
        if (state == QAudio::IdleState && sink_ != nullptr) release(true);
    });
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) {
        release(false);
        return "L'uscita audio «" + device.description() + "» non si apre.";
    }
    // Kept only once the sink has started, so a failed start is told by the return value and not
    // by `ended` as well.
    ended_ = std::move(ended);
    return std::nullopt;
}

void SoundPlayer::stop() {
    release(false);
}

void SoundPlayer::release(bool toTheEnd) {
    if (sink_ == nullptr) return;
    QAudioSink* sink = sink_;
    // Cleared first, so that a nested call returns at the top.
    sink_ = nullptr;
    sink->disconnect(this);
    sink->stop();
    // Not deleted inside its own signal.
    sink->deleteLater();
    buffer_.close();
    // Emptied before the call, so `ended` runs once and may itself start another sound with
    // play().
    if (Ended ended = std::exchange(ended_, nullptr)) ended(toTheEnd);
}

}  // namespace tivarno
