// SPDX-License-Identifier: GPL-3.0-or-later
// When sound reaches a private null sink: its monitor recorded in this process, each frame
// stamped with the steady clock's time at which the sink played it.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct pa_simple;

namespace tivarno::testing {

// Records "<sink>.monitor" of the server PULSE_SERVER names, from construction to destruction.
class SinkClock {
  public:
    using Time = std::chrono::steady_clock::time_point;

    // Connects (errors go to `error`, and ready() is false then).
    SinkClock(const std::string& sink, int sampleRate, int channels, std::string& error);
    ~SinkClock();
    SinkClock(const SinkClock&) = delete;
    SinkClock& operator=(const SinkClock&) = delete;

    bool ready() const { return stream_ != nullptr; }
    // Forgets the sound heard so far.
    void reset();
    // When the first frame that is not silence (a sample not zero) since reset() was played;
    // none yet: empty.
    std::optional<Time> firstSound() const;
    // When the last frame louder than -60 dBFS was played; none yet: empty.
    std::optional<Time> lastSound() const;

  private:
    void record();

    pa_simple* stream_ = nullptr;
    int sampleRate_;
    int channels_;
    std::atomic<bool> ending_{false};
    mutable std::mutex mutex_;
    std::optional<Time> first_;
    std::optional<Time> last_;
    std::thread recorder_;
};

}  // namespace tivarno::testing
