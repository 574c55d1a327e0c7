// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a rendered sound on the default audio output, one sound at a time.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/widgets/failure.hpp"

class QAudioSink;

namespace tivarno {

// The audio stack is touched only by the first play.
class SoundPlayer : public QObject {
  public:
    // Called once for each sound that started: true when it played to its end.
    using Ended = std::function<void(bool toTheEnd)>;

    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts `pcm` (interleaved stereo 16-bit samples at `sampleRate`) on the default output,
    // ending a sound still playing first; once it plays, `ended` follows. Fails with why it
    // cannot, in Italian: no audio output or sound server, or one that refuses the format or the
    // start.
    Attempt<> play(const std::vector<std::int16_t>& pcm, int sampleRate, Ended ended);

    // Stops at once; nothing when nothing plays.
    void stop();

  private:
    void release(bool toTheEnd);

    QAudioSink* sink_ = nullptr;
    Ended ended_;
    QByteArray bytes_;
    QBuffer buffer_;
};

}  // namespace tivarno
