// SPDX-License-Identifier: GPL-3.0-or-later
// One stream of sound to the desktop's sound server, fed block by block as the renderer makes it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tivarno {

// What a stream plays: interleaved float frames, 1.0 being full scale.
struct SoundFormat {
    int sampleRate = 44100;
    int channels = 2;
};

enum class SoundOutputState {
    // Accepting samples, or playing what it was given.
    Playing,
    // Drained: everything written was played to its end.
    Finished,
    // Stopped by stop().
    Stopped,
    // The sound server went away (or refused the stream) while it played; lostReason() says why.
    Lost,
};

// A stream opened by OpenSoundOutput. Every member is called from one thread (the window's); none
// of them waits for the sound server beyond a few milliseconds.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;

    // Frames that write() accepts now without waiting: the stream keeps a few seconds queued.
    virtual std::size_t room() const = 0;
    // Queues up to `frames` frames of `samples` (frames × channels values) and returns how many it
    // took (at most room()). Playback starts with the first frames written.
    virtual std::size_t write(const float* samples, std::size_t frames) = 0;
    // No more frames will come: what is queued plays to its end, then the state is Finished.
    virtual void drain() = 0;
    // Silence at once (what is queued is dropped at the server); the state becomes Stopped.
    virtual void stop() = 0;

    virtual SoundOutputState state() const = 0;
    // Why the stream was lost, in Italian; empty otherwise.
    virtual std::string lostReason() const = 0;
    // Seconds of sound the server has played so far (for the caption's counter and a playhead).
    virtual double playedSeconds() const = 0;
};

// Connects afresh to the sound server (a server that restarted or started late is used) and opens
// a playback stream of `format`. Null when it cannot: `error` then says why, in Italian.
std::unique_ptr<SoundOutput> OpenSoundOutput(const SoundFormat& format, std::string& error);

}  // namespace tivarno
