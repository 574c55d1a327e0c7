// SPDX-License-Identifier: GPL-3.0-or-later
// What the benches that time sound start from: a private PulseAudio with its null sink, used by
// this process and its children, and the clock of that sink.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/private_sound_server.hpp"
#include "tests/support/sink_clock.hpp"

namespace tivarno::bench {

class BenchSound {
  public:
    // Starts the server and records its sink; what fails is printed, and ready() is false then.
    BenchSound() : server_(folder_.path()) {
        if (!server_.running()) {
            std::fprintf(stderr, "cannot start %s\n", TIVARNO_PULSEAUDIO);
            return;
        }
        testing::UseSoundServer(folder_.path(), server_.address());
        std::string error;
        sink_.emplace("tivarno", testing::kSinkRate, testing::kSinkChannels, error);
        if (!sink_->ready()) {
            std::fprintf(stderr, "cannot record the sink: %s\n", error.c_str());
            sink_.reset();
        }
    }

    bool ready() const { return sink_.has_value(); }
    testing::SinkClock& sink() { return *sink_; }

  private:
    testing::TempFolder folder_;
    testing::PrivateSoundServer server_;
    std::optional<testing::SinkClock> sink_;
};

}  // namespace tivarno::bench
