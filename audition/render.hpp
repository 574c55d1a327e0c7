// SPDX-License-Identifier: GPL-3.0-or-later
// Csound run inside the program on a whole .csd text, its sound kept in memory.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "audition/listening.hpp"

namespace tivarno {

// The sound Csound made: interleaved frames of `channels` samples, in Csound's own units (a
// sample of magnitude `fullScale`, the orchestra's 0dbfs, is full scale).
struct Rendering {
    std::vector<double> samples;
    int channels = 2;
    double sampleRate = 44100;
    double fullScale = 32768;
    // The largest magnitude of any sample, read from the buffer.
    double peak = 0;
    // Everything Csound wrote while it read and played the text, in its own words and language.
    std::string messages;

    std::size_t frameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    double seconds() const { return static_cast<double>(frameCount()) / sampleRate; }
};

// Csound would not play the text, or played it with errors, or for longer than kLongestRender.
struct RenderRefusal {
    // The first line Csound wrote about the failure, as it wrote it.
    std::string firstErrorLine;
    // Csound's own count of errors during the performance; 0 when it refused to compile or start.
    int errorCount = 0;
    std::string messages;
    // Stopped at kLongestRender; Csound itself found no fault.
    bool tooLong = false;
};

using RenderOutcome = std::variant<Rendering, RenderRefusal>;

// Compiles and performs `csd` with the real Csound library as `csound -n -d` would, inside this
// process and without a file or a console: the sound goes to memory, Csound's messages to the
// result. Any <CsOptions> of the text are obeyed. A refusal: the text does not compile, the engine
// does not start, an error occurred while it played (an init error deletes a note and would
// leave silence where it should sound), or the sound runs past kLongestRender. The outcome is read
// from Csound's return codes and error count and the peak from the buffer, never from the wording
// of its messages.
RenderOutcome Render(std::string_view csd);

}  // namespace tivarno
