// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a rendered sound through a sound output, one sound at a time.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/listening/sound_output.hpp"
#include "ui/widgets/failure.hpp"

namespace tivarno {

// Feeds the whole sound to the stream from the window's thread, a few seconds ahead.
class SoundPlayer : public QObject {
  public:
    // Called once for each sound that started: true when it played to its end.
    using Ended = std::function<void(bool toTheEnd)>;

    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts `pcm` (interleaved stereo 16-bit samples at `sampleRate`) on a new stream, ending a
    // sound still playing first; once it plays, `ended` follows. Fails with why it cannot, in
    // Italian: no sound server, or one that refuses the stream.
    Attempt<> play(const std::vector<std::int16_t>& pcm, int sampleRate, Ended ended);

    // Stops at once; nothing when nothing plays.
    void stop();

  private:
    void feed();
    void release(bool toTheEnd);

    std::unique_ptr<SoundOutput> output_;
    std::vector<std::int16_t> pcm_;
    // The first frame of pcm_ not yet written.
    std::size_t nextFrame_ = 0;
    QTimer feeder_;
    Ended ended_;
};

}  // namespace tivarno
