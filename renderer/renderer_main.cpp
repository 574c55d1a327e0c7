// SPDX-License-Identifier: GPL-3.0-or-later
// tivarno-renderer: renders one .csd in a sandbox and streams its sound and Csound's messages back.
// Standard input carries one Text frame; standard output the frames of audition/render_protocol.
#include <csound/csound.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "audition/csound_messages.hpp"
#include "audition/listening.hpp"
#include "audition/render_protocol.hpp"
#include "renderer/sandbox.hpp"

// Exported by libcsound64 6.18 beside the documented API: the count of errors that Csound's own
// player prints as "N errors in performance" (init errors included).
extern "C" int csoundErrCnt(CSOUND* csound);

namespace tivarno {
namespace {

// Frames of one block: about 23 ms at 44.1 kHz, small enough to start playback at once.
constexpr std::size_t kBlockFrames = 1024;

// The frames waiting for the pipe; the renderer runs ahead of the program by holding them here.
class Outbox {
  public:
    void push(FrameKind kind, std::string_view payload) {
        frames_.push_back(EncodeFrame(kind, payload));
    }
    // Puts a frame right after the one being written, ahead of every queued block.
    void pushFirst(FrameKind kind, std::string_view payload) {
        const auto at = frames_.empty() || written_ == 0 ? frames_.begin() : frames_.begin() + 1;
        frames_.insert(at, EncodeFrame(kind, payload));
    }
    // Writes what the pipe takes now. False once the program has gone.
    bool flush() {
        while (!frames_.empty()) {
            const std::string& front = frames_.front();
            const ssize_t done =
                write(STDOUT_FILENO, front.data() + written_, front.size() - written_);
            if (done < 0) return errno == EAGAIN || errno == EINTR;
            written_ += static_cast<std::size_t>(done);
            if (written_ < front.size()) return true;
            frames_.pop_front();
            written_ = 0;
        }
        return true;
    }
    // Writes everything, waiting for the program to read it.
    void flushAll() {
        while (!frames_.empty()) {
            if (!flush()) std::_Exit(0);
            if (frames_.empty()) break;
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, -1);
            if (out.revents & (POLLERR | POLLHUP)) std::_Exit(0);
        }
    }

  private:
    std::deque<std::string> frames_;
    std::size_t written_ = 0;
};

Outbox outbox;
// Everything Csound wrote, to find its first error line.
std::string said;

void Message(CSOUND*, int, const char* format, va_list arguments) {
    char line[4096];
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    if (length <= 0) return;
    const std::string_view text(
        line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1));
    said.append(text);
    outbox.push(FrameKind::Message, text);
    if (!outbox.flush()) std::_Exit(0);
}

// What standard input carries: the folder to render in (empty when none came) and the text.
struct Request {
    std::string folder;
    std::string text;
};

// The Folder frame, when one comes, and the one Text frame of standard input.
std::optional<Request> ReadRequest() {
    FrameReader reader;
    Request request;
    bool folderRead = false;
    char bytes[65536];
    for (;;) {
        if (std::optional<Frame> frame = reader.next()) {
            if (frame->kind == FrameKind::Folder && !folderRead) {
                folderRead = true;
                request.folder = std::move(frame->payload);
                continue;
            }
            if (frame->kind != FrameKind::Text) return std::nullopt;
            request.text = std::move(frame->payload);
            return request;
        }
        if (reader.broken()) return std::nullopt;
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        reader.feed(bytes, static_cast<std::size_t>(got));
    }
}

[[noreturn]] void Finish(RenderOutcomeRecord outcome) {
    if (const char* call = RefusedCall()) {
        outcome.end = RenderEnd::Refused;
        outcome.refusedCall = call;
    }
    outbox.pushFirst(FrameKind::Outcome, EncodeOutcome(outcome));
    outbox.push(FrameKind::End, {});
    outbox.flushAll();
    // Csound's own clean-up is left to the kernel: a text that broke the engine may break it too.
    std::_Exit(0);
}

SandboxLimits Limits() {
    SandboxLimits limits;
#if defined(__SANITIZE_ADDRESS__)
    limits.addressSpace = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    limits.addressSpace = 0;
#endif
#endif
    return limits;
}

