// Plays a rendered sound on the default audio output, one sound at a time.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QAudioSink;

namespace tivarno {

// The audio stack is touched only by the first play: a start that never plays pays nothing.
class SoundPlayer : public QObject {
    Q_OBJECT

  public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts `pcm` (interleaved stereo 16-bit samples at `sampleRate`) on the default output,
    // stopping a sound still playing. Empty optional: it plays. Otherwise why it cannot, in
    // Italian: no audio output or sound server, or one that refuses the format or the start.
    std::optional<QString> play(const std::vector<std::int16_t>& pcm, int sampleRate);

    // Stops at once; nothing when nothing plays.
    void stop();
    bool isPlaying() const { return sink_ != nullptr; }

  signals:
    // The sound played to its end (a stop() does not report it).
    void finished();

  private:
    void release();

    QAudioSink* sink_ = nullptr;
    QByteArray bytes_;
    QBuffer buffer_;
};

}  // namespace tivarno
