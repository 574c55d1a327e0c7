// SPDX-License-Identifier: GPL-3.0-or-later
#include "audition/render.hpp"

#include <csound/csound.h>

#include <algorithm>
#include <cmath>
#include <mutex>

// Exported by libcsound64 6.18 beside the documented API: the count of errors that Csound's own
// player prints as "N errors in performance" (init errors included).
extern "C" int csoundErrCnt(CSOUND* csound);

namespace tivarno {
namespace {

// One engine for the length of one render; Csound's messages go to its buffer, not the console.
class Engine {
  public:
    Engine() {
        static std::once_flag initialised;
        // The program keeps its own signal handlers and exit path.
        std::call_once(initialised, [] {
            csoundInitialize(CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
        });
        csound_ = csoundCreate(nullptr);
        csoundCreateMessageBuffer(csound_, 0);
        csoundSetHostImplementedAudioIO(csound_, 1, 0);
        csoundSetOption(csound_, "-n");
        csoundSetOption(csound_, "-d");
    }
    ~Engine() {
        csoundCleanup(csound_);
        csoundDestroyMessageBuffer(csound_);
        csoundDestroy(csound_);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    CSOUND* get() const { return csound_; }

    // Moves what Csound wrote since the last call into `log` and returns it.
    std::string drain(std::string& log) {
        std::string now;
        while (csoundGetMessageCnt(csound_) > 0) {
            now += csoundGetFirstMessage(csound_);
            csoundPopFirstMessage(csound_);
        }
        log += now;
        return now;
    }

  private:
    CSOUND* csound_ = nullptr;
};

// The first line of `text` that holds more than blanks, without its line break.
std::string FirstLine(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == text.npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t") != line.npos) {
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t");
            return std::string(line.substr(first, last - first + 1));
        }
        at = end + 1;
    }
    return {};
}

// Everything after the first line of `text`.
std::string_view AfterFirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end == text.npos ? std::string_view() : text.substr(end + 1);
}

}  // namespace

RenderOutcome Render(std::string_view csd) {
    Engine engine;
    CSOUND* csound = engine.get();
    std::string log;

    const std::string text(csd);
    if (csoundCompileCsdText(csound, text.c_str()) != 0) {
        const std::string said = engine.drain(log);
        return RenderRefusal{FirstLine(said), 0, log};
    }
    if (csoundStart(csound) != 0) {
        const std::string said = engine.drain(log);
        return RenderRefusal{FirstLine(said), 0, log};
    }
    engine.drain(log);

    Rendering rendering;
    rendering.channels = static_cast<int>(csoundGetNchnls(csound));
    rendering.sampleRate = csoundGetSr(csound);
    rendering.fullScale = csoundGet0dBFS(csound);
    const std::size_t block = csoundGetKsmps(csound) * csoundGetNchnls(csound);
    const double longest = kLongestRender * rendering.sampleRate * rendering.channels;
    bool first = true;
    for (;;) {
        const int errorsBefore = csoundErrCnt(csound);
        const int finished = csoundPerformKsmps(csound);
        std::string said = engine.drain(log);
        if (csoundErrCnt(csound) > errorsBefore) {
            // The first period begins with the line that opens the score's section, before any
            // note is initialised.
            const std::string_view notes = first ? AfterFirstLine(said) : std::string_view(said);
            engine.drain(log);
            return RenderRefusal{FirstLine(notes), csoundErrCnt(csound), log};
        }
        if (finished != 0) break;
        first = false;
        if (static_cast<double>(rendering.samples.size()) >= longest) {
            RenderRefusal refusal{{}, 0, log, true};
            return refusal;
        }
        const MYFLT* spout = csoundGetSpout(csound);
        rendering.samples.insert(rendering.samples.end(), spout, spout + block);
    }
    for (double sample : rendering.samples) {
        rendering.peak = std::max(rendering.peak, std::fabs(sample));
    }
    rendering.messages = std::move(log);
    return rendering;
}

}  // namespace tivarno