int Run() {
    // Csound's messages in its own words, so that the program can match them.
    setenv("LC_ALL", "C", 1);
    unsetenv("LANGUAGE");
    csoundInitialize(CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT);
    CSOUND* csound = csoundCreate(nullptr);
    csoundSetMessageCallback(csound, &Message);
    csoundSetHostImplementedAudioIO(csound, 1, 0);
    csoundSetOption(csound, "-n");
    csoundSetOption(csound, "-d");
    if (const std::optional<std::string> failure = EnterSandbox(Limits())) {
        std::fprintf(stderr, "tivarno-renderer: the sandbox cannot be set: %s\n", failure->c_str());
        return 3;
    }
    // Csound is loaded before the text arrives, so that a spare renderer is ready at a press.
    std::optional<Request> request = ReadRequest();
    if (!request) return 2;
    close(STDIN_FILENO);
    std::optional<std::string> text = std::move(request->text);
    // Only the pipe to the program, which now may be full while Csound runs ahead.
    fcntl(STDOUT_FILENO, F_SETFL, fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);

    RenderOutcomeRecord outcome;
    // Csound looks for a relative #include in the current folder, as the csound command does.
    if (!request->folder.empty() && chdir(request->folder.c_str()) != 0) {
        outcome.end = RenderEnd::CompileFailed;
        outcome.firstErrorLine =
            "cannot enter the folder " + request->folder + ": " + std::strerror(errno);
        Finish(outcome);
    }
    if (csoundCompileCsdText(csound, text->c_str()) != 0 || csoundStart(csound) != 0) {
        outcome.end = RenderEnd::CompileFailed;
        outcome.firstErrorLine = FirstErrorLine(said);
        Finish(outcome);
    }
    text.reset();
    const int channels = static_cast<int>(csoundGetNchnls(csound));
    const double rate = csoundGetSr(csound);
    const double fullScale = csoundGet0dBFS(csound);
    outbox.push(FrameKind::Format, EncodeFormat({rate, channels}));
    const std::size_t period = csoundGetKsmps(csound) * static_cast<std::size_t>(channels);
    const double longest = kLongestRender * rate;

    std::vector<float> block;
    block.reserve(kBlockFrames * static_cast<std::size_t>(channels) + period);
    std::size_t frames = 0;
    double peak = 0;
    bool notANumber = false;
    bool first = true;
    const auto sendBlock = [&] {
        if (block.empty()) return;
        outbox.push(FrameKind::Block, EncodeBlock(block.data(), block.size()));
        block.clear();
    };
    for (;;) {
        const std::size_t before = said.size();
        const int errorsBefore = csoundErrCnt(csound);
        const int finished = csoundPerformKsmps(csound);
        if (RefusedCall() != nullptr) break;
        if (csoundErrCnt(csound) > errorsBefore || finished < 0) {
            // The first period begins with the line that opens the score's section, before any
            // note is initialised.
            std::string_view lately = std::string_view(said).substr(before);
            if (first) lately = AfterFirstLine(lately);
            outcome.end = RenderEnd::PerformanceFailed;
            outcome.errorCount = csoundErrCnt(csound);
            outcome.firstErrorLine = FirstErrorLine(lately);
            break;
        }
        if (finished != 0) break;
        first = false;
        if (static_cast<double>(frames) >= longest) {
            outcome.end = RenderEnd::TooLong;
            break;
        }
        const MYFLT* spout = csoundGetSpout(csound);
        for (std::size_t k = 0; k < period; ++k) {
            const double sample = spout[k] / fullScale;
            if (std::isnan(sample)) {
                notANumber = true;
            } else {
                peak = std::max(peak, std::fabs(sample));
            }
            block.push_back(static_cast<float>(sample));
        }
        frames += period / static_cast<std::size_t>(channels);
        if (block.size() >= kBlockFrames * static_cast<std::size_t>(channels)) sendBlock();
        if (!outbox.flush()) return 0;
    }
    sendBlock();
    outcome.peak = notANumber ? std::nan("") : peak;
    outcome.seconds = static_cast<double>(frames) / rate;
    Finish(outcome);
}

}  // namespace
}  // namespace tivarno

int main() {
    return tivarno::Run();
}
