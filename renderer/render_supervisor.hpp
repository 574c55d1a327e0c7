// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of one renderer process: start it, feed it the text, read it, end it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audition/render_account.hpp"
#include "audition/render_protocol.hpp"

namespace tivarno {

// When the supervisor gives up on a renderer.
struct SupervisionLimits {
    // Compiling: no message and no sound for this long is a hang.
    std::chrono::milliseconds compileSilence{20000};
    // Performing: no block although the program asked for one, for this long, is a hang.
    std::chrono::milliseconds performanceSilence{4000};
    // The renderer's resident memory (the only memory limit of a sanitizer build).
    std::size_t residentBytes = std::size_t{1} << 30;
    // Sound the program holds before it stops reading: the rest waits in the renderer.
    double aheadSeconds = 3;
};

class RenderProcess {
  public:
    // Starts `program` (the tivarno-renderer executable) with pipes for its input and output; it
    // loads Csound and waits for a text. Null when it cannot be started: `error` says why.
    static std::unique_ptr<RenderProcess> Start(const std::string& program, std::string& error,
                                                const SupervisionLimits& limits = {});
    ~RenderProcess();
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    // Gives it the text to render (once), to be rendered in `folder` when one is given (the
    // composer's orchestra's); the limits' clocks start now. Never waits.
    void send(std::string_view csd, std::string_view folder = {});
    // The descriptor to watch for what the renderer writes (-1 once it has ended).
    int outputDescriptor() const { return output_; }

    // Writes what is left of the text, reads what arrived and applies the limits; never waits.
    void pump();

    // The sound's format, from the renderer's first frames.
    const std::optional<SoundBlockFormat>& format() const { return format_; }
    // Interleaved samples read and not yet taken.
    std::size_t queuedSamples() const { return samples_.size(); }
    // Moves up to `count` queued samples into `into` and returns how many.
    std::size_t take(float* into, std::size_t count);
    // The renderer's outcome: it arrives once Csound has stopped, ahead of the sound still queued.
    const std::optional<RenderOutcomeRecord>& outcome() const { return end_.outcome; }
    // Everything Csound wrote so far.
    const std::string& messages() const { return end_.messages; }
    // Nothing more will arrive: the renderer ended (and everything it sent was read) or was
    // ended. The queued samples may still be taken.
    bool ended() const { return ended_; }
    // How it ended; meaningful once ended().
    const RenderAccount& end() const { return end_; }
    // Kills the renderer now (a second press): ended() holds at once.
    void stop() { kill(SupervisorStop::Stopped); }
    // The renderer's resident memory, read at the last pump.
    std::size_t residentBytes() const { return resident_; }

  private:
    RenderProcess(pid_t pid, int input, int output, const SupervisionLimits& limits);
    void kill(SupervisorStop why);
    void reap(bool wait);
    void read();
    void handle(Frame frame);

    pid_t pid_;
    int input_;
    int output_;
    SupervisionLimits limits_;
    std::string text_;
    std::size_t textWritten_ = 0;
    bool sent_ = false;
    FrameReader reader_;
    std::optional<SoundBlockFormat> format_;
    std::deque<float> samples_;
    std::chrono::steady_clock::time_point lastProgress_;
    std::size_t resident_ = 0;
    bool ended_ = false;
    bool exited_ = false;
    RenderAccount end_;
};

}  // namespace tivarno

namespace tivarno {

// Starts a renderer from `program`, renders `csd` (in `folder` when given) and waits for the end,
// polling its output: for tests, the fuzz target and the benchmarks. The sound is appended to
// `sound` when given.
RenderAccount RenderToEnd(const std::string& program, std::string_view csd,
                          std::vector<float>* sound = nullptr, const SupervisionLimits& limits = {},
                          std::string_view folder = {});

}  // namespace tivarno
