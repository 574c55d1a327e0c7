// SPDX-License-Identifier: GPL-3.0-or-later
// A PulseAudio of the test's own with one null sink, and a recorder of what that sink plays.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.hpp"

namespace tivarno::testing {

// A child process with its standard output into `output`, ended with SIGTERM when it goes out
// of scope.
class Child {
  public:
    Child(const std::vector<std::string>& arguments, const std::filesystem::path& output);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends `signal` and waits for the end.
    void end(int signal);

  private:
    pid_t pid_ = -1;
};

// Tells libpulse, in this process and its children, to reach `server` and never start one.
void UseSoundServer(const std::filesystem::path& folder, const std::string& server);

// The sample rate and channels of the null sink.
inline constexpr int kSinkRate = 44100;
inline constexpr int kSinkChannels = 2;

// PulseAudio (TIVARNO_PULSEAUDIO) with one null sink "tivarno" taking 32-bit float, reached
// through the socket "native" in `folder`; it answers once running() is true.
class PrivateSoundServer {
  public:
    explicit PrivateSoundServer(const std::filesystem::path& folder);
    bool running() const;
    std::string address() const;
    // Kills the server (SIGKILL): it dies as a crashed server does, without a goodbye.
    void kill();

  private:
    std::filesystem::path socket_;
    Child server_;
};

// Records the null sink's monitor as 32-bit float frames (parec, TIVARNO_PAREC) into `file`
// until finish(). The constructor returns once frames arrive (at most five seconds).
class SinkRecorder {
  public:
    explicit SinkRecorder(const std::filesystem::path& file);
    // Frames are arriving.
    bool started() const { return recording_; }
    // Ends the recording and gives the interleaved samples.
    std::vector<float> finish();

  private:
    std::filesystem::path file_;
    Child recorder_;
    bool recording_ = false;
};

// The first frame of interleaved `samples` with a value beyond `threshold`; the frame count when
// none is.
std::size_t FirstSoundingFrame(const std::vector<float>& samples, int channels, float threshold);
// One past the last such frame; 0 when none is.
std::size_t EndOfSound(const std::vector<float>& samples, int channels, float threshold);

}  // namespace tivarno::testing
